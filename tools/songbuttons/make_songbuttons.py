#!/usr/bin/python3
"""Draws the eight 48x48 song-button pictures (and the masks of the two masked ones)
into Resources/.

Each button is a coloured disc with a thin darker rim and one emoji motif for its song,
drawn at 4x and scaled down so the edges are smooth. The plain pictures carry alpha
(transparent outside the disc); the masked pictures are opaque on white and their masks
are black where the disc shows, white outside, grey along the anti-aliased edge.

Needs rsvg-convert (librsvg2-bin) and PIL; the motifs are the SVGs in assets/notes/emoji/.

Usage: make_songbuttons.py [RESOURCES_DIR] [--sheet PNG]
  --sheet also writes a contact sheet of every picture at 1x and 4x for review.
"""

import io
import os
import subprocess
import sys

from PIL import Image, ImageDraw

SIZE = 48
SS = 4                      # supersampling factor
BIG = SIZE * SS

# file stem, emoji, disc colour, companion mask stem (masked items only)
BUTTONS = [
    ("v_1_0402", "muted-speaker", (255, 236, 179), "v_1_0402Mask"),
    ("v_1_05012", "glowing-star", (58, 74, 140), "v_1_0501Mask1"),
    ("Cloudy", "sun-behind-cloud", (160, 214, 245), None),
    ("teapot48", "teapot", (200, 235, 196), None),
    ("Women_4", "girl", (255, 214, 194), None),
    ("mouse48", "mouse-face", (226, 212, 245), None),
    ("cow48", "cow-face", (191, 230, 160), None),
    ("smile48", "smiling-face-with-smiling-eyes", (255, 199, 217), None),
]

MOTIF = 36                  # motif size at 1x
DISC_INSET = 1              # disc margin at 1x
RIM = 1.5                   # rim width at 1x


def darker(rgb, f=0.72):
    return tuple(int(c * f) for c in rgb)


def render_svg(path, px):
    png = subprocess.run(["rsvg-convert", "-w", str(px), "-h", str(px), path],
                         check=True, capture_output=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGBA")


def button(emoji_dir, emoji, disc):
    """The button at 48x48 RGBA, transparent outside the disc."""
    big = Image.new("RGBA", (BIG, BIG), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    a = DISC_INSET * SS
    b = BIG - 1 - DISC_INSET * SS
    d.ellipse([a, a, b, b], fill=darker(disc) + (255,))
    r = int(RIM * SS)
    d.ellipse([a + r, a + r, b - r, b - r], fill=disc + (255,))
    motif = render_svg(os.path.join(emoji_dir, emoji + ".svg"), MOTIF * SS)
    off = (BIG - MOTIF * SS) // 2
    big.alpha_composite(motif, (off, off))
    return big.resize((SIZE, SIZE), Image.LANCZOS)


def on_white(img):
    bg = Image.new("RGBA", img.size, (255, 255, 255, 255))
    bg.alpha_composite(img)
    return bg.convert("RGB")


def mask_of(img):
    # Black shows the picture, white hides it.
    alpha = img.getchannel("A")
    return alpha.point(lambda v: 255 - v).convert("L")


def contact_sheet(items, path):
    cell = SIZE * 4 + 16
    sheet = Image.new("RGB", (cell * len(items), cell + SIZE + 24), (236, 233, 216))
    for i, (name, img) in enumerate(items):
        rgba = img if img.mode == "RGBA" else img.convert("RGBA")
        big = rgba.resize((SIZE * 4, SIZE * 4), Image.NEAREST)
        sheet.paste(big, (i * cell + 8, 8), big)
        sheet.paste(rgba, (i * cell + 8 + SIZE * 2 - SIZE // 2, cell + 8), rgba)
    sheet.save(path)


def main():
    args = sys.argv[1:]
    sheet = None
    if "--sheet" in args:
        i = args.index("--sheet")
        sheet = args[i + 1]
        del args[i:i + 2]
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.normpath(os.path.join(here, "..", ".."))
    out = args[0] if args else os.path.join(root, "Resources")
    emoji_dir = os.path.join(root, "assets", "notes", "emoji")
    os.makedirs(out, exist_ok=True)

    review = []
    for stem, emoji, disc, mask_stem in BUTTONS:
        img = button(emoji_dir, emoji, disc)
        if mask_stem:
            pic = on_white(img)
            mask = mask_of(img)
            pic.save(os.path.join(out, stem + ".png"), optimize=True)
            mask.save(os.path.join(out, mask_stem + ".png"), optimize=True)
            shown = pic.convert("RGBA")
            shown.putalpha(mask.point(lambda v: 255 - v))
            review.append((stem, shown))
            review.append((mask_stem, mask.convert("RGB")))
        else:
            img.save(os.path.join(out, stem + ".png"), optimize=True)
            review.append((stem, img))
        print(stem)
    if sheet:
        contact_sheet(review, sheet)
        print("sheet:", sheet)


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Makes the forty stamps, their masks and their thumbnails from emoji drawings.

    make_stamps.py ICONS_JSON LIST OUT_DIR [--sheet PNG]

ICONS_JSON is the icon set in Iconify JSON form, LIST the stamp list
(assets/stamps/stamps.txt), OUT_DIR the resources folder. With --sheet a
contact sheet of everything written is saved too, for looking over.

Each stamp is 128 x 128 with a transparent background and keeps the drawing's
smooth (anti-aliased) alpha edge. The mask stays two-level: black wherever the
stamp has any coverage and white elsewhere, so drawing through the mask keeps
every pixel of the stamp and its soft edge. The thumbnail is the same drawing
at 32 x 32 on white, smoothed, for the buttons. A stamp marked "outline" in the
list (a white or pale drawing) gets a dark rim round its shape, in the stamp
and the thumbnail, so it shows on white paper.
"""

import argparse
import io
import json
import re
import subprocess
import sys

import numpy as np
from PIL import Image, ImageDraw

STAMP = 128
STAMP_FIT = 124     # the drawing's longer side inside the stamp
LARGE = 256         # the large stamp size, drawn from the source, not enlarged
THUMB = 32
THUMB_FIT = 30
PROBE = 512         # size of the render that finds the drawing's extent
ALPHA_CUT = 128     # thumbnail coverage at or above this counts as the drawing
RIM = (64, 64, 76)  # outline of pale stamps
RIM_WIDTH = 2       # in stamp pixels; 1 in the thumbnail


def grow(mask, radius):
    """mask (two-level or coverage) grown by a disc of the given radius in pixels."""
    out = mask.copy()
    h, w = mask.shape
    for dy in range(-radius, radius + 1):
        for dx in range(-radius, radius + 1):
            if dx * dx + dy * dy > radius * radius + radius:
                continue
            target = out[max(0, dy):h + min(0, dy), max(0, dx):w + min(0, dx)]
            np.maximum(target, mask[max(0, -dy):h + min(0, -dy), max(0, -dx):w + min(0, -dx)],
                       out=target)
    return out


def load_icons(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    return data


def icon_svg(data, name, mirror):
    """The icon as a standalone SVG document, plus its width and height in units."""
    icons = data["icons"]
    hflip = False
    if name not in icons:
        alias = data.get("aliases", {}).get(name)
        if not alias or alias.get("parent") not in icons:
            sys.exit(f"no icon named {name!r} in the set")
        hflip = bool(alias.get("hFlip"))
        name = alias["parent"]
    icon = icons[name]
    left = icon.get("left", data.get("left", 0))
    top = icon.get("top", data.get("top", 0))
    width = icon.get("width", data.get("width", 16))
    height = icon.get("height", data.get("height", 16))
    body = icon["body"]
    if hflip != mirror:
        body = (f'<g transform="translate({2 * left + width} 0) scale(-1 1)">'
                f"{body}</g>")
    return body, (left, top, width, height)


def render(body, view, size):
    """Renders the region view = (x, y, w, h) of the drawing into size x size RGBA."""
    x, y, w, h = view
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" '
           f'xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'viewBox="{x:.6f} {y:.6f} {w:.6f} {h:.6f}" '
           f'width="{size}" height="{size}">{body}</svg>')
    png = subprocess.run(["rsvg-convert", "--format=png"], input=svg.encode("utf-8"),
                         capture_output=True, check=True).stdout
    image = Image.open(io.BytesIO(png)).convert("RGBA")
    if image.size != (size, size):
        sys.exit(f"rsvg-convert gave {image.size}, wanted {size}x{size}")
    return image


def fitted_view(body, box, out_size, fit):
    """The viewBox that puts the drawing's visible extent, longer side = fit
    pixels, in the middle of an out_size square."""
    left, top, width, height = box
    side = max(width, height)
    probe = np.asarray(render(body, (left, top, side, side), PROBE))
    ys, xs = np.nonzero(probe[:, :, 3] > 0)
    if len(xs) == 0:
        sys.exit("an icon renders to nothing")
    unit = side / PROBE
    x0, x1 = left + xs.min() * unit, left + (xs.max() + 1) * unit
    y0, y1 = top + ys.min() * unit, top + (ys.max() + 1) * unit
    span = max(x1 - x0, y1 - y0) * out_size / fit
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    return (cx - span / 2, cy - span / 2, span, span)


def make_stamp(body, box, outline, size=STAMP):
    # One view for every size, so the large stamp is the small one at twice the scale.
    rgba = np.array(render(body, fitted_view(body, box, STAMP, STAMP_FIT), size))
    if outline:
        # The rim is the drawing's coverage grown and laid under it, so its outer edge
        # is as smooth as the drawing's own.
        drawn = rgba[:, :, 3] / 255.0
        rim = grow(drawn, RIM_WIDTH * size // STAMP) * (1.0 - drawn)
        cover = drawn + rim
        colour = rgba[:, :, :3] * drawn[:, :, None] + np.array(RIM) * rim[:, :, None]
        colour /= np.maximum(cover, 1e-9)[:, :, None]
        rgba[:, :, :3] = np.clip(np.rint(colour), 0, 255).astype(np.uint8)
        rgba[:, :, 3] = np.clip(np.rint(cover * 255), 0, 255).astype(np.uint8)
    shown = rgba[:, :, 3] > 0
    # Hidden pixels are white, so a reader that drops alpha sees the stamp on paper.
    rgba[~shown, :3] = 255
    stamp = Image.fromarray(rgba, "RGBA")
    mask = Image.fromarray(np.where(shown, 0, 255).astype(np.uint8), "L")
    return stamp, mask


def make_thumb(body, box, outline):
    drawing = render(body, fitted_view(body, box, THUMB, THUMB_FIT), THUMB)
    thumb = Image.new("RGB", (THUMB, THUMB), "white")
    if outline:
        alpha = np.asarray(drawing)[:, :, 3] >= ALPHA_CUT
        rim = grow(alpha, 1) & ~alpha
        thumb.paste(Image.new("RGB", (THUMB, THUMB), RIM), (0, 0),
                    Image.fromarray(np.where(rim, 255, 0).astype(np.uint8), "L"))
    thumb.paste(drawing, (0, 0), drawing)
    return thumb


def read_list(path):
    stamps = []
    with open(path, encoding="utf-8") as f:
        for line_no, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            flags = fields[2:]
            if not re.fullmatch(r"\d\d", fields[0]) or len(fields) < 2 \
                    or any(f not in ("mirror", "outline") for f in flags) \
                    or len(set(flags)) != len(flags):
                sys.exit(f"{path}:{line_no}: expected 'NN icon-name [mirror] [outline]'")
            stamps.append((int(fields[0]), fields[1], "mirror" in flags, "outline" in flags))
    numbers = [n for n, _, _, _ in stamps]
    if numbers != list(range(1, 41)):
        sys.exit(f"{path}: stamps must be numbered 01 to 40 in order")
    names = [name for _, name, _, _ in stamps]
    if len(set(names)) != len(names):
        sys.exit(f"{path}: an icon is used twice")
    return stamps


def contact_sheet(path, results):
    """Each stamp on a chequer (to show its transparency), its mask, and its
    thumbnail at its own size and magnified."""
    cell_w, cell_h = 2 * STAMP + 3 * THUMB + 40, STAMP + 22
    cols = 4
    rows = (len(results) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * cell_w, rows * cell_h), (200, 200, 200))
    chequer = Image.new("RGB", (STAMP, STAMP), "white")
    draw = ImageDraw.Draw(chequer)
    for y in range(0, STAMP, 16):
        for x in range(0, STAMP, 16):
            if (x // 16 + y // 16) % 2:
                draw.rectangle([x, y, x + 15, y + 15], fill=(255, 214, 230))
    text = ImageDraw.Draw(sheet)
    for i, (number, name, stamp, mask, thumb) in enumerate(results):
        x = (i % cols) * cell_w + 4
        y = (i // cols) * cell_h + 4
        sheet.paste(chequer, (x, y))
        sheet.paste(stamp, (x, y), stamp)
        sheet.paste(mask.convert("RGB"), (x + STAMP + 4, y))
        sheet.paste(thumb, (x + 2 * STAMP + 8, y))
        sheet.paste(thumb.resize((2 * THUMB, 2 * THUMB), Image.NEAREST),
                    (x + 2 * STAMP + 8, y + THUMB + 4))
        text.text((x, y + STAMP + 4), f"{number:02d} {name}", fill="black")
    sheet.save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("icons")
    parser.add_argument("list")
    parser.add_argument("out")
    parser.add_argument("--sheet")
    args = parser.parse_args()

    data = load_icons(args.icons)
    results = []
    for number, name, mirror, outline in read_list(args.list):
        body, box = icon_svg(data, name, mirror)
        stamp, mask = make_stamp(body, box, outline)
        large, large_mask = make_stamp(body, box, outline, LARGE)
        thumb = make_thumb(body, box, outline)
        base = f"{args.out}/Stamp{number:02d}"
        stamp.save(f"{base}.png", optimize=True)
        mask.save(f"{base}Mask.png", optimize=True)
        large.save(f"{base}Large.png", optimize=True)
        large_mask.save(f"{base}LargeMask.png", optimize=True)
        thumb.save(f"{base}th.png", optimize=True)
        results.append((number, name, stamp, mask, thumb))
        print(f"Stamp{number:02d}: {name}{' (mirrored)' if mirror else ''}")
    if args.sheet:
        contact_sheet(args.sheet, results)
        print(f"contact sheet: {args.sheet}")


if __name__ == "__main__":
    main()

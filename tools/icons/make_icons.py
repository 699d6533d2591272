#!/usr/bin/python3
"""Makes the window, menu and toolbar pictures, the tool pictures, the splash, the banner
and the tool cursors.

    /usr/bin/python3 tools/icons/make_icons.py [--npm DIR] [--out DIR] [--cursors DIR]

Icons come from two MIT-licensed sets installed with npm (see fetch.sh); everything else is
drawn here. Output is deterministic, so regenerating changes no committed file unless this
script changed.
"""

import argparse
import io
import json
import math
import os
import random
import shutil
import subprocess
import sys
from collections import deque

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont, PngImagePlugin

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

FONT_BOLD = "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf"
FONT_FALLBACK = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

SS = 4  # supersampling factor of the hand-drawn pictures


# ---------------------------------------------------------------------------------------
# Icon sources

class Sources:
    def __init__(self, npm):
        emoji_json = os.path.join(npm, "@iconify-json", "fluent-emoji-flat", "icons.json")
        self.tabler_dir = os.path.join(npm, "@tabler", "icons", "icons", "outline")
        self.tabler_license = os.path.join(npm, "@tabler", "icons", "LICENSE")
        with open(emoji_json, encoding="utf-8") as f:
            self.emoji_set = json.load(f)
        self.used = []  # (set, name) in order of first use

    def _note(self, kind, name):
        if (kind, name) not in self.used:
            self.used.append((kind, name))

    def emoji(self, name, size):
        """An emoji of the flat set, rendered to size x size RGBA."""
        icons = self.emoji_set["icons"]
        icon = icons[name]
        w = icon.get("width", self.emoji_set.get("width", 32))
        h = icon.get("height", self.emoji_set.get("height", 32))
        svg = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d">%s</svg>'
               % (w, h, icon["body"]))
        self._note("fluent-emoji-flat", name)
        return rasterise(svg, size)

    def tabler(self, name, size, colour, stroke=2.0):
        """An outline icon of the tabler set in one colour."""
        with open(os.path.join(self.tabler_dir, name + ".svg"), encoding="utf-8") as f:
            svg = f.read()
        svg = svg.replace('stroke="currentColor"', 'stroke="%s"' % colour)
        svg = svg.replace('stroke-width="2"', 'stroke-width="%g"' % stroke)
        self._note("tabler-icons", name)
        return rasterise(svg, size)


def rasterise(svg, size):
    png = subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size)],
                         input=svg.encode("utf-8"), capture_output=True, check=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGBA")


# ---------------------------------------------------------------------------------------
# Saving

class Writer:
    def __init__(self, out):
        self.out = out
        self.written = []
        os.makedirs(out, exist_ok=True)

    def _path(self, name):
        self.written.append(name)
        return os.path.join(self.out, name)

    def rgba(self, name, im):
        """A picture that carries its own transparency."""
        im.save(self._path(name), optimize=True)

    def opaque(self, name, im, background=(255, 255, 255)):
        """A picture without alpha: transparent pixels keep their own colour, so a mask can
        show soft edges without a halo; fully transparent ones become the background."""
        im = im.convert("RGBA")
        a = np.asarray(im)
        rgb = a[:, :, :3].copy()
        rgb[a[:, :, 3] == 0] = background
        Image.fromarray(rgb, "RGB").save(self._path(name), optimize=True)

    def mask(self, name, im):
        """Mask from alpha: black where the picture shows, white where it is transparent."""
        alpha = np.asarray(im.convert("RGBA"))[:, :, 3]
        Image.fromarray((255 - alpha).astype(np.uint8), "L").save(self._path(name), optimize=True)

    def masked(self, name, mask_name, im):
        self.opaque(name, im)
        self.mask(mask_name, im)

    def jpeg(self, name, im):
        im.convert("RGB").save(self._path(name), quality=92, optimize=True, subsampling=0)


# ---------------------------------------------------------------------------------------
# Small drawing helpers

def font(size):
    path = FONT_BOLD if os.path.exists(FONT_BOLD) else FONT_FALLBACK
    return ImageFont.truetype(path, size)


def colourise(im, degrees):
    """Gives every coloured pixel of an RGBA picture one hue, keeping its saturation, light
    and alpha, so a crayon's tip and body stay the same colour."""
    alpha = im.getchannel("A")
    hsv = np.asarray(im.convert("RGB").convert("HSV")).copy()
    coloured = hsv[:, :, 1] > 40
    hsv[:, :, 0][coloured] = int(round(degrees * 256 / 360)) % 256
    out = Image.fromarray(hsv, "HSV").convert("RGB").convert("RGBA")
    out.putalpha(alpha)
    return out


def tint(im, colour):
    """Replaces the colour of an RGBA picture by one colour, keeping light and alpha."""
    a = np.asarray(im.convert("RGBA")).astype(float)
    lum = (0.299 * a[:, :, 0] + 0.587 * a[:, :, 1] + 0.114 * a[:, :, 2]) / 255.0
    shade = np.clip(0.55 + 0.6 * lum, 0, 1.2)
    rgb = np.clip(np.array(colour, float)[None, None, :] * shade[:, :, None], 0, 255)
    out = np.dstack([rgb, a[:, :, 3]]).astype(np.uint8)
    return Image.fromarray(out, "RGBA")


def on_canvas(size, *layers):
    """Pastes (picture, (x, y)) layers onto a transparent square."""
    canvas = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    for im, pos in layers:
        canvas.alpha_composite(im, pos)
    return canvas


def outlined(im, width, colour=(255, 255, 255, 255)):
    """Puts a halo of the given width around the shape, so it reads on any background."""
    alpha = im.getchannel("A")
    grown = alpha.filter(ImageFilter.MaxFilter(2 * width + 1))
    halo = Image.new("RGBA", im.size, colour)
    halo.putalpha(grown)
    halo.alpha_composite(im)
    return halo


def down(im, size):
    return im.resize(size, Image.LANCZOS)


# ---------------------------------------------------------------------------------------
# Window, menu and toolbar icons

MENU = 16
TOOLBAR = 32
ROTATE = 24
OPENBOOK = 48


def paint_bucket_icon(src, size):
    bucket = src.emoji("bucket", int(size * 0.84))
    drop = tint(src.emoji("droplet", int(size * 0.44)), (226, 52, 160))
    return on_canvas(size, (bucket, (size - bucket.width, size - bucket.height)), (drop, (0, 0)))


def size_disc(radius, colour=(40, 40, 48)):
    """A crayon-size picture: a round dab of the given radius, centred in 32 x 32."""
    big = Image.new("RGBA", (32 * SS, 32 * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    c = 16 * SS
    r = radius * SS
    d.ellipse((c - r, c - r, c + r, c + r), fill=colour + (255,))
    return down(big, (32, 32))


def stamp_tool_icon():
    """The stamp tool's button, a rubber stamp: red knob and neck, a wooden block and the
    dark rubber pad below it, its pad in the crayon dabs' ink colour."""
    def box(x0, y0, x1, y1):  # pixel edges, so the straight sides come out crisp
        return (x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1)

    def at(*points):
        return [p * SS for p in points]

    red, dark_red = (222, 52, 64, 255), (140, 22, 36, 255)
    wood, dark_wood = (246, 176, 66, 255), (160, 95, 25, 255)
    ink = (40, 40, 48, 255)
    big = Image.new("RGBA", (32 * SS, 32 * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    d.rounded_rectangle(box(6, 23, 26, 29), radius=SS, fill=ink)
    d.rounded_rectangle(box(5, 18, 27, 24), radius=2 * SS, fill=wood, outline=dark_wood, width=SS)
    d.polygon(at(12.5, 10.5, 19.5, 10.5, 21, 18.5, 11, 18.5), fill=red)
    d.line(at(12.5, 10.5, 11, 18.5), fill=dark_red, width=SS)
    d.line(at(19.5, 10.5, 21, 18.5), fill=dark_red, width=SS)
    d.ellipse(box(10, 1, 22, 12), fill=red, outline=dark_red, width=SS)
    d.ellipse(at(12.5, 3, 16, 6), fill=(255, 255, 255, 220))
    return down(big, (32, 32))


def textured_swatch():
    """The textured fill mode: one pixel in four painted, the way that mode fills."""
    rng = random.Random(20260117)
    im = Image.new("RGB", (32, 32), (255, 255, 255))
    px = im.load()
    colours = [(214, 40, 140), (40, 120, 220), (240, 170, 20)]
    for y in range(32):
        for x in range(32):
            if rng.randrange(4) == 0:
                px[x, y] = colours[(x // 11 + y // 11) % 3]
    d = ImageDraw.Draw(im)
    d.rectangle((0, 0, 31, 31), outline=(60, 60, 60))
    return im


# Five menu icons drawn on the pixel grid: the icon sets' versions of them are faint or blurry
# at 16 px (pale grey bin, pale globe, pale clipboard, half-pixel dashes).
INK = (20, 70, 160, 255)
PAPER = (255, 255, 255, 255)
SKY = (150, 200, 255, 255)


def copy_icon():
    im = Image.new("RGBA", (MENU, MENU), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    d.rectangle((1, 1, 9, 11), fill=SKY, outline=INK)
    d.rectangle((6, 4, 14, 14), fill=PAPER, outline=INK)
    for y in (7, 9, 11):
        d.line((8, y, 12, y), fill=INK)
    return im


def paste_icon():
    im = Image.new("RGBA", (MENU, MENU), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    d.rectangle((2, 2, 13, 15), fill=(214, 150, 80, 255), outline=(120, 70, 25, 255))
    d.rectangle((4, 4, 11, 13), fill=PAPER)
    for y in (7, 9, 11):
        d.line((6, y, 9, y), fill=INK)
    d.rectangle((5, 0, 10, 3), fill=(70, 70, 80, 255))
    return im


def select_all_icon():
    im = Image.new("RGBA", (MENU, MENU), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    # Marching ants round the edge, two pixels on and one off.
    edge = [(x, 0) for x in range(MENU)] + [(MENU - 1, y) for y in range(1, MENU)] + \
           [(x, MENU - 1) for x in range(MENU - 2, -1, -1)] + [(0, y) for y in range(MENU - 2, 0, -1)]
    for i, p in enumerate(edge):
        if i % 3 != 2:
            d.point(p, fill=INK)
    d.rectangle((4, 4, 11, 11), fill=SKY, outline=INK)
    return im


def wastebasket_icon():
    im = Image.new("RGBA", (MENU, MENU), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    dark, body = (55, 60, 70, 255), (150, 158, 170, 255)
    d.rectangle((6, 0, 9, 1), outline=dark)
    d.rectangle((1, 2, 14, 4), fill=body, outline=dark)
    d.polygon([(2, 5), (13, 5), (12, 15), (3, 15)], fill=body, outline=dark)
    for x in (5, 8, 10):
        d.line((x, 7, x, 13), fill=dark)
    return im


def globe_icon():
    big = MENU * SS
    im = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    d.ellipse((0, 0, big - 1, big - 1), fill=(20, 110, 220, 255))
    d.ellipse((SS, SS, big - 1 - SS, big - 1 - SS), fill=(60, 150, 245, 255))
    white = (255, 255, 255, 255)
    d.line((SS, big // 2, big - SS, big // 2), fill=white, width=SS)
    d.line((big // 2, SS, big // 2, big - SS), fill=white, width=SS)
    d.ellipse((big // 4, SS, big - big // 4, big - SS), outline=white, width=SS)
    for y in (big // 4 + SS // 2, big - big // 4 - SS // 2):
        d.line((2 * SS, y, big - 2 * SS, y), fill=white, width=SS)
    d.ellipse((0, 0, big - 1, big - 1), outline=(10, 60, 150, 255), width=SS)
    return im.resize((MENU, MENU), Image.LANCZOS)


def window_icons(src, w):
    # Plain pictures, drawn over whatever lies below them.
    w.rgba("Symbol-Information.png", src.emoji("information", MENU))
    w.rgba("Symbol-Help.png", src.emoji("red-question-mark", MENU))
    w.rgba("v_1_0907.png", src.tabler("logout", MENU, "#c0392b", 2.4))
    w.rgba("v_1_0709.png", src.tabler("arrow-back-up", MENU, "#1d6fd1", 2.6))
    w.rgba("v_1_0608.png", src.emoji("scissors", MENU))
    w.rgba("v_1_0610.png", copy_icon())
    w.rgba("v_1_0609.png", paste_icon())
    w.rgba("v_1_0809.png", wastebasket_icon())
    w.rgba("v_1_0904.png", select_all_icon())
    w.rgba("v_1_0413.png", globe_icon())

    # Toolbar buttons, each with its mask.
    w.masked("paintbucket32.png", "paintbucket32Mask.png", paint_bucket_icon(src, TOOLBAR))
    w.masked("ColorWheel.png", "ColorWheelMask.png", src.emoji("artist-palette", TOOLBAR))
    w.masked("v_1_1007.png", "v_1_1007Mask.png", src.emoji("musical-notes", TOOLBAR))
    w.masked("v_1_07091.png", "v_1_0709Mask.png", src.emoji("left-arrow", TOOLBAR))
    w.masked("v_1_0801.png", "v_1_0801Mask.png", src.emoji("right-arrow", TOOLBAR))
    w.masked("v_1_09071.png", "v_1_0907Mask.png", src.emoji("broom", TOOLBAR))
    w.masked("v_1_0201.png", "v_1_0201Mask.png", src.emoji("books", TOOLBAR))
    w.masked("v_1_0308.png", "v_1_0308Mask1.png", src.emoji("house", TOOLBAR))
    w.masked("rubberStamp.png", "rubberStampMask.png", stamp_tool_icon())

    # Crayon sizes, small to enormous: five dabs of growing size.
    for i, r in enumerate([3, 6, 9, 12, 15]):
        w.rgba("size%d.png" % i, size_disc(r))


def tool_icons(src, w):
    w.masked("v_1_02011.png", "v_1_0201Mask1.png", src.emoji("open-file-folder", MENU))
    w.masked("v_1_03101.png", "v_1_0310Mask1.png", src.emoji("floppy-disk", MENU))
    w.masked("v_1_10091.png", "v_1_1009Mask1.png", src.emoji("printer", MENU))
    w.masked("v_1_08011.png", "v_1_0801Mask1.png", src.tabler("arrow-forward-up", MENU, "#1d6fd1", 2.6))
    w.masked("crayons.png", "crayonsMask.png", src.emoji("crayon", TOOLBAR))
    w.rgba("v_1_0806.png", src.tabler("rotate", ROTATE, "#7b3fc4", 2.4))
    w.rgba("v_1_0808.png", src.tabler("rotate-clockwise", ROTATE, "#7b3fc4", 2.4))
    w.opaque("Textured.png", textured_swatch().convert("RGBA"))
    w.masked("v_1_0901.png", "v_1_0901Mask.png", src.emoji("up-arrow", OPENBOOK))
    w.masked("v_1_0902.png", "v_1_0902Mask.png", src.emoji("down-arrow", OPENBOOK))
    w.masked("v_1_0906.png", "v_1_0906Mask.png", src.emoji("open-book", OPENBOOK))


# ---------------------------------------------------------------------------------------
# Crayon and bucket tool pictures
#
# Each tool is drawn three times from one description at SS times the size and then
# reduced: the picture (paintable regions white, other parts in their own colours, black
# outlines), the shading picture (the same outlines, with light and shade where the
# picture is white) and the mask (black over the whole silhouette). The seed points that
# the previews fill from must each lie in a light region closed by the outlines.

TOOL_W, TOOL_H = 100, 190
CRAYON_SEEDS = [(48, 10), (48, 28), (48, 51), (48, 58), (48, 69), (48, 110), (48, 167), (48, 177)]
BUCKET_SEEDS = [(48, 80), (48, 165), (88, 150)]
LINE = 2.6  # outline width in picture pixels


class ToolDrawing:
    """Three supersampled layers drawn in step."""

    def __init__(self):
        size = (TOOL_W * SS, TOOL_H * SS)
        self.pic = Image.new("RGB", size, (255, 255, 255))
        self.shade = Image.new("RGB", size, (255, 255, 255))
        self.sil = Image.new("L", size, 0)
        self.dp = ImageDraw.Draw(self.pic)
        self.ds = ImageDraw.Draw(self.shade)
        self.dm = ImageDraw.Draw(self.sil)

    @staticmethod
    def s(points):
        return [(x * SS, y * SS) for x, y in points]

    def region(self, kind, coords, colour=None, shading=None, outline=True, **extra):
        """Draws one closed region. colour None means paintable (white in the picture);
        shading is a function (x, y arrays in picture pixels) -> 0..1 lightness for the
        shading picture."""
        coords = self.s(coords) if kind != "ellipse" else [c * SS for c in coords]
        lw = int(round(LINE * SS)) if outline else 0
        fill_pic = (255, 255, 255) if colour is None else colour
        getattr(self.dp, kind)(coords, fill=fill_pic, outline=(0, 0, 0) if lw else None, width=lw, **extra)
        getattr(self.dm, kind)(coords, fill=255, outline=255, width=lw, **extra)
        if shading is None or colour is not None:
            getattr(self.ds, kind)(coords, fill=fill_pic, outline=(0, 0, 0) if lw else None, width=lw, **extra)
            return
        # Shading: draw the region into a stencil, fill it with the shading function.
        stencil = Image.new("L", self.pic.size, 0)
        getattr(ImageDraw.Draw(stencil), kind)(coords, fill=255, **extra)
        h, w = stencil.size[1], stencil.size[0]
        ys, xs = np.mgrid[0:h, 0:w].astype(float)
        light = np.clip(shading(xs / SS, ys / SS), 0, 1)
        grey = (light * 255).astype(np.uint8)
        shaded = Image.fromarray(np.dstack([grey, grey, grey]), "RGB")
        self.shade.paste(shaded, (0, 0), stencil)
        if lw:
            getattr(self.ds, kind)(coords, outline=(0, 0, 0), width=lw, **extra)

    def line(self, points, width=LINE, colour=(0, 0, 0)):
        lw = int(round(width * SS))
        pts = self.s(points)
        self.dp.line(pts, fill=colour, width=lw, joint="curve")
        self.ds.line(pts, fill=colour, width=lw, joint="curve")
        self.dm.line(pts, fill=255, width=lw, joint="curve")

    def finish(self):
        size = (TOOL_W, TOOL_H)
        pic = self.pic.resize(size, Image.BOX)
        shade = self.shade.resize(size, Image.BOX)
        sil = self.sil.resize(size, Image.BOX)
        mask = Image.fromarray(255 - np.asarray(sil), "L")
        return pic, shade, mask


def cylinder(x0, x1, highlight=0.36, edge=0.62):
    """Lightness across a round body from x0 to x1: pure white around the highlight."""
    def f(x, y):
        t = (x - x0) / float(x1 - x0)
        d = np.abs(t - highlight)
        flat = 0.13
        return np.where(d < flat, 1.0, 1.0 - (1.0 - edge) * np.clip((d - flat) / (1.0 - highlight - flat), 0, 1) ** 1.4)
    return f


def crayon_tool():
    t = ToolDrawing()
    left, right = 24, 76
    body = cylinder(left, right)
    # Paper wrapper stripes: (top, bottom, darkness) along the body.
    stripes = [(40, 55, 0.97), (55, 63, 0.80), (63, 76, 0.90), (76, 155, 1.0), (155, 172, 0.90), (172, 187, 0.80)]

    def wrapper(x, y):
        k = np.ones_like(y)
        for top, bottom, dark in stripes:
            k = np.where((y >= top) & (y < bottom), dark, k)
        v = body(x, y) * k
        # Two waves across the big middle of the wrapper.
        for y0 in (100.0, 130.0):
            wave = np.abs(y - (y0 + 3.0 * np.sin((x - left) / 6.0))) < 2.0
            v = np.where(wave & (y > 80) & (y < 150), v * 0.8, v)
        return v

    t.region("rounded_rectangle", [(left, 40), (right, 186)], shading=wrapper, radius=6 * SS)
    for top, _, _ in stripes[1:]:
        t.line([(left, top), (right, top)])
    # Cone and tip, the wax above the wrapper.
    t.region("polygon", [(left, 41), (36, 20), (64, 20), (right, 41)], shading=cylinder(28, 72, 0.34))
    t.region("polygon", [(37, 21), (43, 3), (57, 3), (63, 21)], shading=cylinder(38, 62, 0.40, 0.70))
    return t.finish()


def bucket_tool():
    t = ToolDrawing()
    grey = (200, 204, 212)      # light metal: not a seed region, stays as it is
    handle = (88, 92, 104)      # dark enough to be a line

    # Handle, behind everything.
    t.line([(14 + 36 - 36 * math.cos(a), 84 - 70 * math.sin(a))
            for a in [i * math.pi / 40 for i in range(41)]], width=4.5, colour=handle)
    # Body of the pail, light metal, tapering downwards, with a rounded bottom.
    body = [(12, 84), (88, 84), (78, 178), (22, 178)]
    t.region("ellipse", (22, 170, 78, 186), colour=grey)
    t.region("polygon", body, colour=grey)
    # Ribs pressed into the metal.
    t.line([(15, 110), (85, 110)], width=2.0, colour=(150, 154, 164))
    t.line([(18, 140), (82, 140)], width=2.0, colour=(150, 154, 164))

    # The heart-shaped label on the front shows the colour of the paint.
    heart = []
    for i in range(72):
        a = 2 * math.pi * i / 72
        hx = 16 * math.sin(a) ** 3
        hy = 13 * math.cos(a) - 5 * math.cos(2 * a) - 2 * math.cos(3 * a) - math.cos(4 * a)
        heart.append((49 + 1.45 * hx, 157 - 1.2 * hy))
    t.region("polygon", heart, shading=lambda x, y: np.where(
        ((x - 40) / 6.0) ** 2 + ((y - 150) / 4.0) ** 2 < 1.0, 1.0,
        0.97 - 0.2 * np.clip((x - 40) / 30.0, 0, 1)))

    # Rim and the paint inside it.
    t.region("ellipse", (10, 68, 90, 98), colour=grey)
    t.region("ellipse", (15, 71, 85, 95), shading=lambda x, y: np.where(
        ((x - 42) / 30.0) ** 2 + ((y - 80) / 9.0) ** 2 < 1.0, 1.0,
        0.84 + 0.1 * np.clip(1.0 - np.abs(x - 50) / 35.0, 0, 1)))

    # A drip running over the rim and down the outside of the pail.
    drip = [(80, 84), (86, 78), (92, 82), (93, 96), (93, 130), (95, 146), (96, 152),
            (94, 158), (88, 160), (82, 157), (81, 150), (83, 142), (85, 128), (85, 100), (82, 90)]
    t.region("polygon", drip,
             shading=lambda x, y: np.where(np.abs(x - 87) < 2.5, 1.0, 0.8))
    return t.finish()


def seed_region(pic, seed):
    """The 4-connected region of light pixels (channel sum 400 or more, as the fill mask
    treats them) around the seed, or None when the seed itself is not light."""
    a = np.asarray(pic, dtype=int).sum(axis=2) >= 400
    h, w = a.shape
    sx, sy = seed
    if not a[sy, sx]:
        return None
    seen = np.zeros_like(a)
    seen[sy, sx] = True
    todo = deque([(sx, sy)])
    while todo:
        x, y = todo.popleft()
        for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if 0 <= nx < w and 0 <= ny < h and a[ny, nx] and not seen[ny, nx]:
                seen[ny, nx] = True
                todo.append((nx, ny))
    return seen


def check_tool(name, pic, shade, mask, seeds):
    m = np.asarray(mask)
    p = np.asarray(pic)
    for seed in seeds:
        region = seed_region(pic, seed)
        if region is None:
            sys.exit("%s: seed %s is not light" % (name, seed))
        if tuple(p[seed[1], seed[0]]) != (255, 255, 255):
            sys.exit("%s: seed %s is not pure white" % (name, seed))
        if region[0, :].any() or region[-1, :].any() or region[:, 0].any() or region[:, -1].any():
            sys.exit("%s: the region of seed %s is not closed" % (name, seed))
        px = p[region].astype(int)
        if (px[:, 0] != px[:, 1]).any() or (px[:, 1] != px[:, 2]).any():
            sys.exit("%s: the region of seed %s runs into a tinted pixel" % (name, seed))
        if (m[region] > 32).any():
            sys.exit("%s: the region of seed %s reaches outside the mask" % (name, seed))
    test = seeds[0]
    if tuple(np.asarray(shade)[test[1], test[0]]) != (255, 255, 255):
        sys.exit("%s: the shading is not white at the test pixel" % name)


def tool_pictures(w):
    for name, make, seeds in (("Crayon", crayon_tool, CRAYON_SEEDS), ("Bucket", bucket_tool, BUCKET_SEEDS)):
        pic, shade, mask = make()
        check_tool(name, pic, shade, mask, seeds)
        pic.save(w._path(name + ".png"), optimize=True)
        shade.save(w._path(name + "Multiply.png"), optimize=True)
        mask.save(w._path(name + "Mask.png"), optimize=True)


# ---------------------------------------------------------------------------------------
# Splash and banner

def splat(draw, cx, cy, r, colour, rng):
    """A round paint splash: a blob with lobes around it and a few droplets."""
    draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=colour)
    n = 8
    for i in range(n):
        a = 2 * math.pi * (i + rng.random() * 0.5) / n
        lr = r * (0.28 + 0.2 * rng.random())
        d = r * 0.95
        x, y = cx + d * math.cos(a), cy + d * math.sin(a)
        draw.ellipse((x - lr, y - lr, x + lr, y + lr), fill=colour)
    for _ in range(5):
        a = rng.random() * 2 * math.pi
        d = r * (1.55 + 0.5 * rng.random())
        dr = r * (0.08 + 0.1 * rng.random())
        x, y = cx + d * math.cos(a), cy + d * math.sin(a)
        draw.ellipse((x - dr, y - dr, x + dr, y + dr), fill=colour)


def rainbow_text(size, text, colours, font_size, stroke):
    """Big friendly letters, each in its own colour, outlined, with a soft shadow."""
    W, H = size
    f = font(font_size)
    layer = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    widths = [d.textlength(ch, font=f) for ch in text]
    total = sum(widths) + 4 * (len(text) - 1)
    x = (W - total) / 2
    bbox = d.textbbox((0, 0), text, font=f, stroke_width=stroke)
    y = (H - (bbox[3] - bbox[1])) / 2 - bbox[1]
    shadow = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    ds = ImageDraw.Draw(shadow)
    for i, ch in enumerate(text):
        bob = -6 if i % 2 else 4
        ds.text((x + 5, y + bob + 6), ch, font=f, fill=(40, 30, 80, 110), stroke_width=stroke,
                stroke_fill=(40, 30, 80, 110))
        d.text((x, y + bob), ch, font=f, fill=colours[i % len(colours)], stroke_width=stroke,
               stroke_fill=(255, 255, 255))
        x += widths[i] + 4
    shadow = shadow.filter(ImageFilter.GaussianBlur(3))
    shadow.alpha_composite(layer)
    return shadow


def splash(src):
    W, H = 480, 320
    big = (W * 2, H * 2)
    rng = random.Random(7)
    # Sky-to-sunshine background.
    ys = np.linspace(0, 1, big[1])[:, None, None]
    top = np.array([205, 236, 255], float)
    bottom = np.array([255, 248, 214], float)
    bg = (top * (1 - ys) + bottom * ys) * np.ones((1, big[0], 1))
    im = Image.fromarray(bg.astype(np.uint8), "RGB").convert("RGBA")

    splashes = Image.new("RGBA", big, (0, 0, 0, 0))
    d = ImageDraw.Draw(splashes)
    for cx, cy, r, col in ((90, 110, 70, (255, 120, 160, 190)), (860, 120, 80, (120, 200, 255, 190)),
                           (130, 540, 80, (255, 210, 70, 200)), (850, 540, 76, (140, 220, 120, 200)),
                           (480, 590, 46, (200, 150, 255, 170)), (480, 60, 36, (255, 170, 90, 170))):
        splat(d, cx, cy, r, col, rng)
    im.alpha_composite(splashes)

    # A fan of crayons in many colours along the bottom.
    crayon = src.emoji("crayon", 150)
    for i, hue in enumerate((0, 45, 100, 160, 215, 280)):
        c = colourise(crayon, hue).rotate(-20 + 8 * i, resample=Image.BICUBIC, expand=True)
        im.alpha_composite(c, (130 + i * 140 - c.width // 2, 440 - (i % 2) * 18))
    for name, pos, size in (("sparkles", (40, 30), 110), ("rainbow", (790, 20), 150),
                            ("star", (850, 380), 96)):
        im.alpha_composite(src.emoji(name, size), pos)

    letters = rainbow_text(big, "Tintabel", [(235, 64, 52), (250, 150, 20), (240, 200, 0), (60, 175, 70),
                                             (30, 140, 230), (120, 80, 210), (215, 70, 170), (235, 64, 52)],
                           190, 12)
    im.alpha_composite(letters, (0, -70))
    return im.convert("RGB").resize((W, H), Image.LANCZOS)


def banner(src):
    W, H = 501, 73
    big = (W * 2, H * 2)
    xs = np.linspace(0, 1, big[0])[None, :, None]
    left = np.array([255, 253, 244], float)
    right = np.array([233, 245, 255], float)
    bg = (left * (1 - xs) + right * xs) * np.ones((big[1], 1, 1))
    im = Image.fromarray(bg.astype(np.uint8), "RGB").convert("RGBA")
    d = ImageDraw.Draw(im)
    # A thin rainbow along the bottom edge.
    stripes = [(235, 64, 52), (250, 150, 20), (240, 200, 0), (60, 175, 70), (30, 140, 230), (120, 80, 210)]
    for i, c in enumerate(stripes):
        d.rectangle((0, big[1] - 12 + 2 * i, big[0], big[1] - 11 + 2 * i), fill=c)
    # Crayons and splashes at the right end only, clear of the label.
    rng = random.Random(3)
    sp = Image.new("RGBA", big, (0, 0, 0, 0))
    ds = ImageDraw.Draw(sp)
    for cx, cy, r, col in ((812, 60, 26, (255, 150, 190, 150)), (930, 88, 30, (140, 210, 255, 150))):
        splat(ds, cx, cy, r, col, rng)
    im.alpha_composite(sp)
    crayon = src.emoji("crayon", 104)
    for i, hue in enumerate((0, 100, 215)):
        c = colourise(crayon, hue).rotate(10 - 12 * i, resample=Image.BICUBIC, expand=True)
        im.alpha_composite(c, (730 + i * 76, 8 + (i % 2) * 6))
    return im.convert("RGB").resize((W, H), Image.LANCZOS)


# ---------------------------------------------------------------------------------------
# Cursors: 32 x 32 with alpha; the hot spot travels in the PNG as text keys.

def save_cursor(folder, number, im, hot):
    info = PngImagePlugin.PngInfo()
    info.add_text("HotspotX", str(hot[0]))
    info.add_text("HotspotY", str(hot[1]))
    im.save(os.path.join(folder, "cursor%d.png" % number), pnginfo=info, optimize=True)


def crayon_cursor(src):
    # The crayon's tip points to the top left, where it paints.
    c = src.emoji("crayon", 32 * SS).transpose(Image.ROTATE_270)
    c = c.resize((30, 30), Image.LANCZOS)
    im = on_canvas(32, (c, (1, 1)))
    im = outlined(im, 1, (40, 40, 40, 255))
    alpha = np.asarray(im)[:, :, 3]
    ys, xs = np.nonzero(alpha > 128)
    k = np.argmin(xs + ys)
    return im, (int(xs[k]), int(ys[k]))


def bucket_cursor(src):
    # A tipped pail pouring one drop; the drop's point is where the paint lands.
    pail = src.emoji("bucket", 23).rotate(-40, resample=Image.BICUBIC, expand=True)
    big = Image.new("RGBA", (32 * SS, 32 * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    # Drop with its point at the bottom left.
    tipx, tipy = 2.5 * SS, 29.5 * SS
    cx, cy, r = 8 * SS, 22 * SS, 5 * SS
    d.polygon([(tipx, tipy), (cx - r * 0.2, cy + r), (cx - r, cy + r * 0.2)], fill=(226, 52, 160, 255))
    d.ellipse((cx - r, cy - r, cx + r, cy + r), fill=(226, 52, 160, 255))
    drop = down(big, (32, 32))
    im = on_canvas(32, (pail, (32 - pail.width, 0)), (drop, (0, 0)))
    im = outlined(im, 1, (40, 40, 40, 255))
    return im, (2, 29)


def stamp_cursor():
    # The stamp lands centred on the click: a frame with a cross in the middle.
    big = Image.new("RGBA", (32 * SS, 32 * SS), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    for colour, w in (((255, 255, 255, 255), 5), ((30, 30, 30, 255), 2)):
        lw = w * SS // 2 + (SS if w > 2 else 0)
        d.rounded_rectangle((4 * SS, 4 * SS, 28 * SS - 1, 28 * SS - 1), radius=5 * SS, outline=colour, width=lw)
        d.line((16 * SS, 9 * SS, 16 * SS, 23 * SS), fill=colour, width=lw)
        d.line((9 * SS, 16 * SS, 23 * SS, 16 * SS), fill=colour, width=lw)
    im = down(big, (32, 32))
    star = ImageDraw.Draw(im)
    star.point((16, 16), fill=(226, 52, 160, 255))
    return im, (16, 16)


def cursors(src, folder):
    os.makedirs(folder, exist_ok=True)
    im, hot = stamp_cursor()
    save_cursor(folder, 168, im, hot)
    im, hot = bucket_cursor(src)
    save_cursor(folder, 169, im, hot)
    im, hot = crayon_cursor(src)
    save_cursor(folder, 170, im, hot)


# ---------------------------------------------------------------------------------------

def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--npm", default=os.environ.get("TINTABEL_NPM_CACHE", "/work/cache/npm-icons/node_modules"),
                    help="node_modules folder holding the icon sets (see fetch.sh)")
    ap.add_argument("--out", default=os.path.join(ROOT, "Resources"))
    ap.add_argument("--cursors", default=os.path.join(ROOT, "src", "resources", "cursors"))
    args = ap.parse_args()

    src = Sources(args.npm)
    w = Writer(args.out)
    window_icons(src, w)
    tool_icons(src, w)
    tool_pictures(w)
    w.jpeg("programsplash.jpg", splash(src))
    w.jpeg("programbanner.jpg", banner(src))
    cursors(src, args.cursors)

    lic = os.path.join(args.out, "licenses")
    os.makedirs(lic, exist_ok=True)
    shutil.copyfile(src.tabler_license, os.path.join(lic, "tabler-icons-MIT.txt"))

    print("wrote %d pictures and 3 cursors" % len(w.written))
    for kind, name in src.used:
        print("  used %s: %s" % (kind, name))


if __name__ == "__main__":
    main()

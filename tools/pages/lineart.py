"""Turns emoji into line art: every filled shape white with a black outline, text, hairlines
and translucent parts dropped, rendered with rsvg-convert and cut to black/white."""
import json
import os
import re
import subprocess
import tempfile

import numpy as np
from PIL import Image

# The npm folder that fetch_emoji.sh fills.
NPM = os.environ.get("TINTABEL_EMOJI_NPM", "/work/cache/npm/node_modules")
# Icon sets by the prefix a source carries in books.json.
ICON_SETS = {
    "emoji": "@iconify-json/fluent-emoji-flat",        # Fluent Emoji Flat, MIT
    "noto": "@iconify-json/noto",                      # Noto Emoji, Apache-2.0
    "fluenthc": "@iconify-json/fluent-emoji-high-contrast",  # Fluent Emoji High Contrast, MIT
    "openmoji": "@iconify-json/openmoji",              # OpenMoji, CC BY-SA 4.0
}
CLIPART_ROOT = "/usr/share/openclipart/svg"

_sets = {}


def emoji_icons(kind="emoji"):
    """(icons by name, size of the icons' square box in units) of an emoji set."""
    if kind not in _sets:
        with open(os.path.join(NPM, ICON_SETS[kind], "icons.json"), encoding="utf-8") as f:
            data = json.load(f)
        icons = data["icons"]
        for alias, target in data.get("aliases", {}).items():
            if target.get("parent") in icons and alias not in icons:
                icons[alias] = icons[target["parent"]]
        _sets[kind] = (icons, data.get("width", 16))
    return _sets[kind]


def _view_box(box):
    """A viewBox round a box of the given size with a margin of a 32nd on each side."""
    pad = box / 32.0
    return "%g %g %g %g" % (-pad, -pad, box + 2 * pad, box + 2 * pad)


def render_svg(svg_text, width, height, background="white"):
    """The SVG rendered into the given pixel box by rsvg-convert, as a PIL image: on the
    background, or see-through where nothing is drawn when background is None."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.svg")
        dst = os.path.join(tmp, "out.png")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg_text)
        paper = ["-b", background] if background else []
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-a"] + paper
                       + ["-o", dst, src], check=True)
        img = Image.open(dst)
        img.load()
        return img


def rasterise(svg_text, width, height):
    """Renders SVG text at the given pixel box on white; returns a grey numpy array."""
    return np.array(render_svg(svg_text, width, height).convert("L"))


_FILL_ATTR = re.compile(r'fill="(?!none)[^"]*"')
_OPACITY = re.compile(r'(?:fill-)?opacity="([0-9.]+)"')


_SHAPE_TAG = re.compile(r'<(path|circle|ellipse|rect|polygon)\b[^>]*?/>')

# Face details, in output pixels. Each drawn blob of a shape is sized on its own: a dark
# blob no thicker than THIN_DARK is drawn solid (lids, brows, lashes, nostrils); a chunkier
# dark blob up to EYE_SIZE across becomes a pupil dot of radius PUPIL_R (a dark eye or iris
# that an outline would turn into a black blob); a light blob under SPECK across (a
# highlight) is left out, and so is one under EYE_WHITE across that holds a dark detail (the
# white of an eye round its pupil). A shape is redrawn this way only when all its blobs are
# such details; any other shape keeps its white fill and black outline.
THIN_DARK = 10
EYE_SIZE = 70
PUPIL_R = 7
SPECK = 12
EYE_WHITE = 48


def _opaque_shapes(body):
    """The body without its translucent shapes, which are shading."""
    def drop_translucent(m):
        tag = m.group(0)
        for val in _OPACITY.findall(tag):
            if float(val) < 0.9:
                return ""
        return tag
    return _SHAPE_TAG.sub(drop_translucent, body)


def _luminance(tag):
    m = re.search(r'fill="#([0-9a-fA-F]{3}|[0-9a-fA-F]{6})"', tag)
    if not m:
        return 255.0
    h = m.group(1)
    if len(h) == 3:
        h = "".join(c * 2 for c in h)
    r, g, b = (int(h[i:i + 2], 16) for i in range(0, 6, 2))
    return 0.299 * r + 0.587 * g + 0.114 * b


def _blobs(tag, size, box):
    """Connected blobs of one shape rendered alone at the page's size: (mask, box) each."""
    from scipy import ndimage
    tag = re.sub(r'fill="[^"]*"', "", tag).replace("/>", ' fill="#000"/>', 1)
    grey = rasterise('<svg xmlns="http://www.w3.org/2000/svg" viewBox="%s">' % _view_box(box)
                     + tag + "</svg>", size, size)
    labels, n = ndimage.label(grey < 128, structure=np.ones((3, 3), bool))
    return [(labels[box] == i, box) for i, box in enumerate(ndimage.find_objects(labels), 1)]


def _face_details(body, size, box):
    """The body less its face details, and the page pixels those details paint black."""
    tags = [m.group(0) for m in _SHAPE_TAG.finditer(body)]
    plans = []
    for tag in tags:
        dark = _luminance(tag) < 96
        plan = []
        for mask, (ys, xs) in _blobs(tag, size, box):
            h, w = ys.stop - ys.start, xs.stop - xs.start
            if dark and min(h, w) <= THIN_DARK:
                plan.append(("solid", mask, (ys, xs)))
            elif dark and max(h, w) <= EYE_SIZE:
                plan.append(("pupil", mask, (ys, xs)))
            elif not dark and max(h, w) < SPECK:
                plan.append(("speck", mask, (ys, xs)))
            elif not dark and max(h, w) < EYE_WHITE:
                plan.append(("white", mask, (ys, xs)))
            else:
                plan = None
                break
        plans.append(plan)
    centres = [((ys.start + ys.stop) / 2, (xs.start + xs.stop) / 2)
               for plan in plans if plan for kind, _, (ys, xs) in plan
               if kind in ("solid", "pupil")]

    def holds_detail(ys, xs):
        return any(ys.start <= y < ys.stop and xs.start <= x < xs.stop for y, x in centres)

    ink = np.zeros((size, size), bool)
    keep = []
    yy, xx = np.ogrid[:size, :size]
    for tag, plan in zip(tags, plans):
        if plan is None or any(k == "white" and not holds_detail(*b) for k, _, b in plan):
            keep.append(True)
            continue
        keep.append(False)
        for kind, mask, (ys, xs) in plan:
            if kind == "solid":
                ink[ys, xs] |= mask
            elif kind == "pupil":
                cy, cx = (ys.start + ys.stop - 1) / 2, (xs.start + xs.stop - 1) / 2
                ink |= (yy - cy) ** 2 + (xx - cx) ** 2 <= PUPIL_R * PUPIL_R
    it = iter(keep)
    return _SHAPE_TAG.sub(lambda m: m.group(0) if next(it) else "", body), ink


def emoji_svg(name, stroke_units, body=None, kind="emoji"):
    """The emoji (or the given body of it) as outline art in its square box."""
    icons, box = emoji_icons(kind)
    if body is None:
        body = _opaque_shapes(icons[name]["body"])
    body = _FILL_ATTR.sub('fill="#fff"', body)
    body = re.sub(r'<g fill="none"', '<g', body, count=1)
    body = re.sub(r'<(linearGradient|radialGradient|filter)\b.*?</\1>', "", body, flags=re.S)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="{_view_box(box)}">'
            f'<g fill="#fff" stroke="#000" stroke-width="{stroke_units:.3f}" '
            'stroke-linejoin="round" stroke-linecap="round">' + body + "</g></svg>")


def _openmoji_body(body, units):
    """OpenMoji draws its lines as black strokes in groups over coloured fills that reach
    the lines' middles, and its small marks (pupils) as shapes with no fill of their own,
    which is black. The lines keep their place at the page's line weight, the fills are
    outlined like any emoji's (so open line ends still close), and the marks are made black
    explicitly."""
    def lines(m):
        def line(t):
            bare = re.sub(r'\s(?:fill|stroke|stroke-width)="[^"]*"', "", t.group(0))
            return bare.replace("<" + t.group(1), '<%s fill="none" stroke="#000" stroke-width="%.3f"'
                                % (t.group(1), units), 1)
        return _SHAPE_TAG.sub(line, m.group(1))

    def tag(m):
        t = m.group(0)
        if "stroke=" in t:
            return re.sub(r'stroke="#[0-9a-fA-F]+"', 'stroke="#000"',
                          re.sub(r'stroke-width="[0-9.]+"', 'stroke-width="%.3f"' % units, t))
        if "fill=" not in t:
            return t.replace("<" + m.group(1), '<%s fill="#000" stroke="none"' % m.group(1), 1)
        return t
    parts = re.split(r'(<g\b[^>]*stroke="#000[^>]*>.*?</g>)', body, flags=re.S)
    out = []
    for part in parts:
        m = re.match(r'<g\b[^>]*>(.*)</g>$', part, flags=re.S)
        out.append(lines(m) if m else _SHAPE_TAG.sub(tag, part))
    return "".join(out)


def render_emoji(name, size, line_px=6.0, kind="emoji", details=True):
    """Grey raster of the emoji outlined with lines of about line_px pixels; small face
    details are drawn as solid marks and pupils rather than outlined (unless details is
    False: then every shape is outlined as drawn)."""
    icons, box = emoji_icons(kind)
    units = line_px * box * 34.0 / 32.0 / size
    body = icons[name]["body"]
    if kind == "openmoji":
        body = _openmoji_body(body, units)
    body = _opaque_shapes(body)
    ink = np.zeros((size, size), bool)
    if details:
        body, ink = _face_details(body, size, box)
    grey = rasterise(emoji_svg(name, units, body, kind), size, size)
    # rsvg may round one side a pixel differently from the detail renders
    h, w = min(grey.shape[0], size), min(grey.shape[1], size)
    grey[:h, :w][ink[:h, :w]] = 0
    return grey


def _disk_dilate(mask, radius):
    """Pixels within radius of the mask (a round brush)."""
    from scipy import ndimage
    return ndimage.distance_transform_edt(~mask) <= radius


def mono_ink(name, size, kind="fluenthc"):
    """The ink of a black-on-white emoji as drawn, in a size x size box; (ink, solid_units)."""
    icons, box = emoji_icons(kind)
    body = icons[name]["body"].replace("currentColor", "#000")
    solid_units = 0.95
    if kind == "openmoji":
        # its lines are the black shapes (2 units wide); the coloured fills go
        body = "".join(m.group(0) for m in _SHAPE_TAG.finditer(body)
                       if re.search(r'fill="#0{3}(?:0{3})?"', m.group(0)) or "fill=" not in m.group(0))
        solid_units = 1.6
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="%s">' % _view_box(box)
           + '<g fill="#000">' + body + "</g></svg>")
    return rasterise(svg, size, size) < 128, solid_units


def render_mono(name, size, line_px=5.0, kind="fluenthc"):
    """A black-on-white emoji (Fluent High Contrast, Emojione Monotone) redrawn to one line
    weight: solid areas are hollowed to their outline (small ones become pupil dots), the ink
    is thinned to its centre lines and those are drawn again line_px wide."""
    from scipy import ndimage
    from skimage.morphology import skeletonize
    _, box = emoji_icons(kind)
    ink, solid_units = mono_ink(name, size, kind)
    unit = size / (box * 34.0 / 32.0)
    depth = ndimage.distance_transform_edt(ink)
    solid_core = depth > solid_units * unit
    solid = _disk_dilate(solid_core, solid_units * unit) & ink
    pupils = np.zeros_like(ink)
    labels, n = ndimage.label(solid)
    yy, xx = np.ogrid[:size, :size]
    for i, (ys, xs) in enumerate(ndimage.find_objects(labels), 1):
        h, w = ys.stop - ys.start, xs.stop - xs.start
        mine = labels == i
        if max(h, w) <= 3.2 * unit:
            cy, cx = np.nonzero(mine)
            ink &= ~mine
            pupils |= (yy - cy.mean()) ** 2 + (xx - cx.mean()) ** 2 <= PUPIL_R2
        else:
            # keep a ring as wide as a normal stroke; the middle becomes paper
            inner = ndimage.distance_transform_edt(mine) > 0.6 * unit
            ink &= ~inner
    skel = skeletonize(ink)
    out = _disk_dilate(skel, line_px / 2.0) | pupils
    return np.where(out, 0, 255).astype(np.uint8)


PUPIL_R2 = 8 * 8

"""Lays subjects out on a 1200x900 landscape page, adds simple scenery, and cleans the result
into closed, solid black lines on white that a young child can colour; the saved page has
smoothed (anti-aliased) line edges."""
import math
import os
import random
import sys

import numpy as np
from PIL import Image, ImageDraw
from scipy import ndimage

import lineart

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "patterns"))
import pagekit  # noqa: E402

PAGE_W, PAGE_H = 1200, 900
LINE = 7           # scenery line width in pixels
SUBJECT_LINE = 6   # outline width of rendered drawings
MIN_REGION = 250   # smaller white regions are filled black
CLIPART_ROOT = lineart.CLIPART_ROOT

_DISK5 = np.array([[0, 1, 1, 1, 0], [1, 1, 1, 1, 1], [1, 1, 1, 1, 1], [1, 1, 1, 1, 1],
                   [0, 1, 1, 1, 0]], bool)


def _crop(black):
    ys, xs = np.nonzero(black)
    if len(xs) == 0:
        raise ValueError("drawing rendered empty")
    return black[ys.min():ys.max() + 1, xs.min():xs.max() + 1]


def render_subject(src, size):
    """Black mask of one drawing whose longer side is about `size` pixels."""
    kind, _, name = src.partition(":")
    if kind in ("emoji", "noto"):
        # The emoji fills most of its box; render a little larger and crop.
        black = _crop(lineart.render_emoji(name, int(size * 1.06), SUBJECT_LINE, kind) < 170)
        if max(black.shape) < 0.7 * size:
            scale = size / max(black.shape)
            black = _crop(lineart.render_emoji(name, int(size * 1.06 * scale), SUBJECT_LINE,
                                               kind) < 170)
        return black
    if kind == "clip":
        path = os.path.join(CLIPART_ROOT, name)
        black = _crop(lineart.render_clipart(path, size, SUBJECT_LINE) < 170)
        if max(black.shape) < 0.85 * size:
            scale = min(8.0, size / max(black.shape))
            black = _crop(lineart.render_clipart(path, int(size * scale), SUBJECT_LINE) < 170)
        return black
    raise ValueError("unknown drawing source " + src)


def silhouette(black):
    """The drawing and everything it encloses."""
    padded = np.pad(~black, 1, constant_values=True)
    labels, _ = ndimage.label(padded)
    outside = labels == labels[0, 0]
    return ~outside[1:-1, 1:-1]


def outline(mask, width=LINE):
    """A closed line of the given width along the inside edge of a filled shape."""
    inner = ndimage.binary_erosion(mask, iterations=width, border_value=0)
    return mask & ~inner


class Page:
    def __init__(self, seed):
        self.black = np.zeros((PAGE_H, PAGE_W), bool)
        self.taken = np.zeros((PAGE_H, PAGE_W), bool)
        # Where scattered decorations may not go: ground, water and the lines on them.
        self.blocked = np.zeros((PAGE_H, PAGE_W), bool)
        self.rng = random.Random(seed)

    def draw(self, fn):
        """Draws scenery with PIL onto a fresh layer, then adds it under what is there."""
        layer = Image.new("1", (PAGE_W, PAGE_H), 0)
        fn(ImageDraw.Draw(layer))
        self.black |= np.array(layer, bool) & ~self.taken

    def place(self, black, cx, cy, flip=False):
        if flip:
            black = black[:, ::-1]
        sil = silhouette(black)
        h, w = black.shape
        x0, y0 = int(round(cx - w / 2)), int(round(cy - h / 2))
        # Clip to the page.
        sx0, sy0 = max(0, -x0), max(0, -y0)
        sx1, sy1 = min(w, PAGE_W - x0), min(h, PAGE_H - y0)
        if sx1 <= sx0 or sy1 <= sy0:
            return
        b = black[sy0:sy1, sx0:sx1]
        s = sil[sy0:sy1, sx0:sx1]
        view = (slice(y0 + sy0, y0 + sy1), slice(x0 + sx0, x0 + sx1))
        region = self.black[view]
        region[s] = b[s]
        self.taken[view] |= s

    def free(self, x, y, r):
        x0, x1 = max(0, int(x - r)), min(PAGE_W, int(x + r))
        y0, y1 = max(0, int(y - r)), min(PAGE_H, int(y + r))
        return (x1 > x0 and y1 > y0 and not self.taken[y0:y1, x0:x1].any()
                and not self.blocked[y0:y1, x0:x1].any())

    def block_below(self, points):
        """Keeps decorations off everything below a line running across the page."""
        for x, y in points:
            xi = int(x)
            if 0 <= xi < PAGE_W:
                self.blocked[max(0, int(y) - 12):, max(0, xi - 3):xi + 3] = True

    def shape(self, mask):
        """Adds a closed outlined shape (given as a filled mask) behind the subjects."""
        self.black |= outline(mask) & ~self.taken
        self.taken |= mask


def _polygon_mask(points):
    layer = Image.new("1", (PAGE_W, PAGE_H), 0)
    ImageDraw.Draw(layer).polygon(points, fill=1)
    return np.array(layer, bool)


def _star_points(cx, cy, r, spikes=5, inner=0.48, turn=0.0):
    pts = []
    for i in range(spikes * 2):
        rad = r if i % 2 == 0 else r * inner
        a = turn + math.pi * i / spikes - math.pi / 2
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return pts


def _ellipse_mask(cx, cy, rx, ry):
    layer = Image.new("1", (PAGE_W, PAGE_H), 0)
    ImageDraw.Draw(layer).ellipse([cx - rx, cy - ry, cx + rx, cy + ry], fill=1)
    return np.array(layer, bool)


def _cloud_mask(cx, cy, w):
    layer = Image.new("1", (PAGE_W, PAGE_H), 0)
    d = ImageDraw.Draw(layer)
    r = w / 4
    for dx, dy, k in ((-1.2, 0.2, 0.8), (-0.4, -0.3, 1.1), (0.5, -0.15, 1.0), (1.2, 0.25, 0.75)):
        rr = r * k
        d.ellipse([cx + dx * r - rr, cy + dy * r - rr, cx + dx * r + rr, cy + dy * r + rr], fill=1)
    d.rectangle([cx - 1.2 * r, cy, cx + 1.2 * r, cy + 0.25 * r + 0.75 * r], fill=1)
    return np.array(layer, bool)


def scatter(page, count, make, rmin, rmax, tries=400, ymax=PAGE_H):
    """Puts `count` small shapes where nothing else is, above ymax."""
    placed = 0
    for _ in range(tries):
        if placed >= count:
            break
        r = page.rng.uniform(rmin, rmax)
        x = page.rng.uniform(r + 20, PAGE_W - r - 20)
        y = page.rng.uniform(r + 20, min(PAGE_H, ymax) - r - 20)
        if page.free(x, y, r + 18):
            page.shape(make(x, y, r))
            placed += 1


def wave_line(y, amp, waves, phase=0.0):
    return [(x, y + amp * math.sin(phase + waves * 2 * math.pi * x / PAGE_W))
            for x in range(-10, PAGE_W + 11, 6)]


def scenery(page, kind):
    """Background drawn after the subjects, in the free space only."""
    if kind in (None, "", "none"):
        return
    rng = page.rng
    for part in kind.split("+"):
        if part == "frame":
            page.draw(lambda d: d.rounded_rectangle([22, 22, PAGE_W - 23, PAGE_H - 23], 40,
                                                    outline=1, width=LINE))
        elif part == "ground":
            pts = wave_line(rng.randint(770, 810), rng.randint(8, 16), rng.choice([1, 1.5, 2]),
                            rng.uniform(0, 6))
            page.draw(lambda d: d.line(pts, fill=1, width=LINE, joint="curve"))
            page.block_below(pts)
        elif part == "hills":
            a = wave_line(760, 40, 1.2, rng.uniform(0, 6))
            b = wave_line(830, 25, 2.1, rng.uniform(0, 6))
            page.draw(lambda d: (d.line(a, fill=1, width=LINE, joint="curve"),
                                 d.line(b, fill=1, width=LINE, joint="curve")))
            page.block_below(a)
        elif part == "moon":
            # A cratered surface along the bottom.
            pts = wave_line(rng.randint(760, 790), rng.randint(12, 20), 1.3, rng.uniform(0, 6))
            page.draw(lambda d: d.line(pts, fill=1, width=LINE, joint="curve"))
            page.block_below(pts)
            below = np.zeros((PAGE_H, PAGE_W), bool)
            for x, y in pts:
                xi = int(x)
                if 0 <= xi < PAGE_W:
                    below[int(y) + 30:, max(0, xi - 3):xi + 3] = True
            for _ in range(60):
                cx, cy = rng.uniform(80, PAGE_W - 80), rng.uniform(815, 870)
                rx, ry = rng.uniform(45, 75), rng.uniform(14, 20)
                crater = _ellipse_mask(cx, cy, rx, ry)
                if (crater & ~below).any() or (crater & page.taken).any():
                    continue
                grown = ndimage.binary_dilation(crater, iterations=25)
                if (grown & page.taken).any():
                    continue
                page.shape(crater)
        elif part == "water":
            ys = [720, 790, 855]
            lines = [wave_line(y, 10, 5 + i, rng.uniform(0, 6)) for i, y in enumerate(ys)]
            page.draw(lambda d: [d.line(p, fill=1, width=LINE, joint="curve") for p in lines])
            page.block_below(lines[0])
        elif part == "stars":
            scatter(page, 11, lambda x, y, r: _polygon_mask(
                _star_points(x, y, r, turn=rng.uniform(-0.3, 0.3))), 34, 54)
        elif part == "dots":
            scatter(page, 10, lambda x, y, r: _ellipse_mask(x, y, r, r), 16, 30)
        elif part == "clouds":
            scatter(page, 3, lambda x, y, r: _cloud_mask(x, y, 2 * r), 55, 75, ymax=430)
        elif part == "sun":
            if page.free(110, 110, 120):
                sun = _ellipse_mask(110, 110, 70, 70)
                rays = np.zeros_like(sun)
                layer = Image.new("1", (PAGE_W, PAGE_H), 0)
                d = ImageDraw.Draw(layer)
                for i in range(8):
                    a = math.pi * 2 * i / 8 + 0.2
                    d.line([(110 + 92 * math.cos(a), 110 + 92 * math.sin(a)),
                            (110 + 130 * math.cos(a), 110 + 130 * math.sin(a))], fill=1,
                           width=LINE + 1)
                rays = np.array(layer, bool)
                page.shape(sun)
                page.black |= rays & ~page.taken
        elif part == "hearts":
            def heart(x, y, r):
                layer = Image.new("1", (PAGE_W, PAGE_H), 0)
                d = ImageDraw.Draw(layer)
                d.ellipse([x - r, y - r * 0.8, x, y + r * 0.2], fill=1)
                d.ellipse([x, y - r * 0.8, x + r, y + r * 0.2], fill=1)
                d.polygon([(x - r * 0.97, y - 0.1 * r), (x + r * 0.97, y - 0.1 * r), (x, y + r)],
                          fill=1)
                return np.array(layer, bool)
            scatter(page, 8, heart, 24, 38)
        else:
            raise ValueError("unknown scenery " + part)


def clean(black):
    """Solid lines of at least 5 px; white slivers under 5 px and white regions too small to
    colour become black."""
    thin = black & ~ndimage.binary_opening(black, structure=_DISK5)
    black = black | ndimage.binary_dilation(thin, iterations=1)
    # Slivers of paper between two lines look closed but would carry the paint through.
    black = black | (~black & ~ndimage.binary_opening(~black, structure=_DISK5))
    labels, n = ndimage.label(~black)
    sizes = ndimage.sum_labels(np.ones_like(labels), labels, index=np.arange(n + 1))
    small = sizes < MIN_REGION
    small[0] = False
    black = black | small[labels]
    labels, n = ndimage.label(~black)
    return black, n


PUPIL = 8          # radius of the dot that stands in for a solid eye
SOLID = 7          # black thicker than twice this is a solid area, not a line
HOLLOW_MIN = 600   # a solid area is hollowed when the hole is at least this big
STRAY_GAP = 20     # a lone blob this far from every other line is a stray dot


def open_solids(black):
    """Fewer solid black areas. A small round blob standing on its own becomes a pupil dot
    inside the shape that holds it (an eye drawn as a dark oval), or goes when it floats on
    the open page away from every other line (a stray dot); a big solid area is hollowed out
    to an outline of a line's width."""
    depth = ndimage.distance_transform_edt(black)
    if not (depth > SOLID).any():
        return black
    out = black.copy()
    parts, _ = ndimage.label(black, structure=np.ones((3, 3), bool))
    white_labels, _ = ndimage.label(~black)
    sizes = np.bincount(white_labels.ravel())
    sizes[0] = 0
    paper = int(np.argmax(sizes))
    solid = np.unique(parts[depth > SOLID])
    for part, (ys, xs) in enumerate(ndimage.find_objects(parts), 1):
        if part not in solid:
            continue
        m = STRAY_GAP + 2
        box = (slice(max(0, ys.start - m), ys.stop + m), slice(max(0, xs.start - m), xs.stop + m))
        mine = parts[box] == part
        h, w = ys.stop - ys.start, xs.stop - xs.start
        area = int(mine.sum())
        if area <= 3000 and max(h, w) <= 90 and max(h, w) <= 2.5 * min(h, w) and area >= 0.5 * h * w:
            ring = ndimage.binary_dilation(mine, iterations=2) & ~black[box]
            around = np.bincount(white_labels[box][ring]).argmax()
            near = ndimage.binary_dilation(mine, iterations=STRAY_GAP) & black[box] & ~mine
            if around == paper and near.any():
                continue    # a flame on a candle, a dot on an i: keep it
            out[box] &= ~mine
            if around != paper:
                cy, cx = np.nonzero(mine)
                yy, xx = np.ogrid[:h + 2 * m, :w + 2 * m]
                yy, xx = yy[:mine.shape[0]], xx[:, :mine.shape[1]]
                out[box] |= (yy - cy.mean()) ** 2 + (xx - cx.mean()) ** 2 <= PUPIL * PUPIL
            continue
        holes, count = ndimage.label(mine & (depth[box] > SUBJECT_LINE))
        areas = np.bincount(holes.ravel())
        for i in range(1, count + 1):
            if areas[i] >= HOLLOW_MIN:
                out[box] &= holes != i
    return out


SLOTS = {
    1: [(600, 460, 720)],
    2: [(320, 470, 520), (880, 470, 520)],
    3: [(600, 380, 520), (200, 650, 330), (1000, 650, 330)],
    4: [(320, 250, 360), (880, 250, 360), (320, 660, 360), (880, 660, 360)],
}


def make_page(layout, seed):
    """layout: {"subjects": [src or {"src", "at": [cx, cy, size], "flip"}], "scenery": "..."}"""
    page = Page(seed)
    subjects = layout.get("subjects", [])
    slots = SLOTS.get(len(subjects), SLOTS[4])
    for i, subject in enumerate(subjects):
        if isinstance(subject, str):
            subject = {"src": subject}
        cx, cy, size = subject.get("at", slots[i % len(slots)])
        black = render_subject(subject["src"], size)
        page.place(black, cx, cy, subject.get("flip", False))
    scenery(page, layout.get("scenery"))
    black, _ = clean(page.black)
    black, regions = clean(open_solids(black))
    return black, regions


# Soft crayon colours for the covers: no strong red, which on a face looks like a fever.
CHEERFUL = [(255, 218, 185), (255, 200, 120), (255, 232, 130), (170, 226, 150), (150, 212, 245),
            (190, 190, 250), (220, 180, 240), (255, 190, 215), (150, 228, 205), (255, 236, 200)]


def colour_in(black, seed):
    """A coloured version: every region flooded with a cheerful colour, lines kept black."""
    rng = random.Random(seed)
    labels, n = ndimage.label(~black)
    palette = np.zeros((n + 1, 3), np.uint8)
    sizes = ndimage.sum_labels(np.ones_like(labels), labels, index=np.arange(n + 1))
    backdrop = int(np.argmax(sizes[1:]) + 1) if n else 0
    for i in range(1, n + 1):
        palette[i] = rng.choice(CHEERFUL)
    if backdrop:
        palette[backdrop] = (214, 238, 255)
    rgb = palette[labels]
    rgb[black] = 0
    return Image.fromarray(rgb, "RGB")


def save_page(black, path):
    Image.fromarray(pagekit.smooth_edges(black), "L").save(path, optimize=True)


def save_cover(black, seed, path, size=(200, 150)):
    img = colour_in(black, seed).resize(size, Image.LANCZOS)
    img.quantize(colors=64, method=Image.MEDIANCUT).save(path, optimize=True)

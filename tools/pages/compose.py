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

import drawn
import lineart
import trace

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "patterns"))
import pagekit  # noqa: E402

PAGE_W, PAGE_H = 1200, 900
LINE = 5           # line width of scenery and drawings alike, in pixels
SUBJECT_LINE = 5
MIN_REGION = 220   # smaller white regions are filled black (a dot)
CLIPART_ROOT = lineart.CLIPART_ROOT

_DISK5 = np.array([[0, 1, 1, 1, 0], [1, 1, 1, 1, 1], [1, 1, 1, 1, 1], [1, 1, 1, 1, 1],
                   [0, 1, 1, 1, 0]], bool)


def _crop(black):
    """The drawing's box: (cropped mask, top, left)."""
    ys, xs = np.nonzero(black)
    if len(xs) == 0:
        raise ValueError("drawing rendered empty")
    return black[ys.min():ys.max() + 1, xs.min():xs.max() + 1], ys.min(), xs.min()


def _render(src, size, drop=()):
    """(grey raster of one drawing in a size x size box (clip art: longer side), its shapes):
    the shapes are lists of (y, x) points, one point inside each closed shape as the source
    draws it, grouped by the area of the line art that holds them."""
    kind, _, name = src.partition(":")
    if kind in ("emoji", "noto", "openmoji"):
        grey = lineart.render_emoji(name, size, SUBJECT_LINE, kind)
        every = lineart.render_emoji(name, size, SUBJECT_LINE, kind, details=False) < 170
        points = trace.shapes_of(every)
    elif kind == "fluenthc":
        grey = lineart.render_mono(name, size, SUBJECT_LINE, kind)
        points = trace.shapes_of(lineart.mono_ink(name, size, kind)[0])
    elif kind == "clip":
        black, points = trace.render_clipart(os.path.join(CLIPART_ROOT, name), size,
                                             SUBJECT_LINE, drop)
        grey = np.where(black, 0, 255).astype(np.uint8)
    elif kind == "drawn":
        grey = drawn.render(name, size, SUBJECT_LINE, lambda s, z: _render(s, z)[0])
        points = []
    else:
        raise ValueError("unknown drawing source " + src)
    # and the shapes the redrawing closes that the source leaves open (a High Contrast
    # drawing's gaps), so the page keeps those too
    points = points + trace.shapes_of(grey < 170, points)
    return grey, trace.group(points, grey < 170)


def render_subject(src, height, max_width, drop=()):
    """(black mask of one drawing, its shapes), height pixels tall unless that would make it
    wider than max_width. Lines stay SUBJECT_LINE wide whatever the scale."""
    size = int(height * 1.1)
    for _ in range(4):
        grey, shapes = _render(src, size, drop)
        black, top, left = _crop(grey < 170)
        h, w = black.shape
        scale = min(height / h, max_width / w)
        if abs(scale - 1) < 0.02:
            break
        size = max(16, int(round(size * scale)))
    return black, [[(y - top, x - left) for y, x in g] for g in shapes]


class Page:
    def __init__(self, seed):
        self.black = np.zeros((PAGE_H, PAGE_W), bool)
        self.taken = np.zeros((PAGE_H, PAGE_W), bool)
        self.rng = random.Random(seed)

    def place(self, black, cx, cy, flip=False, shapes=()):
        """Puts a drawing centred at (cx, cy); returns its shapes' points on the page as
        (x, y), one list a shape."""
        h, w = black.shape
        if flip:
            black = black[:, ::-1]
            shapes = [[(y, w - 1 - x) for y, x in g] for g in shapes]
        sil = pagekit.silhouette(black)
        x0, y0 = int(round(cx - w / 2)), int(round(cy - h / 2))
        points = [[(x0 + x, y0 + y) for y, x in g if 0 <= x0 + x < PAGE_W and 0 <= y0 + y < PAGE_H]
                  for g in shapes]
        # Clip to the page.
        sx0, sy0 = max(0, -x0), max(0, -y0)
        sx1, sy1 = min(w, PAGE_W - x0), min(h, PAGE_H - y0)
        if sx1 <= sx0 or sy1 <= sy0:
            return []
        b = black[sy0:sy1, sx0:sx1]
        s = sil[sy0:sy1, sx0:sx1]
        view = (slice(y0 + sy0, y0 + sy1), slice(x0 + sx0, x0 + sx1))
        region = self.black[view]
        region[s] = b[s]
        self.taken[view] |= s
        return points


SS = 2  # scenery is drawn at twice the size and cut back, for round curves


def _stroke_mask(paths, width=LINE, fill=None):
    """(line, area): the paths stroked width wide with round joins and ends, and the area
    they cover together with the filled polygon `fill`."""
    img = Image.new("L", (PAGE_W * SS, PAGE_H * SS), 0)
    d = ImageDraw.Draw(img)
    for pts in paths:
        pagekit.stroke(d, [(x * SS, y * SS) for x, y in pts], width * SS / 2, fill=255)
    line = np.asarray(img.resize((PAGE_W, PAGE_H), Image.BOX)) >= 128
    area = line.copy()
    if fill is not None:
        img = Image.new("L", (PAGE_W * SS, PAGE_H * SS), 0)
        ImageDraw.Draw(img).polygon([(x * SS, y * SS) for x, y in fill], fill=255)
        area |= np.asarray(img.resize((PAGE_W, PAGE_H), Image.BOX)) >= 128
    return line, area


def _closed(pts):
    return list(pts) + [pts[0]]


def star_points(cx, cy, r, inner=0.5, turn=0.0):
    pts = []
    for i in range(10):
        rad = r if i % 2 == 0 else r * inner
        a = turn + math.pi * i / 5 - math.pi / 2
        pts.append((cx + rad * math.cos(a), cy + rad * math.sin(a)))
    return pts


def cloud_points(cx, cy, w):
    """A cloud's outline: bumps along the top on a flat bottom."""
    r = w / 4
    bumps = [(-1.2, 0.25, 0.75), (-0.45, -0.25, 1.05), (0.5, -0.1, 0.95), (1.2, 0.3, 0.7)]
    pts = []
    for bx, by, k in bumps:
        pts.append((cx + bx * r, cy + by * r, k * r))
    base = cy + r * 0.95
    out = [(cx - 1.2 * r - 0.75 * r * 0.9, base)]
    # sample the upper envelope of the bumps
    x0, x1 = cx - 1.2 * r - 0.75 * r, cx + 1.2 * r + 0.7 * r
    n = 120
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        top = base
        for px, py, rr in pts:
            if abs(x - px) < rr:
                top = min(top, py - math.sqrt(rr * rr - (x - px) ** 2))
        out.append((x, top))
    out.append((x1 - 0.7 * r * 0.1, base))
    return [(x, y) for x, y in out]


def wave_line(y, amp, waves, phase=0.0):
    return [(x, y + amp * math.sin(phase + waves * 2 * math.pi * x / PAGE_W))
            for x in range(-10, PAGE_W + 11, 6)]


GROUND_Y = 800


class Scene:
    """Background shapes behind the subject: each is stroked, and hidden where the subject
    or a shape drawn before it stands."""

    def __init__(self, page):
        self.page = page

    def add(self, paths, fill=None):
        line, area = _stroke_mask(paths, LINE, fill)
        self.page.black |= line & ~self.page.taken
        self.page.taken |= area

    def free(self, pts, margin=30):
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        x0, x1 = max(0, int(min(xs) - margin)), min(PAGE_W, int(max(xs) + margin))
        y0, y1 = max(0, int(min(ys) - margin)), min(PAGE_H, int(max(ys) + margin))
        return x1 > x0 and y1 > y0 and not self.page.taken[y0:y1, x0:x1].any()

    def first_free(self, make, spots):
        for spot in spots:
            pts = make(*spot)
            if self.free(pts):
                return pts
        return None


def draw_stem(page, x, top, bottom):
    """A flower head's stem down to the ground, with a leaf on each side; returns a point
    inside the stem and each leaf, (x, y)."""
    scene = Scene(page)
    half = 14
    stem = [(x - half, top), (x + half, top), (x + half, bottom), (x - half, bottom)]
    scene.add([_closed(stem)], stem)
    length = bottom - top
    points = [(x, (top + bottom) / 2)]
    for side, at in ((-1, 0.45), (1, 0.7)):
        y = top + at * length
        angle = -math.pi / 2 - side * 1.0 if side < 0 else -math.pi / 2 + 1.0
        leaf = pagekit.pointed_petal(x + side * half, y, angle if side > 0 else math.pi + 0.55,
                                     0, min(150, 0.55 * length), 62)
        scene.add([_closed(leaf)], leaf)
        points.append(pagekit.centroid(leaf))
    return [[(int(round(px)), int(round(py)))] for px, py in points]


SUN_SPOTS = [(130, 130), (1070, 130), (150, 150), (1050, 150)]
CLOUD_SPOTS = [(950, 150, 300), (250, 150, 300), (900, 170, 240), (300, 170, 240),
               (1000, 300, 220), (200, 300, 220), (600, 120, 260)]
STAR_SPOTS = [(120, 120, 55), (1080, 130, 55), (130, 420, 45), (1070, 420, 45), (180, 270, 40),
              (1030, 280, 40), (300, 90, 38), (900, 90, 38), (120, 620, 40), (1080, 620, 40)]
HEART_SPOTS = [(130, 150, 60), (1070, 150, 60), (150, 480, 50), (1050, 480, 50),
               (250, 330, 40), (950, 330, 40)]


def scenery(page, kind):
    """Two to four large background shapes, drawn after the subject into the free space."""
    if kind in (None, "", "none"):
        return
    scene = Scene(page)
    rng = page.rng
    for part in kind.split("+"):
        name, _, count = part.partition("*")
        count = int(count) if count else 1
        if name == "ground":
            pts = wave_line(GROUND_Y, 10, rng.choice([1, 1.5]), rng.uniform(0, 6))
            scene.add([pts], pts + [(PAGE_W + 10, PAGE_H + 10), (-10, PAGE_H + 10)])
        elif name == "hill":
            # one wide hill behind the ground, from the left edge
            left = rng.random() < 0.5
            pts = []
            for i in range(0, 101):
                t = i / 100
                x = (-10 + t * 760) if left else (PAGE_W + 10 - t * 760)
                y = GROUND_Y - 230 * math.sin(math.pi * (0.5 + t / 2)) ** 1.5 if t < 1 else GROUND_Y
                pts.append((x, min(GROUND_Y + 5, y + 10)))
            scene.add([pts], pts + [(pts[-1][0], PAGE_H), (pts[0][0], PAGE_H)])
        elif name == "water":
            for i, y in enumerate((GROUND_Y + 25, GROUND_Y + 75)):
                pts = wave_line(y, 8, 6 + i, rng.uniform(0, 6))
                scene.add([pts])
        elif name == "sun":
            pts = scene.first_free(lambda x, y: [(x - 95, y - 95), (x + 95, y + 95)], SUN_SPOTS)
            if pts:
                x, y = pts[0][0] + 95, pts[0][1] + 95
                disc = pagekit.circle(x, y, 55)
                rays = [[(x + 72 * math.cos(a), y + 72 * math.sin(a)),
                         (x + 92 * math.cos(a), y + 92 * math.sin(a))]
                        for a in (math.pi * 2 * i / 8 + 0.2 for i in range(8))]
                scene.add([_closed(disc)] + rays, disc)
        elif name == "moon":
            pts = scene.first_free(lambda x, y: pagekit.circle(x, y, 75), SUN_SPOTS)
            if pts:
                cx = sum(p[0] for p in pts) / len(pts)
                cy = sum(p[1] for p in pts) / len(pts)
                # the outer circle's arc outside a second circle, then that circle's arc back
                ix, iy = cx + 38, cy - 18
                outer = [(cx + 70 * math.cos(t), cy + 70 * math.sin(t))
                         for t in np.linspace(0, 2 * math.pi, 180)]
                outer = [p for p in outer if math.hypot(p[0] - ix, p[1] - iy) > 60]
                k = 0
                while outer and math.hypot(outer[k][0] - outer[k - 1][0], outer[k][1] - outer[k - 1][1]) < 10:
                    k += 1
                outer = outer[k:] + outer[:k]
                a0 = math.atan2(outer[-1][1] - iy, outer[-1][0] - ix)
                a1 = math.atan2(outer[0][1] - iy, outer[0][0] - ix)
                if a1 > a0:
                    a1 -= 2 * math.pi
                inner = [(ix + 60 * math.cos(t), iy + 60 * math.sin(t)) for t in np.linspace(a0, a1, 60)]
                crescent = outer + inner
                scene.add([_closed(crescent)], crescent)
        elif name == "cloud":
            for _ in range(count):
                pts = scene.first_free(cloud_points, CLOUD_SPOTS)
                if pts:
                    scene.add([_closed(pts)], pts)
        elif name == "stars":
            for _ in range(count):
                pts = scene.first_free(lambda x, y, r: star_points(x, y, r, turn=rng.uniform(-0.2, 0.2)),
                                       STAR_SPOTS)
                if pts:
                    scene.add([_closed(pts)], pts)
        elif name == "hearts":
            for _ in range(count):
                pts = scene.first_free(lambda x, y, r: pagekit.heart(x, y, r, n=160), HEART_SPOTS)
                if pts:
                    scene.add([_closed(pts)], pts)
        elif name == "planet":
            pts = scene.first_free(lambda x, y: pagekit.circle(x, y, 80), SUN_SPOTS)
            if pts:
                cx = sum(p[0] for p in pts) / len(pts)
                cy = sum(p[1] for p in pts) / len(pts)
                ring = pagekit.ellipse(cx, cy, 125, 32, angle=-0.35)
                ball = pagekit.circle(cx, cy, 62)
                # the ring's back half hides behind the ball
                scene.add([_closed(ball)], ball)
                scene.add([_closed(ring)], ring)
        else:
            raise ValueError("unknown scenery " + part)


def _open(mask, radius):
    """The mask less every part where a disc of the radius does not fit."""
    inner = ndimage.distance_transform_edt(mask) > radius
    return ndimage.distance_transform_edt(~inner) <= radius


def merge_slivers(black):
    """A region too narrow to hit (a thin crescent of shading along an outline) joins the
    region beside it: the line between them goes, unless that would join others too. Filled
    black instead, such a sliver would be a thick black band."""
    labels, n = ndimage.label(~black)
    depth = ndimage.distance_transform_edt(~black)
    widths = ndimage.maximum(depth, labels, index=np.arange(n + 1))
    for s in range(1, n + 1):
        if widths[s] >= MERGE_R:
            continue
        mine = labels == s
        grown = ndimage.distance_transform_edt(~mine) <= 8
        near = labels[grown & (labels > 0) & ~mine]
        if near.size == 0:
            continue
        counts = np.bincount(near, minlength=n + 1)
        counts[s] = 0
        for r in np.argsort(counts)[::-1][:2]:
            if counts[r] == 0 or widths[r] < MERGE_R:
                continue
            between = black & grown & (ndimage.distance_transform_edt(labels != r) <= 8)
            trial = black & ~between
            joined, _ = ndimage.label(~trial)
            parts = np.unique(labels[(joined == joined[mine][0]) & (labels > 0)])
            if set(parts.tolist()) == {s, r}:
                black = trial
                labels[mine] = r
                break
    return black


def thin_solids(black):
    """Black bands thicker than a pupil (two outlines run together, a shading crescent
    closed up) are drawn again as one line along their middle. Thinning keeps the lines'
    connections, so no two regions join; the regions beside a band only grow."""
    from skimage.morphology import skeletonize
    depth = ndimage.distance_transform_edt(black)
    core = depth > PUPIL
    if not core.any():
        return black
    zone = black & (ndimage.distance_transform_edt(~core) <= 2 * PUPIL)
    line = ndimage.distance_transform_edt(~skeletonize(zone)) <= LINE / 2
    return (black & ~zone) | (line & zone)


def clean(black):
    """Solid lines of at least 5 px; hairline gaps closed; regions too narrow to hit on
    screen (no disc of SLIVER_R fits) join a neighbour or become black, and regions too
    small to colour become black."""
    thin = black & ~ndimage.binary_opening(black, structure=_DISK5)
    black = black | ndimage.binary_dilation(thin, iterations=1)
    black = ~_open(~black, 3.0)
    black = merge_slivers(black)
    black = ~_open(~black, 3.0)
    labels, n = ndimage.label(~black)
    sizes = ndimage.sum_labels(np.ones_like(labels), labels, index=np.arange(n + 1))
    depth = ndimage.distance_transform_edt(~black)
    widths = ndimage.maximum(depth, labels, index=np.arange(n + 1))
    small = (sizes < MIN_REGION) | (widths < SLIVER_R)
    small[0] = False
    black = black | small[labels]
    labels, n = ndimage.label(~black)
    return black, n


# A region without an 18 px wide spot is a band between two lines that run together (an
# outline drawn twice): it joins its neighbour.
MERGE_R = 6.5
# A region without a 13 px wide spot is under 8 px wide at the program's 797x597 fit.
SLIVER_R = 6.5


def screen_regions(grey):
    """Open regions of a saved page fitted to 797x598 as the program shows it: (areas,
    widths) with width the diameter of the largest disc inside each region."""
    small = np.asarray(Image.fromarray(grey).resize((797, 598), Image.BILINEAR))
    open_ = small >= 134
    open_[0, :] = open_[-1, :] = open_[:, 0] = open_[:, -1] = False
    labels, n = ndimage.label(open_)
    areas = ndimage.sum_labels(np.ones_like(labels), labels, index=np.arange(1, n + 1))
    depth = ndimage.distance_transform_edt(open_)
    widths = 2 * ndimage.maximum(depth, labels, index=np.arange(1, n + 1))
    solid = ndimage.distance_transform_edt(~open_)[1:-1, 1:-1].max()
    return areas, widths, solid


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


def make_page(layout, seed):
    """layout: {"subject": src, "h": height as a share of the page, "x": centre,
    "y": centre (default: standing on the ground when there is one), "flip": mirror,
    "scene": "ground+sun+cloud*2", "stem": a stem this long under the subject, "drop": ids
    of clip-art parts to leave out}. Returns (black, regions, points): points (x, y) lie
    inside the subject's closed shapes, each where the finished page is paper."""
    page = Page(seed)
    scene = layout.get("scene", "")
    height = layout.get("h", 0.66) * PAGE_H
    black, shapes = render_subject(layout["subject"], height, layout.get("w", 1080),
                                   tuple(layout.get("drop", ())))
    h, w = black.shape
    grounded = any(p.split("*")[0] in ("ground", "hill", "water") for p in scene.split("+"))
    stem = layout.get("stem", 0)
    cx = layout.get("x", PAGE_W / 2)
    cy = layout.get("y", GROUND_Y + 12 - stem - h / 2 if grounded else PAGE_H / 2)
    points = page.place(black, cx, cy, layout.get("flip", False), shapes)
    if stem:
        points += draw_stem(page, cx, cy + h / 2 - 30, GROUND_Y + 10)
    scenery(page, scene)
    black, _ = clean(page.black)
    black, _ = clean(open_solids(black))
    # thinning leaves the regions beside a band larger; pockets it leaves are filled again
    black, regions = clean(thin_solids(black))
    # a shape the cleaning filled (an eye's white round a pupil) is no longer one to colour
    paper = ndimage.distance_transform_edt(~black)
    shapes = [[(x, y) for x, y in g if paper[y, x] >= POINT_CLEAR] for g in points]
    return black, regions, sorted(sorted(g) for g in shapes if g)


# A recorded point keeps this far from every line, so it lies in its shape at any fit.
POINT_CLEAR = 4.5


def leaks(grey, shapes, size=(797, 598)):
    """What fills wrongly at the given fit, the page as the program shows it: points whose
    shape fills with the background (a region reaching the frame) or with another shape."""
    small = np.asarray(Image.fromarray(grey).resize(size, Image.BILINEAR))
    open_ = small >= 134
    open_[0, :] = open_[-1, :] = open_[:, 0] = open_[:, -1] = False
    labels, _ = ndimage.label(open_)
    frame = set(np.unique(np.concatenate([labels[1], labels[-2], labels[:, 1], labels[:, -2]])).tolist())
    frame.discard(0)
    owner = {}
    out = []
    for n, g in enumerate(shapes):
        for x, y in g:
            r = labels[int(y * size[1] / PAGE_H), int(x * size[0] / PAGE_W)]
            if r == 0 or r in frame or owner.get(r, n) != n:
                out.append((x, y))
            owner.setdefault(r, n)
    return out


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

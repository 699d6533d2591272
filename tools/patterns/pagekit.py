"""Drawing and region helpers shared by the page generator and its checker.

Pages are drawn at twice the final size with thick round-jointed lines, box-filtered
down and thresholded; the saved page then gets anti-aliased grey edges (smooth_edges) that
keep every pixel on its own side of the program's line/paper threshold.
"""
import math

import numpy as np
from PIL import Image, ImageDraw

W, H = 1200, 900
SS = 2              # supersampling factor
LINE = 7            # line width in final pixels
FRAME = 8           # width of the closed outer frame
MIN_REGION = 250    # smaller white regions are painted black
SLIVER = 2.25       # white narrower than a disc of this radius is painted black


# ---------------------------------------------------------------- regions

def label_regions(white):
    """4-connected labelling of the True pixels of a 2-D bool array.

    Works on horizontal runs with a union-find, which keeps the Python loop
    down to a few tens of thousands of runs for a whole page.
    Returns (runs, roots, areas): runs is a list of (y, x0, x1, label) with x1
    exclusive, roots maps each label to its region id, areas maps region id to
    its pixel count.
    """
    h, w = white.shape
    padded = np.zeros((h, w + 2), np.int8)
    padded[:, 1:-1] = white
    edges = np.diff(padded, axis=1)
    parent = []

    def find(i):
        root = i
        while parent[root] != root:
            root = parent[root]
        while parent[i] != root:
            parent[i], i = root, parent[i]
        return root

    runs = []
    prev = []
    for y in range(h):
        row = edges[y]
        starts = np.flatnonzero(row == 1).tolist()
        ends = np.flatnonzero(row == -1).tolist()
        cur = []
        j = 0
        for s, e in zip(starts, ends):
            while j < len(prev) and prev[j][1] <= s:
                j += 1
            rid = -1
            k = j
            while k < len(prev) and prev[k][0] < e:
                pid = find(prev[k][2])
                if rid < 0:
                    rid = pid
                elif pid != rid:
                    parent[pid] = rid
                k += 1
            if rid < 0:
                rid = len(parent)
                parent.append(rid)
            cur.append((s, e, rid))
            runs.append((y, s, e, rid))
        prev = cur
    roots = [find(i) for i in range(len(parent))]
    areas = {}
    for y, s, e, rid in runs:
        r = roots[rid]
        areas[r] = areas.get(r, 0) + (e - s)
    return runs, roots, areas


def fill_small_regions(white, min_area=MIN_REGION):
    """Paints white regions smaller than min_area black; returns how many."""
    runs, roots, areas = label_regions(white)
    small = {r for r, a in areas.items() if a < min_area}
    for y, s, e, rid in runs:
        if roots[rid] in small:
            white[y, s:e] = False
    return len(small)


# ---------------------------------------------------------------- morphology

def _disc(radius):
    r = int(radius)
    offs = []
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            if dx * dx + dy * dy <= radius * radius:
                offs.append((dy, dx))
    return offs


def _shifted(a, dy, dx, fill):
    out = np.full_like(a, fill)
    h, w = a.shape
    ys, yd = (slice(0, h - dy), slice(dy, h)) if dy >= 0 else (slice(-dy, h), slice(0, h + dy))
    xs, xd = (slice(0, w - dx), slice(dx, w)) if dx >= 0 else (slice(-dx, w), slice(0, w + dx))
    out[yd, xd] = a[ys, xs]
    return out


def erode(mask, radius):
    out = mask.copy()
    for dy, dx in _disc(radius):
        out &= _shifted(mask, dy, dx, True)
    return out


def dilate(mask, radius):
    out = mask.copy()
    for dy, dx in _disc(radius):
        out |= _shifted(mask, dy, dx, False)
    return out


# ---------------------------------------------------------------- geometry

def circle(cx, cy, r, n=None):
    n = n or max(24, int(2 * math.pi * r / 4))
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n))
            for i in range(n)]


def ellipse(cx, cy, rx, ry, angle=0.0, n=None):
    n = n or max(24, int(2 * math.pi * max(rx, ry) / 4))
    ca, sa = math.cos(angle), math.sin(angle)
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return pts


def polar_shape(cx, cy, radius_fn, n=360, turn=0.0):
    """Closed curve r = radius_fn(theta) around (cx, cy)."""
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        r = radius_fn(t)
        pts.append((cx + r * math.cos(t + turn), cy + r * math.sin(t + turn)))
    return pts


def blob(cx, cy, r, rng, lumps=(2, 3, 4), amount=0.12, n=240):
    terms = [(k, rng.uniform(0.4, 1.0) * amount, rng.uniform(0, 2 * math.pi)) for k in lumps]
    return polar_shape(cx, cy, lambda t: r * (1 + sum(a * math.sin(k * t + p) for k, a, p in terms)), n)


def petal(cx, cy, angle, r0, r1, width, n=60):
    """A rounded leaf shape pointing away from (cx, cy) between radii r0 and r1."""
    ca, sa = math.cos(angle), math.sin(angle)
    half = (r1 - r0) / 2
    mid = (r0 + r1) / 2
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        along = mid + half * math.cos(t)
        # fuller towards the outer end, like a daisy petal
        across = width / 2 * math.sin(t) * (0.75 + 0.25 * math.cos(t))
        pts.append((cx + along * ca - across * sa, cy + along * sa + across * ca))
    return pts


def pointed_petal(cx, cy, angle, r0, r1, width, n=60):
    """A lens that is pointed at both ends."""
    ca, sa = math.cos(angle), math.sin(angle)
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        along = r0 + (r1 - r0) * (1 - math.cos(t)) / 2
        across = width / 2 * math.sin(t) * abs(math.sin(t)) ** 0.3
        pts.append((cx + along * ca - across * sa, cy + along * sa + across * ca))
    return pts


def heart(cx, cy, size, n=200, angle=0.0):
    """Heart with its point downwards (angle 0), size ~ half width."""
    ca, sa = math.cos(angle), math.sin(angle)
    pts = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x = 16 * math.sin(t) ** 3
        y = -(13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t))
        x, y = x * size / 16, (y + 2) * size / 16
        pts.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return pts


def mirror_x(pts, cx):
    return [(2 * cx - x, y) for x, y in pts]


def catmull_rom(points, closed=True, samples=24):
    n = len(points)
    out = []
    segs = n if closed else n - 1
    for i in range(segs):
        p0 = points[(i - 1) % n] if closed or i > 0 else points[0]
        p1 = points[i]
        p2 = points[(i + 1) % n]
        p3 = points[(i + 2) % n] if closed or i + 2 < n else points[-1]
        for k in range(samples):
            t = k / samples
            t2, t3 = t * t, t * t * t
            out.append(tuple(0.5 * (2 * p1[d] + (-p0[d] + p2[d]) * t
                                    + (2 * p0[d] - 5 * p1[d] + 4 * p2[d] - p3[d]) * t2
                                    + (-p0[d] + 3 * p1[d] - 3 * p2[d] + p3[d]) * t3)
                             for d in range(2)))
    if not closed:
        out.append(points[-1])
    return out


def clip_halfplane(poly, a, b, c):
    """Clips a convex polygon to the half-plane a*x + b*y <= c."""
    out = []
    n = len(poly)
    for i in range(n):
        p, q = poly[i], poly[(i + 1) % n]
        fp = a * p[0] + b * p[1] - c
        fq = a * q[0] + b * q[1] - c
        if fp <= 0:
            out.append(p)
        if (fp < 0 < fq) or (fq < 0 < fp):
            t = fp / (fp - fq)
            out.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
    return out


def polygon_area(poly):
    s = 0.0
    for i in range(len(poly)):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % len(poly)]
        s += x1 * y2 - x2 * y1
    return s / 2


def centroid(poly):
    a = polygon_area(poly)
    if abs(a) < 1e-9:
        return (sum(p[0] for p in poly) / len(poly), sum(p[1] for p in poly) / len(poly))
    cx = cy = 0.0
    for i in range(len(poly)):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % len(poly)]
        f = x1 * y2 - x2 * y1
        cx += (x1 + x2) * f
        cy += (y1 + y2) * f
    return (cx / (6 * a), cy / (6 * a))


def voronoi_cells(seeds, region):
    """Voronoi cells of the seeds inside a convex region, as polygons."""
    cells = []
    for i, (px, py) in enumerate(seeds):
        poly = list(region)
        for j, (qx, qy) in enumerate(seeds):
            if i == j:
                continue
            a, b = qx - px, qy - py
            c = (qx * qx + qy * qy - px * px - py * py) / 2
            poly = clip_halfplane(poly, a, b, c)
            if not poly:
                break
        cells.append(poly)
    return cells


def point_in_polygon(x, y, poly):
    inside = False
    n = len(poly)
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            if x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                inside = not inside
    return inside


def relaxed_seeds(rng, region, count, min_dist, rounds=2):
    """Evenly spread seeds inside a convex polygon: dart throwing, then Lloyd steps."""
    xs = [p[0] for p in region]
    ys = [p[1] for p in region]
    seeds = []
    tries = 0
    while len(seeds) < count and tries < 20000:
        tries += 1
        x, y = rng.uniform(min(xs), max(xs)), rng.uniform(min(ys), max(ys))
        if not point_in_polygon(x, y, region):
            continue
        if all((x - sx) ** 2 + (y - sy) ** 2 >= min_dist ** 2 for sx, sy in seeds):
            seeds.append((x, y))
    for _ in range(rounds):
        seeds = [centroid(c) if len(c) >= 3 else s
                 for s, c in zip(seeds, voronoi_cells(seeds, region))]
    return seeds


# ---------------------------------------------------------------- page

def silhouette(black):
    """A drawing (a numpy array of bool ink) and everything it encloses."""
    from scipy import ndimage  # only the book pages need it
    padded = np.pad(~black, 1, constant_values=True)
    labels, _ = ndimage.label(padded)
    return (labels != labels[0, 0])[1:-1, 1:-1]


def stroke(draw, p, r, fill=0):
    """The polyline p (canvas pixels) stroked 2r wide with round joins and ends. Each segment
    is its own quad with a round cap at every vertex: wide polylines drawn in one call leave
    hairline gaps inside the stroke."""
    for (x1, y1), (x2, y2) in zip(p, p[1:]):
        dx, dy = x2 - x1, y2 - y1
        d = math.hypot(dx, dy)
        if d > 0:
            nx, ny = -dy / d * r, dx / d * r
            draw.polygon([(x1 + nx, y1 + ny), (x2 + nx, y2 + ny),
                          (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)], fill=fill)
    for x, y in p:
        draw.ellipse((x - r, y - r, x + r, y + r), fill=fill)


class Page:
    """A page drawn in final-pixel coordinates onto a supersampled canvas."""

    def __init__(self):
        self.img = Image.new("L", (W * SS, H * SS), 255)
        self.draw = ImageDraw.Draw(self.img)

    def _scaled(self, pts):
        return [(x * SS, y * SS) for x, y in pts]

    def _stroke(self, p, width):
        stroke(self.draw, p, width * SS / 2)

    def line(self, pts, width=LINE):
        """An open polyline with round ends."""
        self._stroke(self._scaled(pts), width)

    def outline(self, pts, width=LINE):
        """A closed outline."""
        p = self._scaled(pts)
        self._stroke(p + p[:1], width)

    def shape(self, pts, width=LINE):
        """A closed shape that hides whatever was drawn under it."""
        self.draw.polygon(self._scaled(pts), fill=255)
        self.outline(pts, width)

    def blank(self, pts):
        self.draw.polygon(self._scaled(pts), fill=255)

    def dot(self, x, y, r):
        """A solid black dot (eyes, antenna tips)."""
        self.draw.ellipse(((x - r) * SS, (y - r) * SS, (x + r) * SS, (y + r) * SS), fill=0)

    def clipped(self, inside_pts, other):
        """Keeps this page outside inside_pts and takes the other page's drawing inside it."""
        m = Image.new("L", self.img.size, 0)
        ImageDraw.Draw(m).polygon(self._scaled(inside_pts), fill=255)
        self.img = Image.composite(other.img, self.img, m)
        self.draw = ImageDraw.Draw(self.img)

    def finish(self):
        """Frame, downsample, threshold and clean; returns (bool white array, painted count)."""
        f = FRAME * SS
        self.draw.rectangle((0, 0, W * SS - 1, f - 1), fill=0)
        self.draw.rectangle((0, H * SS - f, W * SS - 1, H * SS - 1), fill=0)
        self.draw.rectangle((0, 0, f - 1, H * SS - 1), fill=0)
        self.draw.rectangle((W * SS - f, 0, W * SS - 1, H * SS - 1), fill=0)
        small = self.img.resize((W, H), Image.BOX)
        white = np.asarray(small) >= 128
        # Slivers of paper under 5 px between two lines look closed but carry the paint.
        white = white & dilate(erode(white, SLIVER), SLIVER)
        painted = fill_small_regions(white)
        return white, painted


# The program keeps a pixel as line while its grey is below 134 (channel sum under 400) and
# treats lighter ones as open paper; smoothed edges stay clear of that threshold on both sides.
EDGE_DARK_MAX = 120
EDGE_LIGHT_MIN = 150


def _box_blur(a, r, axis):
    """Mean over 2r+1 neighbours along one axis, edges padded by repetition."""
    pad = [(0, 0)] * a.ndim
    pad[axis] = (r + 1, r)
    c = np.cumsum(np.pad(a, pad, mode="edge"), axis=axis, dtype=np.float32)
    hi = np.take(c, np.arange(2 * r + 1, c.shape[axis]), axis=axis)
    lo = np.take(c, np.arange(0, c.shape[axis] - 2 * r - 1), axis=axis)
    return (hi - lo) / (2 * r + 1)


def smooth_edges(black, factor=4, radius=6):
    """Grey page with anti-aliased line edges whose line/open split is exactly `black`.

    The pixel outline is blown up, blurred and cut again so stair steps become smooth
    curves, then area-sampled back; each pixel's grey is kept on its own side of the
    program's threshold, so every bucket region stays what it was."""
    big = np.repeat(np.repeat(black, factor, axis=0), factor, axis=1).astype(np.float32)
    for axis in (0, 1, 0, 1):
        big = _box_blur(big, radius, axis)
    h, w = black.shape
    cover = (big >= 0.5).reshape(h, factor, w, factor).mean(axis=(1, 3))
    grey = np.round(255.0 * (1.0 - cover))
    grey = np.where(black, np.minimum(grey, EDGE_DARK_MAX), np.maximum(grey, EDGE_LIGHT_MIN))
    return grey.astype(np.uint8)


def to_image(white):
    return Image.fromarray(smooth_edges(~white), "L")

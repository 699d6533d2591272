"""Traces a coloured drawing into line art: every area of one colour becomes a shape closed by
a line, dark ink is thinned to one line weight (small dark blobs become pupils, big ones are
hollowed), and the point deepest inside each shape is kept as a record of that shape."""
import heapq
import os
import re
import sys
import xml.etree.ElementTree as ET

import numpy as np
from scipy import ndimage

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "patterns"))
import lineart  # noqa: E402
import pagekit  # noqa: E402

SVG_NS = "http://www.w3.org/2000/svg"
_SHAPES = {"path", "rect", "circle", "ellipse", "polygon", "polyline", "line"}
_DROP = {"text", "flowRoot", "metadata", "title", "desc", "image", "script", "style"}

INK_L = 32          # lightness (0-100) under which a colour is ink
MERGE_DE = 14       # neighbouring areas closer in colour than this are one shape
MIN_AREA = 480      # smaller areas join a neighbour (page pixels): too small to colour on screen
THIN_R = 3.0        # areas without a disc of this radius are slivers: they join a neighbour
SOLID_R = 4.5       # a small blob of ink deeper than this is an eye, not a dot of a line
HOLLOW_R = 11       # ink deeper than this is a solid area, not a line
EYE_SPAN = 46       # a solid blob no longer than this becomes a pupil dot
PUPIL_R = 7
SHAPE_R = 9         # a shape is recorded when a disc of this radius fits inside it


def _local(tag):
    return tag.rsplit("}", 1)[-1] if isinstance(tag, str) else ""


def _style(el):
    props = {}
    for part in el.get("style", "").split(";"):
        if ":" in part:
            k, v = part.split(":", 1)
            props[k.strip()] = v.strip()
    for k in ("fill", "stroke", "opacity", "fill-opacity", "stroke-opacity", "display",
              "visibility", "filter"):
        if el.get(k) is not None and k not in props:
            props[k] = el.get(k)
    return props


def _num(text, default):
    try:
        return float(re.match(r"[-+0-9.eE]+", text).group(0))
    except Exception:
        return default


_UNITS = {"px": 1.0, "pt": 96 / 72, "pc": 16.0, "mm": 96 / 25.4, "cm": 96 / 2.54, "in": 96.0}


def _length(text, default):
    m = re.match(r"\s*([-+0-9.eE]+)\s*([a-z%]*)", text or "")
    if not m:
        return default
    return float(m.group(1)) * _UNITS.get(m.group(2), 1.0)


def clipart_colour_svg(path, drop=()):
    """The drawing in its own colours without text, filters and see-through parts, in a box
    widened so nothing drawn past its edge is lost; (svg text, width / height). `drop` names
    element ids left out (a frame, a shadow, a caption drawn as shapes)."""
    ET.register_namespace("", SVG_NS)
    ET.register_namespace("xlink", "http://www.w3.org/1999/xlink")
    root = ET.parse(path).getroot()
    vb = root.get("viewBox")
    parts = [float(v) for v in re.split(r"[\s,]+", vb.strip())] if vb else []
    if len(parts) == 4 and parts[2] > 0 and parts[3] > 0:
        x0, y0, w, h = parts
    else:
        x0, y0 = 0.0, 0.0
        w, h = _length(root.get("width"), 100.0), _length(root.get("height"), 100.0)
    m = 0.15
    root.set("viewBox", "%g %g %g %g" % (x0 - m * w, y0 - m * h, w * (1 + 2 * m), h * (1 + 2 * m)))
    root.set("width", "%g" % (w * (1 + 2 * m)))
    root.set("height", "%g" % (h * (1 + 2 * m)))
    root.set("preserveAspectRatio", "xMidYMid meet")

    def walk(el, opacity):
        for child in list(el):
            name = _local(child.tag)
            if name in _DROP or child.get("id") in drop:
                el.remove(child)
                continue
            if name in ("clipPath", "mask", "pattern", "filter", "linearGradient",
                        "radialGradient", "defs", "symbol"):
                continue
            st = _style(child)
            op = opacity * _num(st.get("opacity", "1"), 1.0)
            if st.get("display") == "none" or st.get("visibility") == "hidden" or op < 0.6:
                el.remove(child)
                continue
            child.attrib.pop("filter", None)
            if "filter" in st:
                child.set("style", re.sub(r"filter:[^;]*;?", "", child.get("style", "")))
            if name in _SHAPES:
                # see-through fills and strokes are shading or highlights
                if _num(st.get("fill-opacity", "1"), 1.0) * op < 0.6:
                    child.set("style", child.get("style", "") + ";fill:none")
                if _num(st.get("stroke-opacity", "1"), 1.0) * op < 0.6:
                    child.set("style", child.get("style", "") + ";stroke:none")
            else:
                walk(child, op)

    walk(root, 1.0)
    return ET.tostring(root, encoding="unicode"), w / h


def _lab(rgb):
    from skimage.color import rgb2lab
    return rgb2lab(rgb.astype(np.float64) / 255.0)


def _first_labels(lab, paint):
    """Connected areas of nearly one colour: lightness in steps of 5, a and b in steps of 8."""
    q = (np.floor(lab[..., 0] / 5).astype(np.int64) * 10000
         + np.floor((lab[..., 1] + 128) / 8).astype(np.int64) * 100
         + np.floor((lab[..., 2] + 128) / 8).astype(np.int64))
    labels = np.zeros(paint.shape, np.int64)
    n = 0
    for code in np.unique(q[paint]):
        part, k = ndimage.label(paint & (q == code))
        labels[part > 0] = part[part > 0] + n
        n += k
    return labels, n


def _pairs(labels):
    """Label pairs of 4-neighbours that differ, with how many pixel edges they share."""
    a = np.concatenate([labels[:, :-1].ravel(), labels[:-1, :].ravel()])
    b = np.concatenate([labels[:, 1:].ravel(), labels[1:, :].ravel()])
    keep = a != b
    a, b = np.minimum(a[keep], b[keep]), np.maximum(a[keep], b[keep])
    key = a * (labels.max() + 1) + b
    uniq, counts = np.unique(key, return_counts=True)
    return uniq // (labels.max() + 1), uniq % (labels.max() + 1), counts


class _Regions:
    """Union-find over areas, each with its pixel count and mean colour."""

    def __init__(self, labels, n, lab):
        self.parent = list(range(n + 1))
        flat = labels.ravel()
        self.area = np.bincount(flat, minlength=n + 1).astype(np.float64)
        self.sum = np.stack([np.bincount(flat, weights=lab[..., c].ravel(), minlength=n + 1)
                             for c in range(3)], axis=1)

    def find(self, i):
        while self.parent[i] != i:
            self.parent[i] = self.parent[self.parent[i]]
            i = self.parent[i]
        return i

    def mean(self, i):
        return self.sum[i] / max(self.area[i], 1.0)

    def distance(self, i, j):
        return float(np.linalg.norm(self.mean(i) - self.mean(j)))

    def union(self, i, j):
        # the larger keeps its number, so results do not depend on visiting order
        if (self.area[i], -i) < (self.area[j], -j):
            i, j = j, i
        self.parent[j] = i
        self.area[i] += self.area[j]
        self.sum[i] += self.sum[j]
        return i


def _merge_similar(labels, n, lab, paint):
    regions = _Regions(labels, n, lab)
    a, b, _ = _pairs(np.where(paint, labels, 0))
    heap = []
    for i, j in zip(a.tolist(), b.tolist()):
        if i and j:
            heapq.heappush(heap, (regions.distance(i, j), i, j))
    while heap:
        d, i, j = heapq.heappop(heap)
        ri, rj = regions.find(i), regions.find(j)
        if ri == rj:
            continue
        now = regions.distance(ri, rj)
        if now > d + 1e-9:
            heapq.heappush(heap, (now, ri, rj))
            continue
        if now > MERGE_DE:
            break
        regions.union(ri, rj)
    roots = np.array([regions.find(i) for i in range(n + 1)])
    return roots[labels]


def _absorb_small(labels, ink):
    """Areas too small or too narrow to colour join the neighbour they share most border
    with; one that lies mostly along ink becomes ink (the soft rim of a dark line)."""
    for _ in range(6):
        ids = np.unique(labels[labels > 0])
        if ids.size == 0:
            break
        area = ndimage.sum_labels(np.ones_like(labels), labels, index=ids)
        inside = ndimage.distance_transform_edt(_interiors(labels))
        width = ndimage.maximum(inside, labels, index=ids)
        small = ids[(area < MIN_AREA) | (width < THIN_R)]
        if small.size == 0:
            break
        marked = np.where(ink, -1, labels)
        a, b, counts = _pairs(marked + 1)
        a, b = a - 1, b - 1
        best = {}
        for i, j, c in zip(a.tolist(), b.tolist(), counts.tolist()):
            for s, t in ((i, j), (j, i)):
                if s > 0 and t != 0 and (s not in best or (c, -t) > best[s]):
                    best[s] = (c, -t)
        changed = False
        lut = np.arange(labels.max() + 1)
        to_ink = []
        for s in small.tolist():
            if s not in best:
                continue
            t = -best[s][1]
            if t == -1:
                to_ink.append(s)
            else:
                lut[s] = t
            changed = True
        if not changed:
            break
        if to_ink:
            ink = ink | np.isin(labels, to_ink)
            labels = np.where(ink, 0, labels)
        labels = np.where(labels > 0, lut[labels], 0)
    return labels, ink


def _interiors(labels):
    """Pixels whose 4 neighbours carry the same label (the inside of each area)."""
    same = labels > 0
    same[:, 1:] &= labels[:, 1:] == labels[:, :-1]
    same[:, :-1] &= labels[:, :-1] == labels[:, 1:]
    same[1:, :] &= labels[1:, :] == labels[:-1, :]
    same[:-1, :] &= labels[:-1, :] == labels[1:, :]
    return same


def _boundaries(labels):
    """One-pixel lines between areas of different labels (the outside is label 0)."""
    edge = np.zeros(labels.shape, bool)
    edge[:, :-1] |= labels[:, :-1] != labels[:, 1:]
    edge[:-1, :] |= labels[:-1, :] != labels[1:, :]
    return edge


def _redraw(ink, line_px):
    """Ink at one line weight: a small blob of ink on its own becomes a pupil dot, a solid
    area wider than HOLLOW_R keeps only its outline, and the rest (lines of any weight) is
    thinned to its middle and drawn again line_px wide."""
    from skimage.morphology import skeletonize
    h, w = ink.shape
    yy, xx = np.ogrid[:h, :w]
    out = ink.copy()
    pupils = np.zeros_like(ink)
    depth = ndimage.distance_transform_edt(ink)
    parts, _ = ndimage.label(ink, structure=np.ones((3, 3), bool))
    for i, (ys, xs) in enumerate(ndimage.find_objects(parts), 1):
        if max(ys.stop - ys.start, xs.stop - xs.start) > EYE_SPAN:
            continue
        mine = parts[ys, xs] == i
        if depth[ys, xs][mine].max() > SOLID_R:
            cy, cx = np.nonzero(mine)
            out[ys, xs] &= ~mine
            pupils |= (yy - cy.mean() - ys.start) ** 2 + (xx - cx.mean() - xs.start) ** 2 <= PUPIL_R ** 2
    core = depth > HOLLOW_R
    if core.any():
        area = (ndimage.distance_transform_edt(~core) <= HOLLOW_R) & ink
        out &= ~(area & (depth > line_px))
    skel = skeletonize(out)
    return (ndimage.distance_transform_edt(~skel) <= line_px / 2.0) | pupils


def shapes_of(black, known=()):
    """(y, x) deepest inside each closed white area of line art that holds none of the known
    points and fits a disc of SHAPE_R; areas reaching the edge are outside the drawing."""
    white = ~black
    labels, n = ndimage.label(white)
    edge = np.unique(np.concatenate([labels[0], labels[-1], labels[:, 0], labels[:, -1]]))
    taken = {int(labels[y, x]) for y, x in known}
    depth = ndimage.distance_transform_edt(white)
    # the deepest pixel of each area, the first in reading order among equals
    best = ndimage.maximum_position(depth, labels, index=np.arange(1, n + 1))
    out = []
    for i, (y, x) in enumerate(best, 1):
        if i in edge or i in taken or depth[y, x] < SHAPE_R:
            continue
        out.append((int(y), int(x)))
    return out


def group(points, black):
    """The points as the line art draws them: one list per closed white area, holding the
    points that fall in it (shapes the drawing joins into one); points on a line go."""
    labels, _ = ndimage.label(~black)
    areas = {}
    for y, x in points:
        if labels[y, x]:
            areas.setdefault(int(labels[y, x]), []).append((y, x))
    return sorted(sorted(g) for g in areas.values())


def trace(rgba, line_px=5.0):
    """(black, shapes): line art of an RGBA drawing and, for each of its shapes big enough to
    colour, the (y, x) pixel deepest inside it: each area of one colour, and each area the
    redrawn ink closes (a hollowed solid part)."""
    alpha = rgba[..., 3] >= 128
    rgb = rgba[..., :3].astype(np.float64)
    a = rgba[..., 3:4].astype(np.float64) / 255.0
    rgb = rgb * a + 255.0 * (1 - a)
    lab = _lab(rgb)
    ink = alpha & (lab[..., 0] < INK_L)
    paint = alpha & ~ink
    labels, n = _first_labels(lab, paint)
    labels = _merge_similar(labels, n, lab, paint)
    labels, ink = _absorb_small(labels, ink)
    black = _redraw(ink | _boundaries(np.where(alpha, labels, 0)), line_px)
    white = ~black
    depth = ndimage.distance_transform_edt(white)
    ids = np.unique(labels[labels > 0])
    inside = np.where(white, labels, 0)
    shapes = []
    for i, (y, x) in zip(ids.tolist(), ndimage.maximum_position(depth, inside, index=ids)):
        if inside[y, x] == i and depth[y, x] >= SHAPE_R:
            shapes.append((int(y), int(x)))
    return black, shapes + shapes_of(black, shapes)


def drop_floating(black, shapes):
    """The drawing less the small parts that float free of it (motion lines, a stray puff):
    a piece of ink outside the main piece's outline and much smaller than it goes, with the
    shapes it held."""
    parts, n = ndimage.label(black, structure=np.ones((3, 3), bool))
    if n < 2:
        return black, shapes
    sizes = np.bincount(parts.ravel())
    sizes[0] = 0
    main = parts == int(np.argmax(sizes))
    body = pagekit.silhouette(main)
    inside = np.bincount(parts[body].ravel(), minlength=n + 1)
    stray = [i for i in range(1, n + 1)
             if inside[i] == 0 and sizes[i] < FLOAT_SHARE * sizes.max()]
    if not stray:
        return black, shapes
    black = black & ~np.isin(parts, stray)
    keep = pagekit.silhouette(black)
    return black, [(y, x) for y, x in shapes if keep[y, x]]


FLOAT_SHARE = 0.15


def render_clipart(path, size, line_px=5.0, drop=()):
    """(black, shapes) of a clip-art drawing traced to fit a size x size box, without parts
    floating free of it."""
    svg, aspect = clipart_colour_svg(path, drop)
    if aspect >= 1:
        w, h = size, max(1, round(size / aspect))
    else:
        w, h = max(1, round(size * aspect)), size
    rgba = np.array(lineart.render_svg(svg, w, h, background=None).convert("RGBA"))
    return drop_floating(*trace(rgba, line_px))

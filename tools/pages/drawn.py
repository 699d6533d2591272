"""Subjects drawn in code, for themes the emoji sets cover too thinly: angels (a figure from
an emoji set given wings and a halo) and butterflies."""
import os
import sys

import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "patterns"))
import pagekit  # noqa: E402

SS = 2


class Canvas:
    """White canvas in final pixels, drawn at twice the size: shapes are white with a black
    outline and hide what is under them."""

    def __init__(self, w, h, line):
        self.w, self.h, self.width = int(w), int(h), line
        self.img = Image.new("L", (self.w * SS, self.h * SS), 255)
        self.d = ImageDraw.Draw(self.img)

    def _stroke(self, pts, closed):
        p = [(x * SS, y * SS) for x, y in pts]
        if closed:
            p = p + p[:1]
        pagekit.stroke(self.d, p, self.width * SS / 2)

    def shape(self, pts):
        self.d.polygon([(x * SS, y * SS) for x, y in pts], fill=255)
        self._stroke(pts, True)

    def line(self, pts):
        self._stroke(pts, False)

    def dot(self, x, y, r):
        self.d.ellipse(((x - r) * SS, (y - r) * SS, (x + r) * SS, (y + r) * SS), fill=0)

    def paste(self, black, x0, y0):
        """A rendered drawing (bool ink) over what is there, hiding it inside its outline."""
        sil = pagekit.silhouette(black)
        grey = np.asarray(self.img.resize((self.w, self.h), Image.BOX)).copy()
        h, w = black.shape
        view = grey[y0:y0 + h, x0:x0 + w]
        h, w = view.shape
        sil, black = sil[:h, :w], black[:h, :w]
        view[sil] = 255
        view[black] = 0
        self.img = Image.fromarray(grey).resize((self.w * SS, self.h * SS), Image.NEAREST)
        self.d = ImageDraw.Draw(self.img)

    def grey(self):
        return np.asarray(self.img.resize((self.w, self.h), Image.BOX))


def _smooth(points, samples=16):
    return pagekit.catmull_rom(points, closed=True, samples=samples)


# Angels: (figure, wing root as a share of the figure's height from its top, wing size as a
# share of the figure's height, halo width as a share of the figure's height)
ANGELS = {
    "child": ("emoji:child", 0.5, 0.7, 0.34),
    "standing": ("emoji:person-standing", 0.3, 0.5, 0.13),
    "face": ("fluenthc:smiling-face-with-halo", 0.5, 0.75, 0.0),
    "smile": ("emoji:smiling-face-with-halo", 0.5, 0.75, 0.0),
    "girl": ("noto:girl", 0.5, 0.7, 0.32),
    "boy": ("noto:boy", 0.5, 0.7, 0.3),
}


def _wing(cx, cy, size, side):
    """A feathered wing from its root at (cx, cy), reaching out to one side."""
    pts = [(0.0, 0.05), (0.25, -0.35), (0.6, -0.55), (1.0, -0.6), (0.95, -0.35),
           (0.85, -0.15), (0.9, 0.0), (0.7, 0.1), (0.72, 0.25), (0.5, 0.3), (0.45, 0.45),
           (0.25, 0.4), (0.05, 0.3)]
    return _smooth([(cx + side * x * size, cy + y * size) for x, y in pts], 12)


def angel(kind, size, line, render):
    src, root, wing, halo = ANGELS[kind]
    fig_h = size * (0.82 if halo else 0.9)
    fig = render(src, int(fig_h * 1.1)) < 170
    ys, xs = np.nonzero(fig)
    fig = fig[ys.min():ys.max() + 1, xs.min():xs.max() + 1]
    scale = fig_h / fig.shape[0]
    if abs(scale - 1) > 0.03:
        fig = render(src, int(fig_h * 1.1 * scale)) < 170
        ys, xs = np.nonzero(fig)
        fig = fig[ys.min():ys.max() + 1, xs.min():xs.max() + 1]
    fh, fw = fig.shape
    ws = wing * fh
    W = int(max(fw, 2 * ws * 1.05 + 0.5 * fw) + 40)
    H = int(fh / 0.82 + 20) if halo else int(fh + 20)
    c = Canvas(W, H, line)
    x0, y0 = (W - fw) // 2, H - fh - 5
    cx, cy = W / 2, y0 + root * fh
    for side in (-1, 1):
        c.shape(_wing(cx + side * (0.25 * fw - 0.1 * ws), cy, ws, side))
    if halo:
        top = fig[:max(2, fh // 12)]
        hx = x0 + np.nonzero(top)[1].mean()
        rx = halo * fh
        hy = y0 - 0.02 * fh
        outer = pagekit.ellipse(hx, hy, rx, rx * 0.3)
        c.shape(outer)
        c.shape(pagekit.ellipse(hx, hy, rx - 34, rx * 0.15))
    c.paste(fig, x0, y0)
    return c.grey()


# Butterflies: upper and lower wing outlines (right side, unit size, root at 0, 0), and
# what is drawn inside them.
BUTTERFLIES = {
    "round": ([(0.02, -0.02), (0.2, -0.42), (0.55, -0.62), (0.85, -0.55), (0.9, -0.3), (0.6, -0.05)],
              [(0.02, 0.02), (0.55, 0.05), (0.75, 0.3), (0.6, 0.55), (0.3, 0.6), (0.08, 0.35)],
              "spots"),
    "pointed": ([(0.02, -0.02), (0.3, -0.5), (0.95, -0.72), (0.8, -0.35), (0.55, -0.05)],
                [(0.02, 0.02), (0.5, 0.05), (0.62, 0.3), (0.42, 0.62), (0.25, 0.8), (0.1, 0.45)],
                "bands"),
    "heart": ([(0.02, -0.05), (0.15, -0.55), (0.5, -0.7), (0.78, -0.5), (0.7, -0.2), (0.45, -0.02)],
              [(0.02, 0.02), (0.45, 0.02), (0.7, 0.22), (0.65, 0.5), (0.35, 0.55), (0.1, 0.3)],
              "hearts"),
    "wide": ([(0.02, -0.03), (0.35, -0.35), (0.8, -0.5), (1.0, -0.35), (0.85, -0.08)],
             [(0.02, 0.02), (0.7, 0.05), (0.85, 0.25), (0.55, 0.4), (0.3, 0.45), (0.1, 0.25)],
             "inner"),
    "tails": ([(0.02, -0.03), (0.25, -0.5), (0.7, -0.7), (0.85, -0.45), (0.6, -0.05)],
              [(0.02, 0.02), (0.45, 0.05), (0.5, 0.3), (0.35, 0.45), (0.3, 0.8), (0.22, 0.5), (0.08, 0.4)],
              "spots"),
    "scallop": ([(0.02, -0.03), (0.2, -0.45), (0.45, -0.65), (0.62, -0.5), (0.8, -0.55), (0.82, -0.3),
                 (0.65, -0.05)],
                [(0.02, 0.02), (0.55, 0.08), (0.62, 0.28), (0.48, 0.35), (0.45, 0.55), (0.25, 0.5),
                 (0.08, 0.35)],
                "inner"),
}


def _centroid(pts):
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return sum(xs) / len(xs), sum(ys) / len(ys)


def _scaled(pts, k, about):
    ax, ay = about
    return [(ax + (x - ax) * k, ay + (y - ay) * k) for x, y in pts]


def butterfly(kind, size, line):
    upper, lower, deco = BUTTERFLIES[kind]
    s = size * 0.95
    top = min(min(y for _, y in upper), -0.75) - 0.08
    bottom = max(y for _, y in lower) + 0.08
    right = max(x for x, _ in upper + lower) + 0.08
    W, H = int(2 * right * s), int((bottom - top) * s)
    c = Canvas(W, H, line)
    cx, cy = W / 2, -top * s
    for side in (-1, 1):
        for part in (lower, upper):
            pts = _smooth([(cx + side * x * s, cy + y * s) for x, y in part], 14)
            c.shape(pts)
            mid = _centroid(pts)
            if deco == "inner" or (deco == "bands" and part is upper):
                c.shape(_scaled(pts, 0.58, mid))
            elif deco == "spots":
                r = 0.09 * s if part is upper else 0.07 * s
                c.shape(pagekit.circle(mid[0] + side * 0.06 * s, mid[1], r))
            elif deco == "hearts":
                c.shape(pagekit.heart(mid[0], mid[1], 0.1 * s, n=120))
            elif deco == "bands":
                c.shape(pagekit.circle(mid[0], mid[1] + 0.05 * s, 0.08 * s))
    body = pagekit.ellipse(cx, cy + 0.08 * s, 0.055 * s, 0.38 * s)
    c.shape(body)
    head = pagekit.circle(cx, cy - 0.34 * s, 0.075 * s)
    c.shape(head)
    for side in (-1, 1):
        ant = [(cx + side * (0.02 + 0.2 * t) * s, cy - s * (0.4 + 0.3 * t - 0.08 * t * t))
               for t in np.linspace(0, 1, 20)]
        c.line(ant)
        c.dot(ant[-1][0], ant[-1][1], line * 1.4)
    c.dot(cx - 0.03 * s, cy - 0.35 * s, line * 0.9)
    c.dot(cx + 0.03 * s, cy - 0.35 * s, line * 0.9)
    return c.grey()


def _bat_wing(x, y, s, side, up=1.0):
    """A dragon's wing from its root (x, y): three fingers ending in points, the skin between
    them scalloped; side -1 reaches left, up stretches it upwards."""
    pts = [(0.0, 0.0), (0.15, -0.55 * up), (0.45, -0.95 * up), (0.62, -0.9 * up),
           (0.55, -0.55 * up), (0.9, -0.62 * up), (0.78, -0.3 * up), (1.05, -0.25 * up),
           (0.7, 0.05), (0.45, -0.1 * up), (0.35, 0.15), (0.12, 0.1)]
    return _smooth([(x + side * px * s, y + py * s) for px, py in pts], 10)


def _spike(x, y, angle, length, width):
    """A rounded spike standing on (x, y), pointing along angle."""
    ca, sa = np.cos(angle), np.sin(angle)
    nx, ny = -sa, ca
    return [(x + nx * width / 2, y + ny * width / 2), (x + ca * length, y + sa * length),
            (x - nx * width / 2, y - ny * width / 2)]


def _dragon_head(c, s, hx, hy, horns):
    """A side-on dragon's head looking left, centred on (hx, hy) in units of s: horns at
    the given angles, a snout with a nostril and a smile, an eye with its pupil."""
    for ang in horns:
        c.shape([(x * s, y * s) for x, y in _spike(hx + 0.01, hy - 0.1, ang, 0.17, 0.08)])
    c.shape(pagekit.circle(hx * s, hy * s, 0.14 * s))
    c.shape(pagekit.ellipse((hx - 0.14) * s, (hy + 0.06) * s, 0.13 * s, 0.09 * s, angle=0.15))
    c.dot((hx - 0.22) * s, (hy + 0.03) * s, 0.012 * s)
    c.line([((hx - 0.23) * s, (hy + 0.12) * s), ((hx - 0.15) * s, (hy + 0.14) * s),
            ((hx - 0.08) * s, (hy + 0.11) * s)])
    c.shape(pagekit.circle((hx + 0.01) * s, (hy - 0.04) * s, 0.05 * s))
    c.dot((hx - 0.005) * s, (hy - 0.035) * s, 0.016 * s)


def dragon_sitting(size, line):
    """A friendly dragon sitting side on, looking left: wings, spikes, a striped belly and a
    tail ending in a spade."""
    s = size / 1.0
    W, H = int(1.45 * s), int(1.02 * s)
    c = Canvas(W, H, line)
    u = lambda pts: [(x * s, y * s) for x, y in pts]
    # tail behind everything, curling up at the end
    tail = [(0.62, 0.78), (0.95, 0.9), (1.2, 0.86), (1.32, 0.7), (1.3, 0.58), (1.26, 0.6),
            (1.24, 0.72), (1.14, 0.8), (0.95, 0.8), (0.7, 0.66)]
    c.shape(_smooth(u(tail), 12))
    c.shape(_smooth(u([(1.28, 0.6), (1.2, 0.5), (1.28, 0.36), (1.38, 0.48), (1.34, 0.6)]), 10))
    # far wing, back leg
    c.shape(_bat_wing(0.78 * s, 0.42 * s, 0.42 * s, 1, 1.0))
    c.shape(pagekit.ellipse(0.78 * s, 0.86 * s, 0.16 * s, 0.12 * s))
    # spikes along the back, then the body over their roots
    bx, by, brx, bry, turn = 0.66, 0.68, 0.25, 0.28, -0.25
    for t in np.linspace(-2.0, -0.3, 5):
        # a point on the body's rim and the way out from it
        ex, ey = brx * np.cos(t), bry * np.sin(t)
        x = bx + ex * np.cos(turn) - ey * np.sin(turn)
        y = by + ex * np.sin(turn) + ey * np.cos(turn)
        c.shape(u(_spike(x, y, np.arctan2(y - by, x - bx), 0.1, 0.09)))
    body = pagekit.ellipse(bx * s, by * s, brx * s, bry * s, angle=turn)
    c.shape(body)
    belly = pagekit.ellipse(0.53 * s, 0.72 * s, 0.12 * s, 0.22 * s, angle=-0.15)
    c.shape(belly)
    for k in (-0.1, 0.0, 0.1):
        y = (0.72 + k) * s
        half = 0.12 * s * np.sqrt(max(0.0, 1 - (k / 0.22) ** 2)) * 0.85
        c.line([(0.53 * s - half, y + 0.01 * s), (0.53 * s + half, y - 0.01 * s)])
    # feet and the near wing
    c.shape(pagekit.ellipse(0.5 * s, 0.95 * s, 0.1 * s, 0.05 * s))
    c.shape(pagekit.ellipse(0.86 * s, 0.95 * s, 0.12 * s, 0.05 * s))
    c.shape(_bat_wing(0.7 * s, 0.5 * s, 0.4 * s, 1, 0.95))
    c.shape(pagekit.ellipse(0.44 * s, 0.68 * s, 0.05 * s, 0.1 * s, angle=0.6))
    # neck and head
    c.shape(_smooth(u([(0.42, 0.55), (0.38, 0.4), (0.42, 0.32), (0.52, 0.3), (0.56, 0.5)]), 10))
    _dragon_head(c, s, 0.35, 0.28, (-2.0, -2.5))
    return c.grey()


def dragon_flying(size, line):
    """A dragon flying to the left over the land: wings up, legs tucked, tail waving."""
    s = size
    W, H = int(1.6 * s), int(1.0 * s)
    c = Canvas(W, H, line)
    u = lambda pts: [(x * s, y * s) for x, y in pts]
    tail = [(0.95, 0.62), (1.2, 0.72), (1.4, 0.66), (1.5, 0.52), (1.47, 0.5), (1.38, 0.6),
            (1.2, 0.64), (0.98, 0.52)]
    c.shape(_smooth(u(tail), 12))
    c.shape(_smooth(u([(1.47, 0.53), (1.45, 0.4), (1.55, 0.34), (1.58, 0.46), (1.52, 0.55)]), 10))
    c.shape(_bat_wing(0.9 * s, 0.5 * s, 0.45 * s, 1, 0.85))
    for x in (0.62, 0.95):
        c.shape(pagekit.ellipse(x * s, 0.74 * s, 0.07 * s, 0.1 * s, angle=0.5))
    bx, by, brx, bry, turn = 0.8, 0.58, 0.3, 0.17, -0.1
    for t in np.linspace(-2.4, -0.5, 6):
        ex, ey = brx * np.cos(t), bry * np.sin(t)
        x = bx + ex * np.cos(turn) - ey * np.sin(turn)
        y = by + ex * np.sin(turn) + ey * np.cos(turn)
        c.shape(u(_spike(x, y, np.arctan2((y - by) / bry, (x - bx) / brx), 0.08, 0.08)))
    c.shape(pagekit.ellipse(bx * s, by * s, brx * s, bry * s, angle=turn))
    c.shape(_bat_wing(0.66 * s, 0.5 * s, 0.5 * s, 1, 0.9))
    c.shape(_smooth(u([(0.55, 0.55), (0.38, 0.42), (0.33, 0.32), (0.42, 0.28), (0.6, 0.46)]), 10))
    _dragon_head(c, s, 0.31, 0.26, (-1.2, -0.8))
    return c.grey()


def _front_head(c, s, cx, hy):
    """A dragon's head facing the child, centred on (cx, hy): horns, big eyes with a pupil
    each, a snout with nostrils and a smile."""
    for side in (-1, 1):
        c.shape(_spike(cx + side * 0.12 * s, (hy - 0.18) * s, -np.pi / 2 + side * 0.5,
                       0.13 * s, 0.07 * s))
    c.shape(pagekit.ellipse(cx, hy * s, 0.24 * s, 0.21 * s))
    for side in (-1, 1):
        c.shape(pagekit.circle(cx + side * 0.1 * s, (hy - 0.05) * s, 0.075 * s))
        c.shape(pagekit.circle(cx + side * 0.085 * s, (hy - 0.035) * s, 0.038 * s))
        c.dot(cx + side * 0.08 * s, (hy - 0.03) * s, 0.014 * s)
    c.shape(pagekit.ellipse(cx, (hy + 0.1) * s, 0.12 * s, 0.07 * s))
    for side in (-1, 1):
        c.dot(cx + side * 0.04 * s, (hy + 0.08) * s, 0.012 * s)
    c.line([(cx - 0.05 * s, (hy + 0.13) * s), (cx, (hy + 0.145) * s), (cx + 0.05 * s, (hy + 0.13) * s)])


def _striped_belly(c, s, cx, cy, rx, ry):
    """A belly of plates: an oval crossed by three lines."""
    c.shape(pagekit.ellipse(cx, cy * s, rx * s, ry * s))
    for k in (-0.45, 0.0, 0.45):
        half = rx * s * np.sqrt(1 - k * k) * 0.9
        c.line([(cx - half, (cy + k * ry) * s), (cx + half, (cy + k * ry) * s)])


def dragon_egg(size, line):
    """A baby dragon hatching from its egg, facing the child: horns, big eyes, little wings
    and hands on the broken shell."""
    s = size
    W, H = int(1.2 * s), int(1.02 * s)
    c = Canvas(W, H, line)
    cx = W / 2
    for side in (-1, 1):
        c.shape(_bat_wing(cx + side * 0.18 * s, 0.52 * s, 0.36 * s, side, 0.9))
    c.shape(pagekit.ellipse(cx, 0.62 * s, 0.24 * s, 0.3 * s))
    c.shape(pagekit.ellipse(cx, 0.68 * s, 0.13 * s, 0.2 * s))
    _front_head(c, s, cx, 0.3)
    # the shell: a round bottom with a zigzag rim
    rim = [(cx - 0.36 * s + i * 0.09 * s, (0.66 if i % 2 else 0.74) * s) for i in range(9)]
    bottom = [(cx + 0.36 * s * np.cos(t), 0.74 * s + 0.26 * s * np.sin(t))
              for t in np.linspace(0, np.pi, 40)]
    c.shape(rim + bottom[::-1] if rim[-1][0] > bottom[0][0] else rim + bottom)
    for side in (-1, 1):
        c.shape(pagekit.ellipse(cx + side * 0.2 * s, 0.66 * s, 0.07 * s, 0.05 * s))
    return c.grey()


def dragon_standing(size, line):
    """A dragon standing and waving at the child: wings open, a striped belly, its tail
    curling out to one side."""
    s = size
    W, H = int(1.45 * s), int(1.04 * s)
    c = Canvas(W, H, line)
    cx = 0.62 * s
    u = lambda pts: [(cx + x * s, y * s) for x, y in pts]
    tail = [(0.1, 0.8), (0.35, 0.94), (0.6, 0.88), (0.7, 0.7), (0.66, 0.68), (0.56, 0.82),
            (0.35, 0.86), (0.12, 0.7)]
    c.shape(_smooth(u(tail), 12))
    c.shape(_smooth(u([(0.68, 0.71), (0.6, 0.6), (0.7, 0.48), (0.78, 0.6), (0.72, 0.72)]), 10))
    for side in (-1, 1):
        c.shape(_bat_wing(cx + side * 0.16 * s, 0.55 * s, 0.4 * s, side, 0.9))
    c.shape(pagekit.ellipse(cx, 0.68 * s, 0.23 * s, 0.28 * s))
    _striped_belly(c, s, cx, 0.72, 0.13, 0.2)
    for side in (-1, 1):
        c.shape(pagekit.ellipse(cx + side * 0.12 * s, 0.97 * s, 0.1 * s, 0.05 * s))
    c.shape(pagekit.ellipse(cx - 0.2 * s, 0.66 * s, 0.05 * s, 0.11 * s, angle=0.4))
    c.shape(pagekit.ellipse(cx + 0.26 * s, 0.5 * s, 0.05 * s, 0.12 * s, angle=-0.7))
    _front_head(c, s, cx, 0.3)
    return c.grey()


def render(name, size, line, render_source):
    kind, _, variant = name.partition("-")
    if kind == "angel":
        return angel(variant, size, line, render_source)
    if kind == "butterfly":
        return butterfly(variant, size, line)
    if name == "dragon-sitting":
        return dragon_sitting(size, line)
    if name == "dragon-egg":
        return dragon_egg(size, line)
    if name == "dragon-flying":
        return dragon_flying(size, line)
    if name == "dragon-standing":
        return dragon_standing(size, line)
    raise ValueError("unknown drawn subject " + name)

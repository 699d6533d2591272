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
    "walker": ("openmoji:person-walking", 0.3, 0.5, 0.13),
    "face": ("fluenthc:smiling-face-with-halo", 0.5, 0.75, 0.0),
    "smile": ("emoji:smiling-face-with-halo", 0.5, 0.75, 0.0),
    "girl": ("noto:girl", 0.5, 0.7, 0.32),
    "boy": ("openmoji:boy", 0.5, 0.7, 0.3),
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


def render(name, size, line, render_source):
    kind, _, variant = name.partition("-")
    if kind == "angel":
        return angel(variant, size, line, render_source)
    if kind == "butterfly":
        return butterfly(variant, size, line)
    raise ValueError("unknown drawn subject " + name)

#!/usr/bin/python3
"""Writes the line-art pages of the four pattern books.

    /usr/bin/python3 tools/patterns/make_patterns.py OUTDIR

makes OUTDIR/Groovy, OUTDIR/Scribbles, OUTDIR/Stained Glass and OUTDIR/Symmetry,
each holding 01.png .. 10.png: 1200x900, black lines on white with smoothed edges, a closed frame,
no white region under 250 pixels. Every page comes from a fixed seed, so the output
is the same on every run.
"""
import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pagekit import (H, W, Page, blob, catmull_rom, circle, ellipse,  # noqa: E402
                     erode, heart, label_regions, mirror_x, petal, pointed_petal, polar_shape,
                     relaxed_seeds, to_image, voronoi_cells)

TAU = 2 * math.pi
CX, CY = W / 2, H / 2


# ---------------------------------------------------------------- shared motifs

def wave(y0, amp, wavelength, phase, x0=-40, x1=W + 40, step=4):
    return [(x, y0 + amp * math.sin(TAU * x / wavelength + phase)) for x in range(x0, x1 + 1, step)]


def vwave(x0, amp, wavelength, phase, step=4):
    return [(x0 + amp * math.sin(TAU * y / wavelength + phase), y) for y in range(-40, H + 41, step)]


def flower_outline(cx, cy, r, n, turn=0.0, valley=0.6):
    """Outline of a flower with n rounded petals; petal tips at radius r."""
    def rad(t):
        c = abs(math.cos(n * t / 2))
        return r * (valley + (1 - valley) * c ** 0.7)
    return polar_shape(cx, cy, rad, n=max(240, 24 * n), turn=turn)


def daisy(page, cx, cy, r, n, turn=0.0, centre=0.33, valley=0.6):
    """A flower: petal outline, lines between petals, a round middle."""
    page.shape(flower_outline(cx, cy, r, n, turn, valley))
    for i in range(n):
        a = turn + TAU * (i + 0.5) / n
        page.line([(cx + r * centre * 0.9 * math.cos(a), cy + r * centre * 0.9 * math.sin(a)),
                   (cx + r * (valley + 0.01) * math.cos(a), cy + r * (valley + 0.01) * math.sin(a))])
    page.shape(circle(cx, cy, r * centre))


def spread_points(rng, count, box, min_dist, radii=None, tries=4000):
    """Dart throwing inside box (x0, y0, x1, y1); radii gives per point sizes."""
    pts = []
    for _ in range(tries):
        if len(pts) == count:
            break
        r = rng.uniform(*radii) if radii else 0
        x, y = rng.uniform(box[0], box[2]), rng.uniform(box[1], box[3])
        if all(math.hypot(x - px, y - py) >= min_dist + (r + pr if radii else 0) for px, py, pr in pts):
            pts.append((x, y, r))
    return pts


def corner_fans(page, r1, r2=None):
    """Quarter circles in the four corners, so the corners are not one big gap."""
    for cx, cy in ((0, 0), (W, 0), (0, H), (W, H)):
        page.shape(circle(cx, cy, r1))
        if r2:
            page.outline(circle(cx, cy, r2))


# ---------------------------------------------------------------- Groovy

def groovy_braids(rng):
    p = Page()
    centres = [135, 345, 555, 765]
    for i, c in enumerate(centres):
        lam = rng.uniform(270, 330)
        ph = rng.uniform(0, TAU)
        a0 = rng.uniform(42, 52)
        up = [(x, c + a0 * (0.85 + 0.2 * math.sin(x / 300 + i)) * math.sin(TAU * x / lam + ph))
              for x in range(-40, W + 41, 4)]
        down = [(x, 2 * c - y) for x, y in up]
        p.line(up)
        p.line(down)
    for y in (240, 450, 660):
        p.line(wave(y, 12, 400, rng.uniform(0, TAU)))
    return p


def groovy_daisies(rng):
    p = Page()
    for i in range(3):
        p.line(wave(200 + 250 * i, 60, rng.uniform(700, 900), rng.uniform(0, TAU)))
    spots = spread_points(rng, 5, (150, 150, W - 150, H - 150), 10, radii=(120, 190))
    for x, y, r in spots:
        daisy(p, x, y, r, int(rng.integers(6, 9)), rng.uniform(0, TAU))
    return p


def groovy_rings(rng):
    p = Page()
    ax, ay = rng.uniform(150, 350), rng.uniform(250, 650)
    for k in range(13):
        r = 70 + 78 * k
        ph = rng.uniform(0, TAU)
        p.outline(polar_shape(ax, ay, lambda t, r=r, ph=ph: r + min(12, 0.1 * r) * math.sin(6 * t + ph), n=720))
    bx, by = rng.uniform(850, 1000), rng.uniform(250, 650)
    for k in range(4, -1, -1):
        r = 60 + 72 * k
        ph = rng.uniform(0, TAU)
        p.shape(polar_shape(bx, by, lambda t, r=r, ph=ph: r + min(10, 0.1 * r) * math.sin(5 * t + ph), n=720))
    return p


def spiral_swirl(page, cx, cy, r, turn, sense):
    page.shape(circle(cx, cy, r))
    turns = max(1.5, r / 80)
    total = TAU * turns
    gap = r / (turns + 0.5)
    pts = []
    steps = int(turns * 180)
    for i in range(steps + 1):
        th = math.pi + (total - math.pi) * i / steps
        rr = (r - gap / 2) * th / total
        a = sense * th + turn
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    # hook out to the rim and meet it square on, so no thin wedge forms there
    (x0, y0), (xp, yp) = pts[-1], pts[-2]
    d = math.hypot(x0 - xp, y0 - yp)
    tx, ty = (x0 - xp) / d, (y0 - yp) / d
    b = a + sense * 0.9
    ux, uy = math.cos(b), math.sin(b)
    x3, y3 = cx + (r - 1) * ux, cy + (r - 1) * uy
    x1, y1 = x0 + tx * r * 0.4, y0 + ty * r * 0.4
    x2, y2 = x3 - ux * gap * 0.3, y3 - uy * gap * 0.3
    for t in np.linspace(0, 1, 30)[1:]:
        m = 1 - t
        pts.append((m ** 3 * x0 + 3 * m * m * t * x1 + 3 * m * t * t * x2 + t ** 3 * x3,
                    m ** 3 * y0 + 3 * m * m * t * y1 + 3 * m * t * t * y2 + t ** 3 * y3))
    page.line(pts)


def groovy_swirls(rng):
    p = Page()
    for i in range(4):
        p.line(wave(130 + 210 * i, 40, rng.uniform(500, 800), rng.uniform(0, TAU)))
    for x, y, r in spread_points(rng, 6, (120, 120, W - 120, H - 120), 5, radii=(110, 180)):
        spiral_swirl(p, x, y, r, rng.uniform(0, TAU), 1 if rng.random() < 0.5 else -1)
    return p


def groovy_lava(rng):
    p = Page()
    for i in range(5):
        p.line(vwave(120 + 240 * i, 45, rng.uniform(500, 800), rng.uniform(0, TAU)))
    for x, y, r in spread_points(rng, 6, (130, 130, W - 130, H - 130), 20, radii=(90, 150)):
        p.shape(blob(x, y, r, rng, lumps=(2, 3), amount=0.16))
        p.shape(blob(x + rng.uniform(-10, 10), y + rng.uniform(-10, 10), r * 0.5, rng, lumps=(2, 3), amount=0.14))
    return p


def groovy_sunburst(rng):
    p = Page()
    sx, sy = W / 2, H + 30
    n = 13
    for i in range(n + 1):
        base = math.pi + math.pi * i / n
        ph = rng.uniform(0, TAU)
        pts = []
        for rr in range(200, 1400, 6):
            a = base + 0.07 * math.sin(rr / 70 + ph)
            pts.append((sx + rr * math.cos(a), sy + rr * math.sin(a)))
        p.line(pts)
    ph = rng.uniform(0, TAU)
    p.outline(polar_shape(sx, sy, lambda t: 560 + 30 * math.sin(9 * t + ph), n=900))
    p.shape(polar_shape(sx, sy, lambda t: 270 + 14 * math.sin(14 * t), n=720))
    p.outline(circle(sx, sy, 170))
    return p


def groovy_bubbles(rng):
    p = Page()
    for i in range(4):
        y = -200 + 330 * i
        p.line([(x, y + 0.45 * x + 50 * math.sin(x / 110 + i)) for x in range(-40, W + 41, 4)])
    for x, y, r in spread_points(rng, 8, (80, 80, W - 80, H - 80), -40, radii=(80, 160)):
        rings = 3 if r > 120 else 2
        for k in range(rings):
            p.shape(circle(x, y, r * (1 - k / rings)))
    return p


def groovy_warp(rng):
    p = Page()
    amp, lam = 38, rng.uniform(380, 460)
    for i in range(1, 8):
        p.line(vwave(i * W / 8, amp, lam, i * 0.9))
    for j in range(1, 5):
        p.line(wave(j * H / 5, amp, lam * 1.2, j * 0.9))
    cx, cy = rng.uniform(450, 750), rng.uniform(380, 520)
    for r in (200, 130, 60):
        p.shape(polar_shape(cx, cy, lambda t, r=r: r + 10 * math.sin(8 * t), n=720))
    return p


def groovy_garden(rng):
    p = Page()
    ph = rng.uniform(0, TAU)
    ground = [(x, 760 + 30 * math.sin(x / 170 + ph)) for x in range(-40, W + 41, 4)]
    p.line(ground)
    p.line(wave(835, 20, 500, ph + 1))
    for x in (120, W - 120):
        p.shape(blob(x, 95, 70, rng, lumps=(3, 5), amount=0.1))
    for k, (x, top) in enumerate([(240, 340), (600, 250), (960, 340)]):
        sway = rng.uniform(-50, 50)
        foot = 760 + 30 * math.sin(x / 170 + ph) + 6
        left = [(x - 15 + sway * math.sin(math.pi * (1 - (y - top) / (foot - top))), y)
                for y in range(int(top), int(foot), 4)] + [(x - 15, foot)]
        right = [(px + 30, y) for px, y in left]
        lx, ly = left[len(left) // 2]
        p.shape(pointed_petal(lx + 5, ly, math.pi + 0.5, 0, 150, 60))
        rx, ry = right[int(len(right) * 0.7)]
        p.shape(pointed_petal(rx - 5, ry, -0.5, 0, 150, 60))
        p.shape(left + right[::-1])
        p.line(ground)
        daisy(p, left[0][0] + 15, top, 150 - 10 * k, 8 - k % 2 * 2 + 1, rng.uniform(0, TAU))
    return p


def groovy_sunset(rng):
    p = Page()
    sx, sy, sr = W / 2, 330, 250
    p.shape(circle(sx, sy, sr))
    for k, y in enumerate((350, 420, 480)):
        half = math.sqrt(sr * sr - (y - sy) ** 2)
        p.line([(sx - half - 5, y), (sx + half + 5, y)])
    for i in range(12):
        a = math.pi * 0.85 + 1.3 * math.pi * i / 11
        p.shape(pointed_petal(sx, sy, a, sr + 25, sr + 95, 46))
    ph = rng.uniform(0, TAU)
    top = [(x, 520 + 120 * math.sin(TAU * x / 1300 + ph)) for x in range(-40, W + 41, 4)]
    band = top + [(x, y + 5 * 50) for x, y in top[::-1]]
    p.shape(band)
    for k in range(1, 5):
        p.line([(x, y + 50 * k) for x, y in top])
    for x, y, r in ((130, 130, 75), (1070, 130, 75)):
        p.shape(blob(x, y, r, rng, lumps=(3, 4), amount=0.1))
    for x in (180, 600, 1020):
        daisy(p, x, 790, 85, 6, rng.uniform(0, 1), centre=0.38)
    return p


GROOVY = [groovy_braids, groovy_daisies, groovy_rings, groovy_swirls, groovy_lava,
          groovy_sunburst, groovy_bubbles, groovy_warp, groovy_garden, groovy_sunset]


# ---------------------------------------------------------------- Scribbles

def fit_curve(pts, margin=70):
    xs = [x for x, _ in pts]
    ys = [y for _, y in pts]
    sx = (W - 2 * margin) / (max(xs) - min(xs))
    sy = (H - 2 * margin) / (max(ys) - min(ys))
    return [(margin + (x - min(xs)) * sx, margin + (y - min(ys)) * sy) for x, y in pts]


def scribble_spiro(big, small):
    def make(rng):
        return spiro_page(rng, big, small)
    make.__name__ = "scribble_spiro_%d_%d" % (big, small)
    return make


def spiro_page(rng, big, small):
    """A wobbly star of overlapping loops, drawn in one stroke."""
    p = Page()
    d = rng.uniform(0.5, 0.9) * small
    wob = rng.uniform(0.05, 0.12)
    ph = rng.uniform(0, TAU)
    pts = []
    n = 3000
    for i in range(n):
        t = TAU * small * i / n
        a = 1 + wob * math.sin(3 * t / small + ph)
        pts.append((a * ((big - small) * math.cos(t) + d * math.cos((big - small) / small * t)),
                    a * ((big - small) * math.sin(t) - d * math.sin((big - small) / small * t))))
    p.outline(fit_curve(pts))
    return p


def scribble_loops(rng):
    """Loops strung round an oval, all turning inwards."""
    p = Page()
    k = int(rng.integers(6, 9))
    r = rng.uniform(150, 190)
    ph = rng.uniform(0, TAU)
    wob = rng.uniform(0.05, 0.15)
    pts = []
    for i in range(2000):
        t = TAU * i / 2000
        a = 1 + wob * math.sin(2 * t + ph)
        pts.append((a * math.cos(t) * 430 + r * math.cos(k * t), a * math.sin(t) * 300 + r * math.sin(k * t)))
    p.outline(fit_curve(pts))
    return p


def scribble_star(points, step):
    """A jittered star polygon, rounded off: the big zigzag loop of a quick scribble."""
    def make(rng):
        p = Page()
        ring = []
        for i in range(points):
            a = TAU * i / points + rng.uniform(-0.15, 0.15)
            r = rng.uniform(0.8, 1.0)
            ring.append((500 * r * math.cos(a), 380 * r * math.sin(a)))
        order = [ring[(i * step) % points] for i in range(points)]
        p.outline(fit_curve(catmull_rom(order, samples=60)))
        return p
    make.__name__ = "scribble_star_%d_%d" % (points, step)
    return make


def scribble_round(rng):
    """Round and round: wide circles drifting about, as a pen goes when it will not stop."""
    p = Page()
    m = int(rng.integers(4, 6))
    ph = rng.uniform(0, TAU)
    pts = []
    n = 3000
    for i in range(n):
        t = TAU * i / n
        cx, cy = 260 * math.cos(t + ph), 150 * math.sin(2 * t)
        r = 260 + 90 * math.sin(t * 2 + ph)
        pts.append((cx + r * math.cos(m * t), cy + 0.8 * r * math.sin(m * t)))
    p.outline(fit_curve(pts))
    return p


def scribble_coil(path, loops):
    """A pen running along a closed path while circling: a telephone-cord scribble."""
    def make(rng):
        p = Page()
        k = int(rng.integers(*loops))
        ph = rng.uniform(0, TAU)
        if path == "eight":
            base = lambda t: (math.sin(t) * 480, math.sin(t) * math.cos(t) * 520)
        else:
            c = [(rng.normal() * 0.12, rng.normal() * 0.12) for _ in range(2)]
            base = lambda t: (470 * (math.cos(t) + c[0][0] * math.cos(2 * t + ph)),
                              300 * (math.sin(t) + c[1][1] * math.sin(3 * t + ph)))
        r0 = rng.uniform(0.9, 1.1) * 2600 / k * 0.6
        pts = []
        n = 3000
        for i in range(n):
            t = TAU * i / n
            bx, by = base(t)
            r = r0 * (1 + 0.2 * math.sin(2 * t + ph))
            pts.append((bx + r * math.cos(-k * t + ph), by + r * math.sin(-k * t + ph)))
        p.outline(fit_curve(pts))
        return p
    make.__name__ = "scribble_coil_" + path
    return make


def scribble_points(rng):
    p = Page()
    n = int(rng.integers(9, 13))
    pts = [(rng.uniform(0, 1000), rng.uniform(0, 700)) for _ in range(n)]
    p.outline(fit_curve(catmull_rom(pts, samples=40)))
    return p


SCRIBBLES = [scribble_coil("oval", (7, 9)), scribble_star(7, 3), scribble_loops, scribble_points,
             scribble_coil("eight", (8, 11)), scribble_spiro(5, 3), scribble_star(10, 3), scribble_star(9, 4),
             scribble_coil("oval", (10, 12)), scribble_round]


# ---------------------------------------------------------------- Stained Glass

def arch(left, right, spring, bottom, pointed=None, n=120):
    """Window outline: straight sides from bottom up to spring, then a round head, or a
    pointed one of two arcs of radius `pointed` centred on the springing line."""
    w = right - left
    pts = [(left, bottom), (left, spring)]
    if pointed:
        r = pointed
        top = math.acos((w / 2 - r) / r)
        for i in range(1, n + 1):  # left arc, centred at left + r
            a = math.pi - (math.pi - top) * i / n
            pts.append((left + r + r * math.cos(a), spring - r * math.sin(a)))
        for i in range(1, n + 1):  # right arc, centred at right - r
            a = (math.pi - top) * (n - i) / n
            pts.append((right - r + r * math.cos(a), spring - r * math.sin(a)))
    else:
        for i in range(1, n):
            a = math.pi - math.pi * i / n
            pts.append(((left + right) / 2 + w / 2 * math.cos(a), spring - w / 2 * math.sin(a)))
        pts.append((right, spring))
    pts.append((right, bottom))
    return pts


def window_frame(page, left, right, spring, pointed=None, stone=34, blocks=0):
    """Stone surround with optional blocks; returns the glass outline.
    pointed: radius of the arcs of a pointed head, as a share of the width."""
    bottom = H + 20
    r = pointed * (right - left) if pointed else None
    outer = arch(left - stone, right + stone, spring, bottom, r + stone if r else None)
    glass = arch(left, right, spring, bottom, r)
    page.shape(outer)
    page.shape(glass)
    if blocks:
        for i in range(blocks + 1):
            # joints across the stone of the head
            a = math.pi * i / blocks
            cx = (left + right) / 2
            r0, r1 = (right - left) / 2 - 3, (right - left) / 2 + stone + 3
            if not pointed:
                page.line([(cx - r0 * math.cos(a), spring - r0 * math.sin(a)),
                           (cx - r1 * math.cos(a), spring - r1 * math.sin(a))])
        for y in range(int(spring) + 110, H, 150):
            page.line([(left - stone - 3, y), (left + 3, y)])
            page.line([(right - 3, y), (right + stone + 3, y)])
    return glass


def glass_window(page, glass, draw):
    """Draws the panes with draw(sub) and keeps them inside the glass only."""
    sub = Page()
    draw(sub)
    page.clipped(glass, sub)
    page.outline(glass)


def voronoi_panes(page, glass, rng, count, min_dist):
    seeds = relaxed_seeds(rng, glass, count, min_dist)
    for cell in voronoi_cells(seeds, glass):
        if len(cell) >= 3:
            page.outline(cell)


def glass_voronoi(rng):
    p = Page()
    glass = window_frame(p, 270, 930, 400, blocks=9)
    voronoi_panes(p, glass, rng, 24, 95)
    return p


def rose_window(rng):
    p = Page()
    corner_fans(p, 170, 100)
    p.shape(circle(CX, CY, 440))
    p.shape(circle(CX, CY, 405))
    n = 8
    turn = rng.uniform(0, TAU / n)
    p.outline(circle(CX, CY, 290))
    for i in range(n):
        a = turn + TAU * i / n
        p.outline(pointed_petal(CX, CY, a, 70, 290, 95))
        b = a + TAU / (2 * n)
        p.shape(circle(CX + 347 * math.cos(b), CY + 347 * math.sin(b), 58))
        p.shape(circle(CX + 347 * math.cos(b), CY + 347 * math.sin(b), 24))
    p.shape(circle(CX, CY, 85))
    return p


def glass_lattice(rng):
    p = Page()
    glass = window_frame(p, 300, 900, 480, pointed=0.65, stone=30)

    def panes(s):
        for k in range(-9, 10):
            x0 = CX + k * 150 + rng.uniform(-5, 5)
            s.line([(x0, H), (x0 + 0.8 * 1000, H - 1000)])
            s.line([(x0, H), (x0 - 0.8 * 1000, H - 1000)])
        s.shape(circle(CX, 430, 120))
        daisy(s, CX, 430, 95, 6, rng.uniform(0, 1), centre=0.35)
    glass_window(p, glass, panes)
    return p


def glass_triptych(rng):
    p = Page()
    widths = [(110, 390, 380), (460, 740, 300), (810, 1090, 380)]
    p.line([(-20, 840), (W + 20, 840)])
    for left, right, spring in widths:
        glass = arch(left, right, spring, 845)
        outer = arch(left - 26, right + 26, spring, 845)
        p.shape(outer)
        p.shape(glass)
        cx = (left + right) / 2

        def panes(s, cx=cx, spring=spring, left=left, right=right):
            s.line([(left - 10, spring + 10), (right + 10, spring + 10)])
            daisy(s, cx, spring - 45, 85, 4, math.pi / 4, centre=0.35, valley=0.5)
            mid = (spring + 10 + 845) / 2
            h2 = (845 - spring - 10) / 2
            s.outline([(cx, mid - h2 + 30), (right + 2, mid), (cx, mid + h2 - 30), (left - 2, mid)])
            s.outline(circle(cx, mid, 48))
        glass_window(p, glass, panes)
    return p


def glass_flower(rng):
    p = Page()
    glass = window_frame(p, 280, 920, 400, blocks=8)
    fx, fy = CX, 400

    def panes(s):
        turn = rng.uniform(0, 1)
        for i in range(8):
            a = turn + TAU * i / 8
            s.line([(fx, fy), (fx + 1200 * math.cos(a), fy + 1200 * math.sin(a))])
        s.outline(circle(fx, fy, 330))
        stem = [(fx - 16, fy), (fx + 16, fy), (fx + 16, H + 20), (fx - 16, H + 20)]
        s.shape(pointed_petal(fx + 10, 680, -0.5, 0, 180, 76))
        s.shape(pointed_petal(fx - 10, 780, math.pi + 0.5, 0, 180, 76))
        s.shape(stem)
        daisy(s, fx, fy, 190, 8, turn, centre=0.35)
    glass_window(p, glass, panes)
    return p


def glass_fan(rng):
    p = Page()
    glass = window_frame(p, 300, 900, 480, pointed=0.65, stone=30)
    ox, oy = CX, H + 10

    def panes(s):
        n = 9
        for i in range(1, n):
            a = math.pi + math.pi * i / n
            s.line([(ox, oy), (ox + 1200 * math.cos(a), oy + 1200 * math.sin(a))])
        for r in (230, 440, 640):
            s.outline(polar_shape(ox, oy, lambda t, r=r: r + 14 * math.sin(18 * t), n=900))
        s.shape(circle(ox, oy, 120))
    glass_window(p, glass, panes)
    return p


def glass_grid(rng):
    p = Page()
    glass = window_frame(p, 270, 930, 390, stone=34, blocks=10)
    cols = [270, 490, 710, 930]
    rows = [390, 560, 730, H]

    def panes(s):
        for x in cols[1:-1]:
            s.line([(x, 380), (x, H + 20)])
        for y in rows[:-1]:
            s.line([(250, y), (950, y)])
        for i in range(3):
            for j in range(3):
                x = (cols[i] + cols[i + 1]) / 2
                y = (rows[j] + rows[j + 1]) / 2
                if j == 2:
                    y -= 2
                s.outline(circle(x, y, 58) if (i + j) % 2 == 0 else
                          [(x, y - 62), (x + 62, y), (x, y + 62), (x - 62, y)])
        for i in range(8):
            a = math.pi + math.pi * (i + 0.5) / 8
            s.line([(CX + 80 * math.cos(a), 390 + 80 * math.sin(a)),
                    (CX + 400 * math.cos(a), 390 + 400 * math.sin(a))])
        s.shape([(CX + 85 * math.cos(a), 392 + 85 * math.sin(a))
                 for a in np.linspace(math.pi, TAU, 90)])
    glass_window(p, glass, panes)
    return p


def rose_petals(rng):
    p = Page()
    corner_fans(p, 150)
    p.shape(circle(CX, CY, 440))
    p.shape(circle(CX, CY, 405))
    turn = rng.uniform(0, 1)
    for i in range(12):
        a = turn + TAU * (i + 0.5) / 12
        p.shape(pointed_petal(CX, CY, a, 215, 405, 110))
    daisy(p, CX, CY, 240, 6, turn, centre=0.3, valley=0.55)
    return p


def glass_tracery(rng):
    p = Page()
    glass = window_frame(p, 250, 950, 520, pointed=0.65, stone=30)

    def panes(s):
        lancets = [arch(300, 560, 640, H + 20, pointed=208), arch(640, 900, 640, H + 20, pointed=208)]
        s.outline(circle(CX, 285, 125))
        for i in range(4):
            a = TAU * i / 4 + math.pi / 4
            s.outline(circle(CX + 53 * math.cos(a), 285 + 53 * math.sin(a), 55))
        for lan in lancets:
            s.shape(lan)
            voronoi_panes(s, lan, rng, 7, 80)
    glass_window(p, glass, panes)
    return p


def glass_landscape(rng):
    p = Page()
    glass = window_frame(p, 260, 940, 400, blocks=9)

    def panes(s):
        voronoi_panes(s, arch(260, 940, 400, H + 20), rng, 12, 120)
        s.shape(circle(700, 300, 95))
        ph = rng.uniform(0, TAU)
        far = [(x, 600 + 60 * math.sin(x / 140 + ph)) for x in range(200, 1001, 4)]
        s.shape(far + [(1000, H + 20), (200, H + 20)])
        near = [(x, 730 - 70 * math.sin((x - 200) / 800 * math.pi + 0.6)) for x in range(200, 1001, 4)]
        s.shape(near + [(1000, H + 20), (200, H + 20)])
        s.line([(x, 800 + 25 * math.sin(x / 90)) for x in range(200, 1001, 4)])
        s.shape([(385, 700), (385, 560), (415, 560), (415, 700)])
        s.shape(blob(400, 500, 75, rng, lumps=(3, 5), amount=0.1))
    glass_window(p, glass, panes)
    return p


STAINED = [glass_voronoi, rose_window, glass_lattice, glass_triptych, glass_flower,
           glass_fan, glass_grid, rose_petals, glass_tracery, glass_landscape]


# ---------------------------------------------------------------- Symmetry

def sym_mandala(rng):
    p = Page()
    corner_fans(p, 150, 90)
    p.shape(polar_shape(CX, CY, lambda t: 405 + 22 * math.cos(16 * t), n=1440))
    p.outline(circle(CX, CY, 350))
    turn = rng.uniform(0, 1)
    for i in range(8):
        a = turn + TAU * (i + 0.5) / 8
        p.outline(pointed_petal(CX, CY, a, 210, 350, 110))
    p.outline(circle(CX, CY, 215))
    daisy(p, CX, CY, 190, 8, turn, centre=0.3)
    return p


def wing_pair(page, pts):
    page.shape(pts)
    page.shape(mirror_x(pts, CX))


def sym_butterfly(rng):
    p = Page()
    upper = catmull_rom([(610, 330), (720, 170), (900, 100), (1060, 150), (1070, 300),
                         (950, 420), (780, 470), (620, 460)])
    lower = catmull_rom([(620, 470), (800, 500), (930, 600), (920, 770), (790, 820),
                         (680, 720), (615, 560)])
    wing_pair(p, lower)
    wing_pair(p, upper)
    for shape in (circle(910, 250, 75), circle(910, 250, 32), ellipse(760, 370, 60, 38, -0.4),
                  circle(830, 680, 60), circle(830, 680, 24)):
        wing_pair(p, shape)
    p.shape(ellipse(CX, 490, 32, 220))
    p.shape(circle(CX, 245, 45))
    ant = [(CX + 20 + 60 * t, 215 - 120 * t + 30 * t * t) for t in np.linspace(0, 1, 40)]
    p.line(ant)
    p.line(mirror_x(ant, CX))
    p.dot(ant[-1][0], ant[-1][1], 14)
    p.dot(2 * CX - ant[-1][0], ant[-1][1], 14)
    for x in (120, W - 120):
        daisy(p, x, 790, 80, 6, math.pi / 2, centre=0.35)
    return p


def sym_hearts(rng):
    p = Page()
    p.shape(heart(CX, 450, 290))
    p.outline(heart(CX, 440, 190))
    p.outline(heart(CX, 430, 90))
    for x, y, s, a in ((200, 230, 95, -0.3), (180, 660, 110, 0.25), (420, 800, 60, 0.0)):
        for hx, ang in ((x, a), (2 * CX - x, -a)):
            p.shape(heart(hx, y, s, angle=ang))
            p.outline(heart(hx, y - 6, s * 0.5, angle=ang))
    return p


def kaleido(fold, curved):
    def make(rng):
        p = Page()
        corner_fans(p, 160, 95)
        R = 420
        p.outline(circle(CX, CY, R))
        wedge = math.pi / fold
        motif = []
        for _ in range(int(rng.integers(3, 5))):
            r1, r2 = rng.uniform(110, R + 30), rng.uniform(110, R + 30)
            if curved:
                bend = rng.uniform(-60, 60)
                seg = []
                for t in np.linspace(0, 1, 50):
                    rr = r1 + (r2 - r1) * t + bend * math.sin(math.pi * t)
                    seg.append((rr * math.cos(wedge * t), rr * math.sin(wedge * t)))
            else:
                seg = [(r1, 0.0), (r2 * math.cos(wedge), r2 * math.sin(wedge))]
            motif.append(seg)
        sub = Page()
        for k in range(fold):
            for seg in motif:
                for flip in (1, -1):
                    pts = []
                    for x, y in seg:
                        y = y * flip
                        a = 2 * wedge * k
                        pts.append((CX + x * math.cos(a) - y * math.sin(a), CY + x * math.sin(a) + y * math.cos(a)))
                    sub.line(pts)
        sub.outline(circle(CX, CY, 55))
        p.clipped(circle(CX, CY, R), sub)
        p.outline(circle(CX, CY, R))
        return p
    make.__name__ = "kaleido_%d" % fold
    return make


def capsule(x0, y0, x1, y1, width, n=24):
    """A bar with round ends."""
    a = math.atan2(y1 - y0, x1 - x0)
    r = width / 2
    pts = [(x1 + r * math.cos(a - math.pi / 2 + math.pi * i / n), y1 + r * math.sin(a - math.pi / 2 + math.pi * i / n))
           for i in range(n + 1)]
    pts += [(x0 + r * math.cos(a + math.pi / 2 + math.pi * i / n), y0 + r * math.sin(a + math.pi / 2 + math.pi * i / n))
            for i in range(n + 1)]
    return pts


def sym_snowflake(rng):
    p = Page()
    corner_fans(p, 140)
    turn = -math.pi / 2
    hexa = [(CX + 95 * math.cos(TAU * i / 6 + turn), CY + 95 * math.sin(TAU * i / 6 + turn)) for i in range(6)]
    for i in range(6):
        a = turn + TAU * i / 6
        for at, length in ((190, 130), (290, 95)):
            bx, by = CX + at * math.cos(a), CY + at * math.sin(a)
            for side in (-1, 1):
                b = a + side * math.pi / 3
                p.shape(capsule(bx, by, bx + length * math.cos(b), by + length * math.sin(b), 42))
        p.shape(capsule(CX + 60 * math.cos(a), CY + 60 * math.sin(a),
                        CX + 360 * math.cos(a), CY + 360 * math.sin(a), 54))
        p.shape(circle(CX + 395 * math.cos(a), CY + 395 * math.sin(a), 38))
    p.shape(hexa)
    p.outline(circle(CX, CY, 45))
    return p


def sym_lotus(rng):
    p = Page()
    corner_fans(p, 150, 85)
    turn = rng.uniform(0, 1)
    for i in range(12):
        p.shape(pointed_petal(CX, CY, turn + TAU * i / 12, 90, 420, 150))
    for i in range(12):
        p.shape(petal(CX, CY, turn + TAU * (i + 0.5) / 12, 90, 290, 130))
    p.shape(circle(CX, CY, 130))
    daisy(p, CX, CY, 105, 6, turn, centre=0.35)
    return p


def sym_vase(rng):
    p = Page()
    side = [(CX + 40 + 220 * t * t, 560 - 330 * t) for t in np.linspace(0, 1, 60)]
    p.line(side)
    p.line(mirror_x(side, CX))
    p.line([(CX, 560), (CX, 160)])
    leaf = pointed_petal(CX, 420, -0.45, 0, 150, 60)
    p.shape(leaf)
    p.shape(mirror_x(leaf, CX))
    vase = catmull_rom([(CX - 90, 520), (CX - 200, 640), (CX - 170, 800), (CX - 120, 880),
                        (CX + 120, 880), (CX + 170, 800), (CX + 200, 640), (CX + 90, 520)])
    bands = Page()
    bands.line([(CX - 260, 640), (CX + 260, 640)])
    bands.line([(CX - 260, 750), (CX + 260, 750)])
    p.blank(vase)
    p.clipped(vase, bands)
    p.outline(vase)
    p.shape(ellipse(CX, 520, 100, 24))
    tip = side[-1]
    daisy(p, tip[0], tip[1], 100, 7, -math.pi / 2)
    daisy(p, 2 * CX - tip[0], tip[1], 100, 7, -math.pi / 2)
    daisy(p, CX, 150, 120, 8, -math.pi / 2)
    for x in (130, W - 130):
        daisy(p, x, 120, 70, 5, -math.pi / 2, centre=0.4)
        p.shape(heart(x, 770, 80))
    return p


def sym_clover(rng):
    p = Page()
    p.outline(circle(CX, CY, 430))
    for k in range(4):
        a = math.pi / 2 * k
        # heart point at the middle, lobes outwards
        hx, hy = CX + 200 * math.cos(a + math.pi / 2), CY + 200 * math.sin(a + math.pi / 2)
        p.shape(heart(hx, hy, 170, angle=a))
        p.outline(heart(hx, hy, 85, angle=a))
    p.shape(circle(CX, CY, 60))
    for x, y, a in ((110, 110, -0.8), (W - 110, 110, 0.8), (110, H - 110, math.pi + 0.8),
                    (W - 110, H - 110, math.pi - 0.8)):
        p.shape(heart(x, y, 75, angle=a))
    return p


def sym_tiles(rng):
    p = Page()
    tw, th = W / 3, H / 2
    for x in (tw, 2 * tw):
        p.line([(x, -20), (x, H + 20)])
    p.line([(-20, th), (W + 20, th)])
    for i in range(3):
        for j in range(2):
            cx, cy = tw * (i + 0.5), th * (j + 0.5)
            p.outline([(cx, cy - th / 2), (cx + tw / 2, cy), (cx, cy + th / 2), (cx - tw / 2, cy)])
            if (i + j) % 2 == 0:
                p.outline(circle(cx, cy, 95))
            else:
                p.outline(flower_outline(cx, cy, 115, 4, turn=math.pi / 4, valley=0.45))
    return p


SYMMETRY = [sym_mandala, sym_butterfly, sym_hearts, kaleido(7, False), sym_snowflake,
            sym_lotus, sym_vase, sym_clover, kaleido(8, True), sym_tiles]


# ---------------------------------------------------------------- driver

# name, designs, seed base, fewest and most regions wanted on a page
BOOKS = [("Groovy", GROOVY, 101, 10, 55), ("Scribbles", SCRIBBLES, 202, 14, 45),
         ("Stained Glass", STAINED, 303, 10, 55), ("Symmetry", SYMMETRY, 404, 10, 55)]
FIDDLY = 1200       # regions below this are awkward for small hands


def score(white, painted, fewest, most):
    runs, roots, areas = label_regions(white)
    sizes = list(areas.values())
    count = len(sizes)
    # a region with no spot 6 px clear of every line is a sliver
    core = erode(white, 6)
    roomy = {roots[rid] for y, s, e, rid in runs if core[y, s:e].any()}
    fiddly = sum(1 for r, a in areas.items() if a < FIDDLY or r not in roomy)
    ok = fewest <= count <= most
    return ok, painted + fiddly, count


def make_page(design, seed, fewest, most, attempts=40):
    """Tries seeds in a fixed order and keeps the first tidy page (else the tidiest)."""
    best = None
    last = None
    for a in range(attempts):
        rng = np.random.default_rng(seed * 1000 + a)
        white, painted = design(rng).finish()
        if last is not None and np.array_equal(white, last):
            break   # the design does not vary with the seed
        last = white
        ok, mess, count = score(white, painted, fewest, most)
        if ok and mess == 0:
            return white, count
        key = (not ok, mess)
        if best is None or key < best[0]:
            best = (key, white, count)
    return best[1], best[2]


def main(argv):
    if len(argv) != 2:
        print("usage: make_patterns.py OUTDIR", file=sys.stderr)
        return 2
    out = argv[1]
    for name, designs, base, fewest, most in BOOKS:
        folder = os.path.join(out, name)
        os.makedirs(folder, exist_ok=True)
        for i, design in enumerate(designs, 1):
            white, count = make_page(design, base + i, fewest, most)
            to_image(white).save(os.path.join(folder, "%02d.png" % i), optimize=True)
            print("%s/%02d.png  %-22s %d regions" % (name, i, design.__name__, count))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

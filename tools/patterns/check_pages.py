#!/usr/bin/python3
"""Checks colouring pages for the bucket fill.

    /usr/bin/python3 tools/patterns/check_pages.py DIR [--min-regions N] [--max-regions N]

DIR is one book folder of NN.png pages, or a folder of such book folders.
Each page must be 1200x900; black lines on white, where grey is allowed only as a
smoothing rim touching a line; lines at least 5 px wide; a closed black frame round the
edge; every open region (what the program's bucket fills: grey 134 and lighter) at
least 250 px; a region count within the range. The
pages of a book must be numbered 01.. without gaps and all differ.
Prints one line per page and exits 1 on any violation.
"""
import argparse
import hashlib
import os
import sys

import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pagekit import H, MIN_REGION, W, dilate, erode, label_regions  # noqa: E402

MIN_LINE = 5          # narrowest line allowed, in pixels
FRAME_MIN = 5         # the outermost rows and columns that must be black
OPEN_MIN = 134        # grey from which the program counts a pixel as open (channel sum 400)
THIN_ALLOWED = 10     # black pixels allowed to lie away from every 5 px wide stroke


def check_page(path, min_regions, max_regions):
    """Returns (problems, region count) for one page."""
    problems = []
    img = Image.open(path)
    if img.size != (W, H):
        return ["size %dx%d, not %dx%d" % (img.size[0], img.size[1], W, H)], 0
    rgb = np.asarray(img.convert("RGB")).astype(np.int16)
    if np.any((rgb.max(axis=2) - rgb.min(axis=2)) > 8):
        problems.append("has coloured pixels")
    grey = rgb.mean(axis=2)
    solid = grey < 16
    # What the program's bucket sees: darker than this is line, the rest is open paper.
    black = grey < OPEN_MIN
    white = ~black
    mid = ~solid & (grey <= 250)
    if mid.any():
        # a smoothing rim lies within a couple of pixels of a line's solid core
        stray = mid & ~dilate(solid, 2.5)
        if stray.any():
            ys, xs = np.nonzero(stray)
            problems.append("%d grey pixels away from any line, e.g. at (%d,%d)"
                            % (len(xs), xs[0], ys[0]))
        # the grey rim must not be the whole line: each grey pixel needs black core nearby
        if mid.sum() > solid.sum() * 0.5:
            problems.append("more grey than black: lines are not solid")

    f = FRAME_MIN
    ring = np.ones_like(black)
    ring[f:-f, f:-f] = False
    if not black[ring].all():
        problems.append("outer frame not closed (white within %d px of the edge)" % f)

    # what a 5 px disc can cover, grown by a pixel so edge jaggies do not count
    covered = dilate(dilate(erode(black, (MIN_LINE - 1) / 2), (MIN_LINE - 1) / 2), 1)
    thin = black & ~covered
    if thin.sum() > THIN_ALLOWED:
        ys, xs = np.nonzero(thin)
        problems.append("lines thinner than %d px: %d pixels, e.g. at (%d,%d)"
                        % (MIN_LINE, len(xs), xs[0], ys[0]))

    runs, roots, areas = label_regions(white)
    count = len(areas)
    small = sorted(a for a in areas.values() if a < MIN_REGION)
    if small:
        first = {}
        for y, s, e, rid in runs:
            first.setdefault(roots[rid], (s, y))
        where = [first[r] for r, a in areas.items() if a < MIN_REGION][:3]
        problems.append("%d regions under %d px (sizes %s at %s)"
                        % (len(small), MIN_REGION, small[:5], where))
    if not min_regions <= count <= max_regions:
        problems.append("%d regions, wanted %d..%d" % (count, min_regions, max_regions))
    return problems, count


def book_folders(root):
    pngs = [n for n in os.listdir(root) if n.lower().endswith(".png")]
    if pngs:
        return [root]
    return [os.path.join(root, n) for n in sorted(os.listdir(root))
            if os.path.isdir(os.path.join(root, n))]


def main(argv):
    ap = argparse.ArgumentParser(description="Check colouring pages.")
    ap.add_argument("dir")
    ap.add_argument("--min-regions", type=int, default=3)
    ap.add_argument("--max-regions", type=int, default=60)
    args = ap.parse_args(argv[1:])

    failures = 0
    folders = book_folders(args.dir)
    if not folders:
        print("%s: no pages found" % args.dir)
        return 1
    for folder in folders:
        names = sorted(n for n in os.listdir(folder) if n.lower().endswith(".png"))
        if not names:
            print("%s: no pages" % folder)
            failures += 1
            continue
        expected = ["%02d.png" % i for i in range(1, len(names) + 1)]
        if names != expected:
            print("%s: pages are not numbered 01..%02d: %s" % (folder, len(names), names))
            failures += 1
        seen = {}
        for n in names:
            path = os.path.join(folder, n)
            problems, count = check_page(path, args.min_regions, args.max_regions)
            digest = hashlib.sha1(np.asarray(Image.open(path).convert("L")).tobytes()).hexdigest()
            if digest in seen:
                problems.append("same picture as %s" % seen[digest])
            seen[digest] = n
            status = "ok" if not problems else "FAIL: " + "; ".join(problems)
            print("%s  %3d regions  %s" % (path, count, status))
            failures += bool(problems)
    print("%d problem page(s)" % failures if failures else "all pages pass")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

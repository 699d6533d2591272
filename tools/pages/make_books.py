#!/usr/bin/python3
"""Builds every colouring book into Resources/.

usage: /usr/bin/python3 tools/pages/make_books.py [--only ITEM ...] [--sheets DIR]

Pages are drawn from the manifest assets/books/books.json into build/pages/<Book Name>/NN.png;
the pattern books come from tools/patterns/make_patterns.py when it is there. Each book gets a
small coloured cover made from its first page and is written by the bookmaker tool."""
import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
from concurrent.futures import ProcessPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import compose  # noqa: E402
import credits  # noqa: E402
import drawn  # noqa: E402
import lineart  # noqa: E402

# Pages are drawn side by side; each has its own seed, so the result is the same.
WORKERS = 4

PATTERN_BOOKS = [("CBGroovy", "Groovy"), ("CBScribbles", "Scribbles"),
                 ("CBStainedglass", "Stained Glass"), ("CBSymmetry", "Symmetry")]


def bookmaker(build):
    tool = os.path.join(build, "bin", "bookmaker")
    subprocess.run(["cmake", "-S", ROOT, "-B", build, "-DTINTABEL_TOOLS=ON"], check=True,
                   stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "--target", "bookmaker"], check=True,
                   stdout=subprocess.DEVNULL)
    return tool


def write_book(tool, item, name, pages_dir, page_files, cover_seed):
    first = np.array(Image.open(page_files[0]).convert("L")) < 128
    cover = os.path.join(pages_dir, "cover.png")
    compose.save_cover(first, cover_seed, cover)
    out = os.path.join(ROOT, "Resources", item + ".cb")
    subprocess.run([tool, out, name, cover] + page_files, check=True)


def sources(layout):
    """The source drawings of a page; a drawn angel names the figure it is made from."""
    src = layout["subject"]
    if src.startswith("drawn:angel-"):
        return [src, drawn.ANGELS[src.split("-", 1)[1]][0]]
    return [src]


def design(src):
    """What a child sees as one picture: an emoji whichever set draws it, one clip-art file,
    one drawing of the generator."""
    kind, _, name = src.partition(":")
    return name if kind in lineart.ICON_SETS else src


def check_no_repeats(books):
    """A design gives at most one page in all the books."""
    seen = {}
    for book in books:
        for i, layout in enumerate(book["pages"], 1):
            for src in sources(layout):
                where = "%s page %d" % (book["item"], i)
                if design(src) in seen:
                    sys.exit("%s: %s is on %s already" % (where, src, seen[design(src)]))
                seen[design(src)] = where


def _page(job):
    item, i, layout = job
    return compose.make_page(layout, seed=item + str(i))


def drawn_book(book, outdir, record):
    """Draws a book's pages; record gets a line per page: the page's SHA-1 and the points
    inside its subject's shapes. Returns (folder, files, pages that leak)."""
    folder = os.path.join(outdir, book["name"])
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    files, leaking = [], []
    jobs = [(book["item"], i, layout) for i, layout in enumerate(book["pages"], 1)]
    with ProcessPoolExecutor(WORKERS) as pool:
        pages = list(pool.map(_page, jobs))
    for i, (black, regions, points) in enumerate(pages, 1):
        path = os.path.join(folder, "%02d.png" % i)
        compose.save_page(black, path)
        files.append(path)
        with open(path, "rb") as f:
            digest = hashlib.sha1(f.read()).hexdigest()
        record.append("%s %d %s %s" % (book["item"], i, digest, " ".join(
            "+".join("%d,%d" % p for p in shape) for shape in points)))
        bad = compose.leaks(np.array(Image.open(path).convert("L")), points)
        if bad:
            leaking.append("%s page %d: %s" % (book["name"], i, " ".join("%d,%d" % p for p in bad)))
        print("  %s %02d: %d regions, %d shapes%s" % (book["name"], i, regions, len(points),
                                                      ", LEAKS" if bad else ""))
    return folder, files, leaking


SHAPES = os.path.join(ROOT, "assets", "books", "shapes.txt")
SHAPES_HEAD = [
    "# Points inside the closed shapes of each drawn page's subject, as its source draws them.",
    "# Written by tools/pages/make_books.py; do not edit by hand. One line a page: the book,",
    "# the page number, the SHA-1 of the page picture, then the shapes: x,y on the 1200x900",
    "# page inside each, joined by + where the drawing makes several shapes of its source one.",
    "# A point that fills with the background or with another shape is a leak.",
]


def write_shapes(manifest, record):
    """Rewrites the shape record: the books just drawn replace their old lines."""
    fresh = {line.split()[0] for line in record}
    lines = []
    if os.path.exists(SHAPES):
        with open(SHAPES, encoding="utf-8") as f:
            lines = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
    lines = [l for l in lines if l.split()[0] not in fresh] + record
    order = {b["item"]: n for n, b in enumerate(manifest["books"])}
    lines.sort(key=lambda l: (order.get(l.split()[0], len(order)), int(l.split()[1])))
    with open(SHAPES, "w", encoding="utf-8") as f:
        f.write("\n".join(SHAPES_HEAD + lines) + "\n")


def pattern_book(name, outdir):
    folder = os.path.join(outdir, name)
    files = sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".png")
                   and f[:-4].isdigit())
    return folder, files


SET_NOTES = {
    "emoji": "Fluent Emoji Flat `%s`, MIT",
    "fluenthc": "Fluent Emoji High Contrast `%s`, MIT",
    "noto": "Noto Emoji `%s`, Apache-2.0",
    "openmoji": "OpenMoji `%s`, CC BY-SA 4.0",
}


def write_provenance(manifest):
    lines = [
        "# Where the colouring-book pages come from",
        "",
        "Written by tools/pages/make_books.py from books.json; do not edit by hand.",
        "",
        "- `clip:` drawings are from Debian's openclipart-svg package (version 0.18, files under",
        "  /usr/share/openclipart/svg/), dedicated to the public domain by their authors",
        "  (Creative Commons Public Domain Dedication; see /usr/share/doc/openclipart-svg/copyright).",
        "- `emoji:` drawings are from Fluent Emoji Flat by Microsoft Corporation, MIT licence, taken",
        "  from the npm package @iconify-json/fluent-emoji-flat 1.2.6.",
        "- `fluenthc:` drawings are from Fluent Emoji High Contrast by Microsoft Corporation, MIT",
        "  licence, taken from the npm package @iconify-json/fluent-emoji-high-contrast 1.2.6.",
        "- `noto:` drawings are from Noto Emoji by Google Inc., Apache License 2.0, taken from the",
        "  npm package @iconify-json/noto 1.2.9.",
        "- `openmoji:` drawings are from OpenMoji (openmoji.org), Creative Commons",
        "  Attribution-ShareAlike 4.0, taken from the npm package @iconify-json/openmoji 1.2.29;",
        "  each design's designer is named in the credits. The pages made from them are shared",
        "  under the same licence.",
        "- `drawn:` subjects are drawn by tools/pages/drawn.py: butterflies and dragons wholly,",
        "  angels as a figure from one of the sets above (named on the next line) given wings",
        "  and a halo.",
        "",
        "The credits that ship with the program, page by page, and the licence texts are in",
        "Resources/licenses/ (CREDITS.txt, written by tools/pages/credits.py).",
        "",
        "Emoji were redrawn to one line weight (5 px on the 1200x900 page): each filled shape",
        "white with a black outline, or, for the black High Contrast drawings, the ink thinned to",
        "its centre lines and drawn again; small dark face details became solid marks or pupil",
        "dots. Clip art was traced: each area of one colour became a shape closed by a line,",
        "dark ink was thinned to one line, small dark blobs became pupils, big ones were hollowed",
        "and parts floating free of the drawing were left out. Text, hairlines, filters and",
        "see-through shading were dropped everywhere; the result was cut to black and white and",
        "its line edges were then smoothed with greys. Ground, hills, water, sun, moon, clouds,",
        "stars, hearts, planets and flower stems are drawn by the pipeline itself. The pattern",
        "books (Groovy, Scribbles, Stained Glass, Symmetry) are generated by tools/patterns/ and",
        "use no source drawing.",
        "",
    ]
    for book in manifest["books"]:
        lines.append("## %s (%s.cb)" % (book["name"], book["item"]))
        lines.append("")
        for i, layout in enumerate(book["pages"], 1):
            for src in sources(layout):
                kind, _, name = src.partition(":")
                if kind == "clip":
                    credit = credits.clipart_credit(os.path.join(compose.CLIPART_ROOT, name))
                    lines.append("- page %d: openclipart `%s`%s, public domain"
                                 % (i, name, (" " + credit) if credit else ""))
                elif kind == "drawn":
                    lines.append("- page %d: `%s` drawn by the generator" % (i, name))
                else:
                    lines.append("- page %d: " % i + SET_NOTES[kind] % name)
        lines.append("")
    with open(os.path.join(ROOT, "assets", "books", "PROVENANCE.md"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", nargs="*", help="item names to build, e.g. CBSpace")
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "pages"))
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("--patterns", default=os.path.join(ROOT, "tools", "patterns", "make_patterns.py"),
                    help="the pattern-book generator")
    args = ap.parse_args()

    with open(os.path.join(ROOT, "assets", "books", "books.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    check_no_repeats(manifest["books"])
    write_provenance(manifest)
    credits.write_notices(manifest, sources, lineart.NPM)
    credits.write_credits(manifest, sources, lineart.NPM)
    tool = bookmaker(args.build)
    wanted = set(args.only or [])
    record, leaking = [], []
    for book in manifest["books"]:
        if wanted and book["item"] not in wanted:
            continue
        print(book["name"])
        folder, files, bad = drawn_book(book, args.out, record)
        leaking += bad
        write_book(tool, book["item"], book["name"], folder, files, book["item"])
    write_shapes(manifest, record)
    if leaking:
        sys.exit("shapes that fill with the background:\n  " + "\n  ".join(leaking))

    patterns = args.patterns
    todo = [(i, n) for i, n in PATTERN_BOOKS if not wanted or i in wanted]
    if todo and os.path.exists(patterns):
        subprocess.run(["/usr/bin/python3", patterns, args.out], check=True)
        for item, name in todo:
            folder, files = pattern_book(name, args.out)
            if files:
                write_book(tool, item, name, folder, files, item)
    elif todo:
        print("tools/patterns/make_patterns.py not found: pattern books left as they are")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Builds every colouring book into Resources/.

usage: /usr/bin/python3 tools/pages/make_books.py [--only ITEM ...] [--sheets DIR]

Pages are drawn from the manifest assets/books/books.json into build/pages/<Book Name>/NN.png;
the pattern books come from tools/patterns/make_patterns.py when it is there. Each book gets a
small coloured cover made from its first page and is written by the bookmaker tool."""
import argparse
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import numpy as np  # noqa: E402
from PIL import Image  # noqa: E402

import compose  # noqa: E402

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


def drawn_book(book, outdir):
    folder = os.path.join(outdir, book["name"])
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    files = []
    for i, spec in enumerate(book["pages"], 1):
        black, regions = compose.make_page(spec, seed=book["item"] + str(i))
        path = os.path.join(folder, "%02d.png" % i)
        compose.save_page(black, path)
        files.append(path)
        print("  %s %02d: %d regions" % (book["name"], i, regions))
    return folder, files


def pattern_book(name, outdir):
    folder = os.path.join(outdir, name)
    files = sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".png")
                   and f[:-4].isdigit())
    return folder, files


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--only", nargs="*", help="item names to build, e.g. CBSpace")
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "pages"))
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    args = ap.parse_args()

    with open(os.path.join(ROOT, "assets", "books", "books.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    tool = bookmaker(args.build)
    wanted = set(args.only or [])
    for book in manifest["books"]:
        if wanted and book["item"] not in wanted:
            continue
        print(book["name"])
        folder, files = drawn_book(book, args.out)
        write_book(tool, book["item"], book["name"], folder, files, book["item"])

    patterns = os.path.join(ROOT, "tools", "patterns", "make_patterns.py")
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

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
import drawn  # noqa: E402
import lineart  # noqa: E402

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


def check_no_repeats(book):
    """A drawing appears at most once in a book."""
    seen = {}
    for i, layout in enumerate(book["pages"], 1):
        for src in sources(layout):
            if src in seen:
                sys.exit("%s: %s on page %d and again on page %d"
                         % (book["item"], src, seen[src], i))
            seen[src] = i


def drawn_book(book, outdir):
    check_no_repeats(book)
    folder = os.path.join(outdir, book["name"])
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    files = []
    for i, layout in enumerate(book["pages"], 1):
        black, regions = compose.make_page(layout, seed=book["item"] + str(i))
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


def clipart_credit(path):
    """Title and creator recorded in the drawing's own metadata, when there are any."""
    import re
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return ""
    title = re.search(r"<dc:title>([^<]+)</dc:title>", text)
    creator = re.search(r"<dc:creator>\s*<cc:Agent>\s*<dc:title>([^<]+)</dc:title>", text)
    parts = []
    if title and title.group(1).strip():
        parts.append('"%s"' % title.group(1).strip())
    if creator and creator.group(1).strip():
        parts.append("by " + creator.group(1).strip())
    return " ".join(parts)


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
        "  from the npm package @iconify-json/fluent-emoji-flat; the notice is",
        "  Resources/licenses/fluent-emoji-flat-MIT.txt.",
        "- `fluenthc:` drawings are from Fluent Emoji High Contrast by Microsoft Corporation, MIT",
        "  licence, taken from the npm package @iconify-json/fluent-emoji-high-contrast 1.2.6; the",
        "  notice is Resources/licenses/fluent-emoji-high-contrast-MIT.txt.",
        "- `noto:` drawings are from Noto Emoji by Google Inc., Apache License 2.0, taken from the",
        "  npm package @iconify-json/noto 1.2.9; the licence ships as",
        "  Resources/licenses/noto-emoji-Apache-2.0.txt.",
        "- `openmoji:` drawings are from OpenMoji (openmoji.org), Creative Commons",
        "  Attribution-ShareAlike 4.0, taken from the npm package @iconify-json/openmoji 1.2.29. The",
        "  pages made from them are shared under the same licence, whose text ships as",
        "  Resources/licenses/openmoji-CC-BY-SA-4.0.txt.",
        "- `drawn:` subjects are drawn by tools/pages/drawn.py: butterflies wholly, angels as a",
        "  figure from one of the sets above (named on the next line) given wings and a halo.",
        "",
        "Emoji and clip art were redrawn to one line weight (5 px on the 1200x900 page): each",
        "filled shape white with a black outline, or, for the black High Contrast drawings, the",
        "ink thinned to its centre lines and drawn again; text, hairlines, filters and translucent",
        "shading were dropped; small dark face details became solid marks or pupil dots and big",
        "solid areas were hollowed; the result was cut to black and white and its line edges were",
        "then smoothed with greys. Ground, hills, water, sun, moon, clouds, stars, hearts and",
        "planets are drawn by the pipeline itself. The pattern books (Groovy, Scribbles, Stained",
        "Glass, Symmetry) are generated by tools/patterns/ and use no source drawing.",
        "",
    ]
    for book in manifest["books"]:
        lines.append("## %s (%s.cb)" % (book["name"], book["item"]))
        lines.append("")
        for i, layout in enumerate(book["pages"], 1):
            for src in sources(layout):
                kind, _, name = src.partition(":")
                if kind == "clip":
                    credit = clipart_credit(os.path.join(compose.CLIPART_ROOT, name))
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
    write_provenance(manifest)
    # The Apache licence asks for its text to travel with the Noto drawings.
    licences = os.path.join(ROOT, "Resources", "licenses")
    shutil.copyfile("/usr/share/common-licenses/Apache-2.0",
                    os.path.join(licences, "noto-emoji-Apache-2.0.txt"))
    # OpenMoji's licence asks for its text beside pages made from it; Fluent High Contrast
    # comes from the same MIT-licensed project as Fluent Flat.
    shutil.copyfile(os.path.join(lineart.NPM, "openmoji", "LICENSE.txt"),
                    os.path.join(licences, "openmoji-CC-BY-SA-4.0.txt"))
    with open(os.path.join(licences, "fluent-emoji-flat-MIT.txt"), encoding="utf-8") as f:
        mit = f.read()
    with open(os.path.join(licences, "fluent-emoji-high-contrast-MIT.txt"), "w", encoding="utf-8") as f:
        f.write("The colouring pages that assets/books/PROVENANCE.md marks as Fluent Emoji High\n"
                "Contrast are made from its drawings (npm package\n"
                "@iconify-json/fluent-emoji-high-contrast 1.2.6), used under this licence:\n\n"
                + mit[mit.index("MIT License"):])
    tool = bookmaker(args.build)
    wanted = set(args.only or [])
    for book in manifest["books"]:
        if wanted and book["item"] not in wanted:
            continue
        print(book["name"])
        folder, files = drawn_book(book, args.out)
        write_book(tool, book["item"], book["name"], folder, files, book["item"])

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

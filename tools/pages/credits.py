"""Writes the credits and licence notices that ship in Resources/licenses/: for every picture
made from a drawing whose licence asks for credit, the source, its creator, the licence with
a link, and that it was changed. Reads the books' manifest, the stamp list and the icon and
song-button provenance tables."""
import json
import os
import re

import lineart

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LICENSES = os.path.join(ROOT, "Resources", "licenses")
CLIPART_ROOT = lineart.CLIPART_ROOT

MIT = "MIT License (https://github.com/microsoft/fluentui-emoji/blob/main/LICENSE)"
SETS = {
    "emoji": ("Fluent Emoji Flat", "Microsoft Corporation", MIT, "fluent-emoji-flat-MIT.txt"),
    "fluenthc": ("Fluent Emoji High Contrast", "Microsoft Corporation", MIT,
                 "fluent-emoji-high-contrast-MIT.txt"),
    "noto": ("Noto Emoji", "Google Inc.",
             "Apache License 2.0 (https://www.apache.org/licenses/LICENSE-2.0)",
             "noto-emoji-Apache-2.0.txt"),
    "openmoji": ("OpenMoji (https://openmoji.org)", None,
                 "CC BY-SA 4.0 (https://creativecommons.org/licenses/by-sa/4.0/)",
                 "openmoji-CC-BY-SA-4.0.txt"),
}
TABLER = ("Tabler Icons", "Paweł Kuna",
          "MIT License (https://github.com/tabler/tabler-icons/blob/main/LICENSE)",
          "tabler-icons-MIT.txt")
PAGE_CHANGE = ("redrawn as black line art of one line weight for colouring and set in a "
               "scene drawn by Tintabel's generator")

HEAD = """Credits for the pictures that come with Tintabel

Written by tools/pages/credits.py. Every picture listed here is made from a drawing of one
of the sources below and was changed for Tintabel, as each line says. The licence texts
are in this folder; a picture keeps the licence of the drawing it was made from. Pictures
not listed (the pattern books, the crayon sizes and the other pictures drawn by Tintabel's
own generators) use no outside drawing.

Sources
- Fluent Emoji Flat and Fluent Emoji High Contrast, by Microsoft Corporation
  (https://github.com/microsoft/fluentui-emoji), {mit}.
  Notices: fluent-emoji-flat-MIT.txt, fluent-emoji-high-contrast-MIT.txt.
- Noto Emoji, by Google Inc. (https://github.com/googlefonts/noto-emoji),
  Apache License 2.0 (https://www.apache.org/licenses/LICENSE-2.0).
  Licence and notice: noto-emoji-Apache-2.0.txt.
- OpenMoji, the open-source emoji and icon project (https://openmoji.org), each design by
  the designer named with it, CC BY-SA 4.0 (https://creativecommons.org/licenses/by-sa/4.0/).
  Licence: openmoji-CC-BY-SA-4.0.txt. The pages made from these designs are shared under
  CC BY-SA 4.0 as well.
- Tabler Icons, by Paweł Kuna (https://tabler.io/icons),
  MIT License (https://github.com/tabler/tabler-icons/blob/main/LICENSE).
  Notice: tabler-icons-MIT.txt.
- Openclipart (https://openclipart.org), through Debian's openclipart-svg package: dedicated
  to the public domain by their creators (CC0 1.0,
  https://creativecommons.org/publicdomain/zero/1.0/). No credit is asked for; the creators
  are named all the same.
""".format(mit=MIT)


def clipart_credit(path):
    """The creator recorded in the drawing's own metadata, when there is one."""
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return ""
    creator = re.search(r"<dc:creator>\s*<cc:Agent>\s*<dc:title>([^<]+)</dc:title>", text)
    return "by " + creator.group(1).strip() if creator and creator.group(1).strip() else ""


def _openmoji_designers(npm):
    """Designer of each OpenMoji design, by its name in the icon set."""
    path = os.path.join(npm, "openmoji", "data", "openmoji.json")
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    out = {}
    for entry in data:
        name = re.sub(r"[^a-z0-9]+", "-", entry["annotation"].lower()).strip("-")
        out.setdefault(name, entry.get("openmoji_author") or "the OpenMoji designers")
    return out


def emoji_credit(kind, name, designers):
    title, creator, licence, _ = SETS[kind]
    if kind == "openmoji":
        creator = designers.get(name, "the OpenMoji designers")
    return '"%s" from %s by %s, %s' % (name.replace("-", " "), title, creator, licence)


def page_lines(book, i, layout, sources, designers):
    """The credit lines of one page: nothing for a page of the generator's own."""
    out = []
    for src in sources(layout):
        kind, _, name = src.partition(":")
        if kind == "clip":
            credit = " ".join(filter(None, ['"%s"' % name, clipart_credit(
                os.path.join(CLIPART_ROOT, name))]))
            out.append("  page %d: %s, openclipart.org, public domain (CC0 1.0). Changed: %s."
                       % (i, credit, PAGE_CHANGE))
        elif kind in SETS:
            figure = len(sources(layout)) > 1
            change = ("redrawn as black line art, given wings and a halo, and set in a scene"
                      if figure else PAGE_CHANGE)
            line = "  page %d: %s. Changed: %s." % (i, emoji_credit(kind, name, designers), change)
            if kind == "openmoji":
                line += " This page is shared under CC BY-SA 4.0."
            out.append(line)
    return out


def _table(path):
    """The rows of the markdown tables in a file, as lists of cells."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if not line.startswith("|") or set(line.strip()) <= set("|-: "):
                continue
            rows.append([c.strip() for c in line.strip().strip("|").split("|")])
    return rows


def icon_lines():
    out = []
    for row in _table(os.path.join(ROOT, "assets", "icons", "PROVENANCE.md"))[1:]:
        if len(row) < 3 or "`" not in row[1]:
            continue
        names = re.findall(r"`([^`]+)`", row[1])
        title, creator, licence, _ = TABLER if row[1].startswith("Tabler") else SETS["emoji"]
        change = row[2] or "recoloured and composed into the picture"
        if "drawn by the generator" in row[1]:
            change += "; with parts drawn by Tintabel's generator"
        out.append("  %s: %s from %s by %s, %s. Changed: %s." % (
            row[0].replace("`", ""), ", ".join('"%s"' % n.replace("-", " ") for n in names),
            title, creator, licence, change))
    return out


def song_lines():
    out = []
    for row in _table(os.path.join(ROOT, "assets", "notes", "PROVENANCE.md"))[1:]:
        if len(row) < 4:
            continue
        title, creator, licence, _ = SETS["emoji"]
        out.append('  %s: "%s" from %s by %s, %s. Changed: scaled and set on a %s disc.'
                   % (row[0], row[2].replace("-", " "), title, creator, licence, row[3]))
    return out


def stamp_lines():
    out = []
    title, creator, licence, _ = SETS["emoji"]
    with open(os.path.join(ROOT, "assets", "stamps", "stamps.txt"), encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if not parts or line.startswith("#"):
                continue
            num, name, options = parts[0], parts[1], parts[2:]
            change = "cropped and scaled"
            if "mirror" in options:
                change += ", mirrored"
            if "outline" in options:
                change += ", given a dark rim"
            files = ", ".join("Stamp%s%s.png" % (num, k) for k in ("", "Mask", "Large", "LargeMask", "th"))
            out.append('  %s: "%s" from %s by %s, %s. Changed: %s.'
                       % (files, name.replace("-", " "), title, creator, licence, change))
    return out


def used_kinds(manifest, sources):
    kinds = set()
    for book in manifest["books"]:
        for layout in book["pages"]:
            for src in sources(layout):
                kinds.add(src.partition(":")[0])
    return kinds


def write_credits(manifest, sources, npm):
    designers = _openmoji_designers(npm)
    lines = [HEAD, "Colouring books"]
    for book in manifest["books"]:
        pages = []
        for i, layout in enumerate(book["pages"], 1):
            pages += page_lines(book, i, layout, sources, designers)
        if pages:
            lines.append("%s (%s.cb)" % (book["name"], book["item"]))
            lines += pages
    lines += ["", "Stamps"] + stamp_lines()
    lines += ["", "Window, menu and toolbar icons, tool pictures, splash, banner and mouse pointers"]
    lines += icon_lines()
    lines += ["", "Song buttons"] + song_lines()
    with open(os.path.join(LICENSES, "CREDITS.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


FLUENT_FLAT_HEAD = """Fluent Emoji Flat, by Microsoft Corporation, is used, changed, in these pictures of
Tintabel: colouring-book pages, the stamps (with their masks, large pictures and
thumbnails), window, menu and toolbar icons, tool pictures, the song buttons, the splash
and banner pictures and the mouse pointers. CREDITS.txt in this folder lists each of them
with its drawing and what was changed. The drawings are used under this licence:

"""
FLUENT_HC_HEAD = """Fluent Emoji High Contrast, by Microsoft Corporation, is used, changed, in colouring-book
pages of Tintabel; CREDITS.txt in this folder lists each of them with its drawing and what
was changed. The drawings are used under this licence:

"""
NOTO_HEAD = """Noto Emoji
Copyright Google Inc. (https://github.com/googlefonts/noto-emoji)

Colouring-book pages of Tintabel are made from Noto Emoji drawings, licensed under the
Apache License, Version 2.0, whose text follows. The drawings were changed: each was
redrawn as black line art of one line weight for colouring and set in a scene drawn by
Tintabel's generator. CREDITS.txt in this folder lists the pages and their drawings.

"""


def write_notices(manifest, sources, npm):
    """The licence texts and notices, each saying truly what it covers."""
    kinds = used_kinds(manifest, sources)
    with open(os.path.join(npm, "openmoji", "LICENSE.txt"), encoding="utf-8") as f:
        openmoji = f.read()
    with open("/usr/share/common-licenses/Apache-2.0", encoding="utf-8") as f:
        apache = f.read()
    # the licence ends before its appendix, a template for applying it to one's own work
    apache = apache[:apache.index("END OF TERMS AND CONDITIONS") + len("END OF TERMS AND CONDITIONS")]
    mit = MIT_TEXT
    outputs = {
        "fluent-emoji-flat-MIT.txt": FLUENT_FLAT_HEAD + mit,
        "fluent-emoji-high-contrast-MIT.txt": FLUENT_HC_HEAD + mit if "fluenthc" in kinds else None,
        "noto-emoji-Apache-2.0.txt": NOTO_HEAD + apache.strip("\n") + "\n" if "noto" in kinds else None,
        "openmoji-CC-BY-SA-4.0.txt": openmoji if "openmoji" in kinds else None,
    }
    for name, text in outputs.items():
        path = os.path.join(LICENSES, name)
        if text is None:
            if os.path.exists(path):
                os.remove(path)
            continue
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


MIT_TEXT = """MIT License

Copyright (c) Microsoft Corporation.

Permission is hereby granted, free of charge, to any person obtaining a copy
of this software and associated documentation files (the "Software"), to deal
in the Software without restriction, including without limitation the rights
to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
copies of the Software, and to permit persons to whom the Software is
furnished to do so, subject to the following conditions:

The above copyright notice and this permission notice shall be included in all
copies or substantial portions of the Software.

THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
SOFTWARE.
"""

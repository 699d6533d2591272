#!/usr/bin/python3
"""Assemble the language files, the English help file, the user agreement and the
key list from the sources in assets/texts/.

    /usr/bin/python3 tools/texts/make_texts.py [--root REPO] [--check]

--check writes nothing and fails when a committed output differs from what the sources give.

Sources (assets/texts/):
  keys.txt              every key the program looks up, in file order, as "<file> <KEY>"
                        where <file> is "program" (Localization.txt) or "shared"
                        (LocalizationGlobal.txt); APP_HELP_HTML is listed but comes from
                        the help pages
  en.txt fr.txt ...     KEY<TAB>text, one per line; "#" starts a comment line
  help-en.html ...      the help page of each language (HTML fragment, <h1> per section)
  installagreement.txt  the user agreement, copied unchanged
"""

import argparse
import os
import re
import sys

# (code, group name, source of the translation) in file order
LANGUAGES = [
    ("en", "English - English"),
    ("fr", "French - Fran\u00e7ais"),
    ("de", "German - Deutsch"),
    ("es", "Spanish - Espa\u00f1ol"),
]
VERSION = "1.00"
HELP_KEY = "APP_HELP_HTML"
KEY_RE = re.compile(r"^[A-Za-z][A-Za-z0-9_]+$")

XML_DECL = '<?xml version="1.0" encoding="UTF-8"?>'
VARIABLES = ("<VARIABLES>Items in brackets like [ProgramName] are variable and should "
             "not be translated</VARIABLES>")


class SourceError(Exception):
    pass


def read_text(path):
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        raise SourceError(f"{path}: not UTF-8 ({e})")
    if text.startswith("\ufeff"):
        raise SourceError(f"{path}: remove the byte order mark")
    return text.replace("\r\n", "\n").replace("\r", "\n")


def read_keys(path):
    """[(file, KEY)] in order; KEY upper-cased as the writers put it."""
    keys, seen = [], set()
    for n, line in enumerate(read_text(path).split("\n"), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        parts = line.split()
        if len(parts) != 2 or parts[0] not in ("program", "shared") or not KEY_RE.match(parts[1]):
            raise SourceError(f"{path}:{n}: expected '<program|shared> <KEY>'")
        key = parts[1].upper()
        if key in seen:
            raise SourceError(f"{path}:{n}: {key} listed twice")
        seen.add(key)
        keys.append((parts[0], key))
    return keys


def check_item_text(where, text):
    if not text or text != text.strip():
        raise SourceError(f"{where}: empty text or blanks at its ends")
    for bad in ("<", ">", "\t", "|"):
        if bad in text:
            raise SourceError(f"{where}: text holds {bad!r}")


def read_translations(path):
    """{KEY: text}; keys are compared in upper case, as the readers do."""
    items = {}
    for n, line in enumerate(read_text(path).split("\n"), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        if "\t" not in line:
            raise SourceError(f"{path}:{n}: expected KEY<TAB>text")
        key, text = line.split("\t", 1)
        if not KEY_RE.match(key):
            raise SourceError(f"{path}:{n}: bad key {key!r}")
        key = key.upper()
        if key in items:
            raise SourceError(f"{path}:{n}: {key} given twice")
        check_item_text(f"{path}:{n}", text)
        items[key] = text
    return items


def read_help(path):
    text = read_text(path).strip("\n")
    if HELP_KEY.lower() in text.lower():
        raise SourceError(f"{path}: must not hold the {HELP_KEY} tags itself")
    if "<h1>" not in text:
        raise SourceError(f"{path}: no <h1> section")
    for title in re.findall(r"<h1>(.*?)</h1>", text, re.S):
        if "'" in title or "<" in title or "\n" in title:
            raise SourceError(f"{path}: section title {title!r} would break its link")
    return text


def header(description, notes):
    return [
        XML_DECL,
        "<XML_DIZ_INFO>",
        "<LOCALIZATION_FILE_INFO>",
        f"<LOCALIZATION_FILE_VERSION>{VERSION}</LOCALIZATION_FILE_VERSION>",
        "</LOCALIZATION_FILE_INFO>",
        f"<DESCRIPTION>{description}</DESCRIPTION>",
        VARIABLES,
        "</XML_DIZ_INFO>",
        f"<VERSION_NOTES>{notes}</VERSION_NOTES>",
    ]


def group(code, name, item_lines):
    return ([f'<LANGUAGE_GROUP xml:lang="{code}">',
             f"<LANGUAGE_NAME>{name}</LANGUAGE_NAME>",
             "<TRANSLATION_SOURCE>Human</TRANSLATION_SOURCE>",
             "<TRANSLATION_ITEMS>"]
            + item_lines
            + ["</TRANSLATION_ITEMS>", "</LANGUAGE_GROUP>"])


def help_item(html):
    # The one item that spans lines: the tags open its first line and close its last.
    return [f"<{HELP_KEY}>" + html + f"</{HELP_KEY}>"]


def one_line_items(keys, texts):
    return [f"<{k}>{texts[k]}</{k}>" for k in keys]


def join(lines):
    return "\n".join(lines) + "\n"


def build(root):
    src = os.path.join(root, "assets", "texts")
    keys = read_keys(os.path.join(src, "keys.txt"))
    if ("program", HELP_KEY) not in keys:
        raise SourceError(f"keys.txt: {HELP_KEY} must be a program key")
    program = [k for f, k in keys if f == "program" and k != HELP_KEY]
    shared = [k for f, k in keys if f == "shared"]

    notes = "1.00 English, French, German and Spanish"
    local = header("This file contains translations for [ProgramName] software", notes)
    glob = header("This file contains translations for program components that are "
                  "shared by all of our programs", notes)
    english_help = None
    for code, name in LANGUAGES:
        texts = read_translations(os.path.join(src, f"{code}.txt"))
        wanted = set(program) | set(shared)
        missing = [k for k in program + shared if k not in texts]
        extra = sorted(set(texts) - wanted)
        if missing or extra:
            raise SourceError(f"{code}.txt: missing {missing} extra {extra}")
        html = read_help(os.path.join(src, f"help-{code}.html"))
        if code == "en":
            english_help = html
        local += group(code, name, one_line_items(program, texts) + help_item(html))
        glob += group(code, name, one_line_items(shared, texts))

    help_en = header("This file contains the English help for [ProgramName] software",
                     "1.00 English")
    help_en += group("en", LANGUAGES[0][1], help_item(english_help))

    agreement = read_text(os.path.join(src, "installagreement.txt"))
    if "Tintabel" not in agreement or "<" in agreement or ">" in agreement:
        raise SourceError("installagreement.txt: must name Tintabel and hold no '<' or '>'")
    agreement = agreement.rstrip("\n") + "\n"

    key_list = "".join(f"{f} {k}\n" for f, k in keys)
    return {
        "Resources/Localization.txt": join(local),
        "Resources/LocalizationGlobal.txt": join(glob),
        "Resources/HelpEN.txt": join(help_en),
        "Resources/installagreement.txt": agreement,
        "tests/resources/language_keys.txt": key_list,
    }


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(here)),
                    help="repository root (default: two levels above this script)")
    ap.add_argument("--check", action="store_true",
                    help="compare the outputs with the files on disk instead of writing")
    args = ap.parse_args()
    try:
        outputs = build(args.root)
    except (SourceError, OSError) as e:
        print(f"make_texts: {e}", file=sys.stderr)
        return 1
    stale = []
    for rel, text in outputs.items():
        path = os.path.join(args.root, rel)
        if args.check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == text.encode("utf-8")
            except OSError:
                same = False
            if not same:
                stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(text.encode("utf-8"))
        print(f"wrote {rel} ({len(text.encode('utf-8'))} bytes)")
    for rel in stale:
        print(f"make_texts: {rel} is out of date", file=sys.stderr)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())

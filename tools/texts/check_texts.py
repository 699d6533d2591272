#!/usr/bin/python3
"""Check the generated language files against their layout and against the way the
program cuts them (tags found without regard to case, groups scanned in order, one item
a line).

    /usr/bin/python3 tools/texts/check_texts.py [--root REPO]

Exit status 0 when every check passes; otherwise each problem is printed.
"""

import argparse
import html.parser
import os
import re
import sys

GROUPS = [
    ("en", "English - English"),
    ("fr", "French - Fran\u00e7ais"),
    ("de", "German - Deutsch"),
    ("es", "Spanish - Espa\u00f1ol"),
]
HELP_KEY = "APP_HELP_HTML"
HELP_SECTIONS = 12
# Share of one-line texts a translation may leave equal to English ("OK", "Pastel", "1").
MAX_SAME_AS_ENGLISH = 0.12

# The built-in English messages; the English group must carry them unchanged.
BUILT_IN = {
    "MSG_QUORLAN04": "Unable to create a preferences database.  Your preferences will not be saved.",
    "MSG_NOUPDATES": "No updates available.",
    "MSG_CONNECTION01": "Connection Error - Too many redirects",
    "MSG_CONNECTION02": "Connection Error - Infinite redirects",
    "MSG_CONNECTION03": "Your proxy requires authentication.  Please configure your proxy "
                        "settings and try again.",
    "MSG_CONNECTION04": "Authentication Required",
    "MSG_LANGUAGEUPDATE": "The language file has been updated with version",
    "MSG_TOC": "Table of Contents",
    "MSG_TRANSSOURCE": "Translation Source",
    "MSG_COMPUTER": "Computer",
    "MSG_HUMAN": "Human",
    "MSG_UNKNOWN": "Unknown",
    "MSG_HELPDL": "Please wait while the help file is downloaded.  You will only have to do "
                  "this once.",
    "MSG_PROXY01": "Proxy Enabled",
    "MSG_PROXY02": "Proxy Disabled",
    "MSG_PROXY03": "Auto Detect",
    "MSG_PROXY04": "Manual",
    "MSG_MUTE": "Mute",
    "MSG_COLORINGBOOK": "Coloring Book",
    "MSG_IMPORTED": "Imported",
    "MSG_COLORS": "Palettes",
    "MSG_BUCKET": "Bucket",
    "MSG_STAMPS": "Stamps",
    "MSG_BRUSHSIZES": "Brush Sizes",
    "MSG_SONGS": "Songs",
    "MSG_SAVEAS": "Save As",
    "MSG_SAVED": "Saved",
    "MSG_IMPORT": "Import",
    "MSG_SELECT": "Select",
    "MSG_IMAGE": "Image",
    "MSG_FILES": "Files",
    "MSG_OPEN": "Open",
    "MSG_CANCEL": "Cancel",
    "MSG_NOTHUMB": "Thumbnail file not found",
    "MSG_THUMBNAIL": "Thumbnail",
    "MSG_NAME": "Name",
    "MSG_PAGES": "Pages",
    "MSG_BOOKS": "Books",
}

HEADER_PATTERNS = [
    r'<\?xml version="1\.0" encoding="UTF-8"\?>',
    r"<XML_DIZ_INFO>",
    r"<LOCALIZATION_FILE_INFO>",
    r"<LOCALIZATION_FILE_VERSION>1\.00</LOCALIZATION_FILE_VERSION>",
    r"</LOCALIZATION_FILE_INFO>",
    r"<DESCRIPTION>[^<>]+</DESCRIPTION>",
    r"<VARIABLES>Items in brackets like \[ProgramName\] are variable and should not be "
    r"translated</VARIABLES>",
    r"</XML_DIZ_INFO>",
    r"<VERSION_NOTES>[^<>]+</VERSION_NOTES>",
]
ITEM_RE = re.compile(r"^<([A-Z][A-Z0-9_]+)>(.*)</\1>$")
VOID_TAGS = {"br", "hr", "img", "meta"}


class Report:
    def __init__(self):
        self.problems = []

    def __call__(self, where, text):
        self.problems.append(f"{where}: {text}")


def find_ci(text, what, start=0):
    return text.lower().find(what.lower(), start)


# --- The program's cutting rules, written out again here -------------------------------

def reader_version(text):
    i = find_ci(text, "<LOCALIZATION_FILE_VERSION>")
    if i < 0 or find_ci(text, "</LOCALIZATION_FILE_VERSION>") < 0:
        return None
    rest = text[i + len("<LOCALIZATION_FILE_VERSION>"):]
    return re.split(r"[<>]", rest, 1)[0]


def reader_groups(text):
    """[(name, group text)] in file order; an unclosed group ends the scan."""
    out, pos = [], 0
    while True:
        start = find_ci(text, "<LANGUAGE_GROUP", pos)
        if start < 0:
            return out
        end = find_ci(text, "</LANGUAGE_GROUP>", start)
        if end < 0:
            return out
        body = text[start:end]
        pos = end + len("</LANGUAGE_GROUP>")
        a, b = find_ci(body, "<LANGUAGE_NAME>"), find_ci(body, "</LANGUAGE_NAME>")
        name = body[a + len("<LANGUAGE_NAME>"):b] if a >= 0 and b >= 0 else None
        out.append((name, body))


def reader_group(text, name):
    for n, body in reader_groups(text):
        if n is not None and n.lower() == name.lower():
            return body
    return None


def reader_code(body):
    i = find_ci(body, "xml:lang=")
    if i < 0:
        return ""
    j = body.find(">", i)
    cut = body[i:j + 1 if j >= 0 else len(body)][:99]
    cut = re.sub("xml:lang=", "", cut, flags=re.I)
    return cut.replace('"', "").replace("<", "").replace(">", "")


def reader_source(body):
    i = find_ci(body, "<TRANSLATION_SOURCE>")
    if i < 0 or find_ci(body, "</TRANSLATION_SOURCE>") < 0:
        return None
    return re.split(r"[<>]", body[i + len("<TRANSLATION_SOURCE>"):], 1)[0]


def reader_items(body):
    a, b = find_ci(body, "<TRANSLATION_ITEMS>"), find_ci(body, "</TRANSLATION_ITEMS>")
    if a < 0 or b < 0:
        return None
    return body[a + len("<TRANSLATION_ITEMS>"):b]


def reader_caption(lines, key):
    """The raw text of key as the lookup cuts it from the loaded lines, or None."""
    for line in lines:
        if not line:
            continue
        head = line.split(">", 1)[0]
        if len(head) <= 2:
            continue
        if "<" not in head or head.split("<", 1)[1].lower() != key.lower():
            continue
        a = find_ci(line, f"<{key}>")
        b = find_ci(line, f"</{key}>")
        if a < 0 or b < 0:
            return ""
        return line[a + len(key) + 2:b]
    return None


def reader_help(items):
    a, b = find_ci(items, f"<{HELP_KEY}>"), find_ci(items, f"</{HELP_KEY}>")
    if a < 0 or b < 0:
        return None
    return items[a + len(HELP_KEY) + 2:b]


# --- Checks ------------------------------------------------------------------------------

class TagBalance(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.errors = [], []

    def handle_starttag(self, tag, attrs):
        if tag not in VOID_TAGS:
            self.stack.append(tag)

    def handle_endtag(self, tag):
        if tag in VOID_TAGS:
            return
        if not self.stack or self.stack[-1] != tag:
            self.errors.append(f"</{tag}> closes {self.stack[-1] if self.stack else 'nothing'}")
            if tag in self.stack:
                while self.stack.pop() != tag:
                    pass
        else:
            self.stack.pop()


def check_html(report, where, fragment):
    if fragment.count("<") != fragment.count(">"):
        report(where, "unbalanced '<' and '>'")
    parser = TagBalance()
    parser.feed(fragment)
    parser.close()
    for e in parser.errors:
        report(where, e)
    if parser.stack:
        report(where, f"unclosed tags {parser.stack}")
    if re.search(r"<H1>|</H1>", fragment):
        report(where, "sections must start with a lower-case <h1>")
    titles = re.findall(r"<h1>(.*?)</h1>", fragment, re.S)
    if len(titles) != HELP_SECTIONS:
        report(where, f"{len(titles)} sections, expected {HELP_SECTIONS}")
    if len(set(t.lower() for t in titles)) != len(titles):
        report(where, "two sections share a title, so their links would collide")
    for t in titles:
        if not t.strip() or re.search(r"['<>&\n]", t):
            report(where, f"section title {t!r} cannot stand in a link")
    return titles


def parse_layout(report, path, text):
    """Walk the lines in their fixed order; returns {group name: (code, [(key, text)])}."""
    if "\r" in text:
        report(path, "holds carriage returns; lines must end in \\n only")
    if not text.endswith("\n"):
        report(path, "last line has no line end")
    lines = text.split("\n")[:-1]
    for n, pattern in enumerate(HEADER_PATTERNS):
        if n >= len(lines) or not re.fullmatch(pattern, lines[n]):
            report(f"{path}:{n + 1}", f"expected {pattern!r}")
            return {}
    groups, i = {}, len(HEADER_PATTERNS)
    while i < len(lines):
        where = f"{path}:{i + 1}"
        m = re.fullmatch(r'<LANGUAGE_GROUP xml:lang="([a-z]{2})">', lines[i])
        if not m:
            report(where, "expected a language group")
            return groups
        code = m.group(1)
        m = re.fullmatch(r"<LANGUAGE_NAME>([^<>|*]+)</LANGUAGE_NAME>", lines[i + 1])
        if not m:
            report(f"{path}:{i + 2}", "expected the language name")
            return groups
        name = m.group(1)
        if lines[i + 2] != "<TRANSLATION_SOURCE>Human</TRANSLATION_SOURCE>":
            report(f"{path}:{i + 3}", "expected TRANSLATION_SOURCE Human")
        if lines[i + 3] != "<TRANSLATION_ITEMS>":
            report(f"{path}:{i + 4}", "expected <TRANSLATION_ITEMS>")
        i += 4
        items = []
        while i < len(lines) and lines[i] != "</TRANSLATION_ITEMS>":
            line, where = lines[i], f"{path}:{i + 1}"
            if line.startswith(f"<{HELP_KEY}>"):
                # the help item alone may span lines, up to its closing tag
                j = i
                while j < len(lines) and not lines[j].endswith(f"</{HELP_KEY}>"):
                    j += 1
                if j == len(lines):
                    report(where, "help item never closed")
                    return groups
                body = "\n".join(lines[i:j + 1])[len(HELP_KEY) + 2:-(len(HELP_KEY) + 3)]
                if HELP_KEY.lower() in body.lower():
                    report(where, "help item nested in itself")
                items.append((HELP_KEY, body))
                i = j + 1
                continue
            m = ITEM_RE.match(line)
            if not m:
                report(where, "not a one-line item <KEY>text</KEY> with an upper-case key")
            else:
                key, value = m.groups()
                if "<" in value or ">" in value:
                    report(where, f"{key}: '<' or '>' inside a one-line text")
                if not value.strip() or value != value.strip():
                    report(where, f"{key}: empty text or blanks at its ends")
                items.append((key, value))
            i += 1
        if i + 1 >= len(lines) or lines[i + 1] != "</LANGUAGE_GROUP>":
            report(f"{path}:{i + 2}", "expected </LANGUAGE_GROUP>")
            return groups
        if name in groups:
            report(path, f"group {name!r} twice")
        groups[name] = (code, items)
        i += 2
    return groups


def check_language_file(report, root, rel, wanted):
    path = os.path.join(root, rel)
    with open(path, "rb") as f:
        text = f.read().decode("utf-8")
    groups = parse_layout(report, rel, text)
    english_items = dict(groups[GROUPS[0][1]][1]) if GROUPS[0][1] in groups else None
    if [(g[0], n) for n, g in groups.items()] != GROUPS:
        report(rel, f"groups {[(g[0], n) for n, g in groups.items()]}, expected {GROUPS}")
    if reader_version(text) != "1.00":
        report(rel, f"the program would read version {reader_version(text)!r}")
    if [n for n, _ in reader_groups(text)] != [n for _, n in GROUPS]:
        report(rel, "the program would list other language names")

    helps = {}
    for name, (code, items) in groups.items():
        where = f"{rel} [{name}]"
        keys = [k for k, _ in items]
        dups = sorted({k for k in keys if keys.count(k) > 1})
        if dups:
            report(where, f"duplicate keys {dups}")
        missing = [k for k in wanted if k not in keys]
        extra = [k for k in keys if k not in wanted]
        if missing:
            report(where, f"missing keys {missing}")
        if extra:
            report(where, f"keys the program never looks up {extra}")

        # Cut the group as the program does and compare with what the layout walk saw.
        body = reader_group(text, name)
        if body is None:
            report(where, "the program would not find this group")
            continue
        if reader_code(body) != code:
            report(where, f"the program would read the code {reader_code(body)!r}")
        if reader_source(body) != "Human":
            report(where, f"the program would read the source {reader_source(body)!r}")
        loaded = (reader_items(body) or "").split("\n")
        for key, value in items:
            if key == HELP_KEY:
                got = reader_help(reader_items(body) or "")
                helps[name] = got
                if got != value:
                    report(where, "the program would cut another help text")
                titles = check_html(report, f"{where} help", value)
                if name != GROUPS[0][1] and english_items is not None:
                    english_titles = re.findall(r"<h1>(.*?)</h1>",
                                                english_items.get(HELP_KEY, ""))
                    if len(titles) != len(english_titles):
                        report(where, "help has another number of sections than English")
                continue
            got = reader_caption(loaded, key)
            if got != value:
                report(where, f"{key}: the program would read {got!r}")
        if name == GROUPS[0][1]:
            for key, value in items:
                if key in BUILT_IN and value != BUILT_IN[key]:
                    report(where, f"{key} differs from the built-in English text")
        elif english_items is not None:
            one_line = [(k, v) for k, v in items if k != HELP_KEY]
            same = [k for k, v in one_line if english_items.get(k) == v]
            if one_line and len(same) / len(one_line) > MAX_SAME_AS_ENGLISH:
                report(where, f"{len(same)} texts left in English: {same}")
    return groups, helps


def read_key_list(report, root):
    rel = "tests/resources/language_keys.txt"
    program, shared, seen = [], [], set()
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        for n, line in enumerate(f.read().split("\n")[:-1], 1):
            m = re.fullmatch(r"(program|shared) ([A-Z][A-Z0-9_]+)", line)
            if not m:
                report(f"{rel}:{n}", "expected '<program|shared> <KEY>'")
                continue
            if m.group(2) in seen:
                report(f"{rel}:{n}", f"{m.group(2)} twice")
            seen.add(m.group(2))
            (program if m.group(1) == "program" else shared).append(m.group(2))
    missing = [k for k in BUILT_IN if k not in seen]
    if missing:
        report(rel, f"message keys missing {missing}")
    if HELP_KEY not in program:
        report(rel, f"{HELP_KEY} must be a program key")
    return program, shared


def run(root):
    report = Report()
    program, shared = read_key_list(report, root)

    _, helps = check_language_file(report, root, "Resources/Localization.txt", program)
    check_language_file(report, root, "Resources/LocalizationGlobal.txt", shared)
    for key in shared:
        if key in program:
            report("tests/resources/language_keys.txt", f"{key} in both files")

    # The English help file holds one group whose whole items are the help item.
    rel = "Resources/HelpEN.txt"
    with open(os.path.join(root, rel), "rb") as f:
        text = f.read().decode("utf-8")
    help_groups = parse_layout(report, rel, text)
    if list(help_groups) != [GROUPS[0][1]]:
        report(rel, "must hold the English group alone")
    body = reader_group(text, GROUPS[0][1])
    items = reader_items(body or "")
    if items is None:
        report(rel, "the program would find no English help")
    else:
        page = items.replace(f"<{HELP_KEY}>", "").replace(f"</{HELP_KEY}>", "")
        if page.strip("\n") != (helps.get(GROUPS[0][1]) or ""):
            report(rel, "differs from the English help of Resources/Localization.txt")

    rel = "Resources/installagreement.txt"
    with open(os.path.join(root, rel), "rb") as f:
        data = f.read()
    agreement = data.decode("utf-8")
    if "Tintabel" not in agreement:
        report(rel, "does not name Tintabel")
    if "<" in agreement or ">" in agreement or "\r" in agreement:
        report(rel, "holds '<', '>' or a carriage return")
    return report.problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(here)))
    args = ap.parse_args()
    try:
        problems = run(args.root)
    except (OSError, UnicodeDecodeError) as e:
        problems = [str(e)]
    for p in problems:
        print(p)
    print(f"check_texts: {'OK' if not problems else f'{len(problems)} problem(s)'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
"""Refreshes the emoji drawings in assets/notes/emoji/ from the npm package
@iconify-json/fluent-emoji-flat (MIT, Microsoft Corporation).

Only needed to change or re-check the drawings: the SVGs are committed, and
make_songbuttons.py works from them alone.

Usage: fetch_emoji.py [NPM_PREFIX]
  NPM_PREFIX holds (or receives, through `npm install --prefix`) node_modules/.
  Default: a fresh temporary folder.
"""

import json
import os
import subprocess
import sys
import tempfile

PACKAGE = "@iconify-json/fluent-emoji-flat@1.2.6"

# Emoji name in the set -> file written to assets/notes/emoji/.
EMOJI = [
    "muted-speaker",
    "glowing-star",
    "sun-behind-cloud",
    "teapot",
    "girl",
    "mouse-face",
    "cow-face",
    "smiling-face-with-smiling-eyes",
]


def icon_svg(data, name):
    icons = data["icons"]
    aliases = data.get("aliases", {})
    extra = {}
    while name not in icons:
        alias = aliases[name]
        extra = {**alias, **extra}
        name = alias["parent"]
    icon = {**icons[name], **{k: v for k, v in extra.items() if k != "parent"}}
    left = icon.get("left", data.get("left", 0))
    top = icon.get("top", data.get("top", 0))
    width = icon.get("width", data.get("width", 16))
    height = icon.get("height", data.get("height", 16))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="{left} {top} {width} {height}">{icon["body"]}</svg>\n')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.normpath(os.path.join(here, "..", "..", "assets", "notes", "emoji"))
    prefix = sys.argv[1] if len(sys.argv) > 1 else tempfile.mkdtemp(prefix="tintabel-npm-")
    icons_json = os.path.join(prefix, "node_modules", "@iconify-json", "fluent-emoji-flat", "icons.json")
    if not os.path.exists(icons_json):
        subprocess.run(["npm", "install", "--no-save", "--prefix", prefix, PACKAGE], check=True)
    with open(icons_json, encoding="utf-8") as f:
        data = json.load(f)
    os.makedirs(out, exist_ok=True)
    for name in EMOJI:
        path = os.path.join(out, name + ".svg")
        with open(path, "w", encoding="utf-8") as f:
            f.write(icon_svg(data, name))
        print(path)


if __name__ == "__main__":
    main()

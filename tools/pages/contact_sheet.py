#!/usr/bin/python3
"""Contact sheet of a page folder: usage contact_sheet.py FOLDER OUT.png [columns]."""
import os
import sys

from PIL import Image, ImageDraw


def main():
    folder, out = sys.argv[1], sys.argv[2]
    cols = int(sys.argv[3]) if len(sys.argv) > 3 else 4
    files = sorted(f for f in os.listdir(folder) if f.endswith(".png"))
    tw, th = 400, 300
    rows = (len(files) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * (tw + 8), rows * (th + 24)), (128, 128, 128))
    d = ImageDraw.Draw(sheet)
    for i, name in enumerate(files):
        img = Image.open(os.path.join(folder, name)).convert("RGB")
        img.thumbnail((tw, th), Image.LANCZOS)
        x, y = (i % cols) * (tw + 8), (i // cols) * (th + 24)
        sheet.paste(img, (x, y))
        d.text((x + 4, y + th + 4), name, fill=(255, 255, 255))
    sheet.save(out)


if __name__ == "__main__":
    main()

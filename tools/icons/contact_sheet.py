#!/usr/bin/python3
"""Lays out every generated picture on one sheet to look at, with the crayon and bucket
previews filled in a few colours the way the program fills them.

    /usr/bin/python3 tools/icons/contact_sheet.py [--res DIR] [--out FILE]
"""

import argparse
import os
from collections import deque

import numpy as np
from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

CRAYON_SEEDS = [(48, 10), (48, 28), (48, 51), (48, 58), (48, 69), (48, 110), (48, 167), (48, 177)]
BUCKET_SEEDS = [(48, 80), (48, 165), (88, 150)]


def with_mask(res, name, mask_name):
    pic = Image.open(os.path.join(res, name)).convert("RGBA")
    if mask_name:
        pic = pic.convert("RGB")
        m = Image.open(os.path.join(res, mask_name)).convert("L")
        alpha = Image.eval(m, lambda v: 255 - v)
        pic = pic.convert("RGBA")
        pic.putalpha(alpha)
    return pic.convert("RGBA")


def recolour(res, tool, seeds, colour):
    """Open pixels (channel sum 400 or more) of the seeds' regions take paper x colour;
    the line pixels a row scan meets at each end are written too."""
    pic = np.asarray(Image.open(os.path.join(res, tool + ".png")).convert("RGB")).astype(int)
    paper = np.asarray(Image.open(os.path.join(res, tool + "Multiply.png")).convert("RGB")).astype(int)
    mask = np.asarray(Image.open(os.path.join(res, tool + "Mask.png")).convert("L"))
    s = pic.sum(axis=2)
    open_ = (s >= 400) | (s == 765)
    h, w = open_.shape
    out = pic.copy()
    target = paper * np.array(colour)[None, None, :] // 255
    for sx, sy in seeds:
        seen = np.zeros_like(open_)
        todo = deque([(sx, sy)])
        seen[sy, sx] = True
        while todo:
            x, y = todo.popleft()
            out[y, x] = target[y, x]
            for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if 0 <= nx < w and 0 <= ny < h and not seen[ny, nx]:
                    if open_[ny, nx]:
                        seen[ny, nx] = True
                        todo.append((nx, ny))
                    elif ny == y:
                        out[ny, nx] = target[ny, nx]
    im = Image.fromarray(out.astype(np.uint8), "RGB").convert("RGBA")
    im.putalpha(Image.fromarray(255 - mask, "L"))
    return im


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--res", default=os.path.join(ROOT, "Resources"))
    ap.add_argument("--cursors", default=os.path.join(ROOT, "src", "resources", "cursors"))
    ap.add_argument("--out", default="/tmp/tintabel-icons-sheet.png")
    args = ap.parse_args()
    res = args.res

    names = sorted(n for n in os.listdir(res) if n.endswith(".png") and "Mask" not in n
                   and not n.startswith(("Crayon", "Bucket", "Stamp", "note", "song")))
    masked = {
        "paintbucket32": "paintbucket32Mask", "rubberStamp": "rubberStampMask", "ColorWheel": "ColorWheelMask",
        "v_1_1007": "v_1_1007Mask", "v_1_07091": "v_1_0709Mask", "v_1_0801": "v_1_0801Mask",
        "v_1_09071": "v_1_0907Mask", "v_1_0201": "v_1_0201Mask", "v_1_0308": "v_1_0308Mask1",
        "v_1_02011": "v_1_0201Mask1", "v_1_03101": "v_1_0310Mask1", "v_1_10091": "v_1_1009Mask1",
        "v_1_08011": "v_1_0801Mask1", "crayons": "crayonsMask", "v_1_0901": "v_1_0901Mask",
        "v_1_0902": "v_1_0902Mask", "v_1_0906": "v_1_0906Mask",
    }

    def mask_of(n):
        m = masked.get(n[:-4])
        return m + ".png" if m else None

    cell = 120
    cols = 8
    rows = (len(names) + cols - 1) // cols
    sheet = Image.new("RGB", (max(cols * cell, 1040), rows * cell + 800 + 340), (236, 236, 236))
    d = ImageDraw.Draw(sheet)
    for i, n in enumerate(names):
        x, y = (i % cols) * cell, (i // cols) * cell
        m = mask_of(n)
        im = with_mask(res, n, m)
        big = im.resize((im.width * 2, im.height * 2), Image.NEAREST) if im.width <= 48 else im
        # Light and dark backgrounds side by side.
        d.rectangle((x + 4, y + 4, x + 58, y + 100), fill=(255, 255, 255))
        d.rectangle((x + 60, y + 4, x + 114, y + 100), fill=(60, 60, 70))
        sheet.paste(im, (x + 8, y + 8), im)
        sheet.paste(im, (x + 64, y + 8), im)
        if im.width <= 48:
            sheet.paste(big, (x + 8, y + 8 + im.height + 4), big)
        d.text((x + 4, y + 104), n[:-4] + (" +m" if m else ""), fill=(0, 0, 0))

    y0 = rows * cell + 10
    for tool, seeds in (("Crayon", CRAYON_SEEDS), ("Bucket", BUCKET_SEEDS)):
        x = 10
        for layer in ("", "Multiply", "Mask"):
            im = Image.open(os.path.join(res, tool + layer + ".png")).convert("RGB")
            sheet.paste(im.resize((200, 380), Image.NEAREST), (x, y0))
            x += 205
        for colour in ((255, 0, 255), (30, 160, 60), (250, 200, 20), (20, 40, 160)):
            im = recolour(res, tool, seeds, colour)
            sheet.paste(im, (x, y0), im)
            x += 105
        y0 += 390
    splash = Image.open(os.path.join(res, "programsplash.jpg"))
    banner = Image.open(os.path.join(res, "programbanner.jpg"))
    ys = rows * cell + 800
    sheet.paste(splash, (10, ys))
    sheet.paste(banner, (10 + 490, ys))
    db = ImageDraw.Draw(sheet)
    for i in range(3):
        cur = Image.open(os.path.join(args.cursors, "cursor%d.png" % (168 + i))).convert("RGBA")
        hx, hy = int(cur.info.get("HotspotX", 0)), int(cur.info.get("HotspotY", 0))
        for j, bg in enumerate(((255, 255, 255), (60, 60, 70))):
            bx, by = 10 + 490 + i * 90, ys + 90 + j * 80
            db.rectangle((bx, by, bx + 70, by + 70), fill=bg)
            big = cur.resize((64, 64), Image.NEAREST)
            sheet.paste(big, (bx + 3, by + 3), big)
            db.rectangle((bx + 3 + hx * 2, by + 3 + hy * 2, bx + 4 + hx * 2, by + 4 + hy * 2), fill=(255, 0, 0))
    sheet.save(args.out)
    print(args.out)


if __name__ == "__main__":
    main()

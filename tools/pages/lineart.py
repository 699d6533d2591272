"""Turns vector drawings into line art: every filled shape white with a black outline, text,
hairlines and translucent parts dropped, rendered with rsvg-convert and cut to black/white."""
import json
import os
import re
import subprocess
import tempfile
import xml.etree.ElementTree as ET

import numpy as np
from PIL import Image

EMOJI_JSON = os.environ.get(
    "TINTABEL_EMOJI_JSON",
    "/work/cache/npm/node_modules/@iconify-json/fluent-emoji-flat/icons.json")
CLIPART_ROOT = "/usr/share/openclipart/svg"

_emoji = None


def emoji_icons():
    global _emoji
    if _emoji is None:
        with open(EMOJI_JSON, encoding="utf-8") as f:
            data = json.load(f)
        _emoji = data["icons"]
        for alias, target in data.get("aliases", {}).items():
            if target.get("parent") in _emoji and alias not in _emoji:
                _emoji[alias] = _emoji[target["parent"]]
    return _emoji


def rasterise(svg_text, width, height):
    """Renders SVG text at the given pixel box on white; returns a grey numpy array."""
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.svg")
        dst = os.path.join(tmp, "out.png")
        with open(src, "w", encoding="utf-8") as f:
            f.write(svg_text)
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-a",
                        "-b", "white", "-o", dst, src], check=True)
        img = Image.open(dst).convert("L")
        return np.array(img)


_FILL_ATTR = re.compile(r'fill="(?!none)[^"]*"')
_OPACITY = re.compile(r'(?:fill-)?opacity="([0-9.]+)"')


def emoji_svg(name, stroke_units, keep_small=True):
    """The emoji as outline art in a 32-unit box."""
    body = emoji_icons()[name]["body"]
    # Translucent shapes are shading: leave them out.
    def drop_translucent(m):
        tag = m.group(0)
        for val in _OPACITY.findall(tag):
            if float(val) < 0.9:
                return ""
        return tag
    body = re.sub(r'<(path|circle|ellipse|rect|polygon)\b[^>]*?/>', drop_translucent, body)
    body = _FILL_ATTR.sub('fill="#fff"', body)
    body = re.sub(r'<g fill="none"', '<g', body, count=1)
    body = re.sub(r'<(linearGradient|radialGradient|filter)\b.*?</\1>', "", body, flags=re.S)
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="-1 -1 34 34">'
            f'<g fill="#fff" stroke="#000" stroke-width="{stroke_units:.3f}" '
            'stroke-linejoin="round" stroke-linecap="round">' + body + "</g></svg>")


def render_emoji(name, size, line_px=6.0):
    """Grey raster of the emoji outlined with lines of about line_px pixels."""
    units = line_px * 34.0 / size
    return rasterise(emoji_svg(name, units), size, size)


SVG_NS = "http://www.w3.org/2000/svg"
_SHAPES = {"path", "rect", "circle", "ellipse", "polygon", "polyline", "line"}
_DROP = {"text", "flowRoot", "metadata", "title", "desc", "image", "script", "style"}


def _local(tag):
    return tag.rsplit("}", 1)[-1] if isinstance(tag, str) else ""


def _style(el):
    props = {}
    for part in el.get("style", "").split(";"):
        if ":" in part:
            k, v = part.split(":", 1)
            props[k.strip()] = v.strip()
    for k in ("fill", "stroke", "opacity", "fill-opacity", "stroke-opacity", "stroke-width",
              "display", "visibility", "filter", "mask"):
        if el.get(k) is not None and k not in props:
            props[k] = el.get(k)
    return props


def _num(text, default):
    try:
        return float(re.match(r"[-+0-9.eE]+", text).group(0))
    except Exception:
        return default


_UNITS = {"px": 1.0, "pt": 96 / 72, "pc": 16.0, "mm": 96 / 25.4, "cm": 96 / 2.54, "in": 96.0}


def _length(text, default):
    """A root width or height in user units (CSS pixels at 96 per inch)."""
    m = re.match(r"\s*([-+0-9.eE]+)\s*([a-z%]*)", text or "")
    if not m:
        return default
    return float(m.group(1)) * _UNITS.get(m.group(2), 1.0)


def _viewbox_size(root):
    vb = root.get("viewBox")
    if vb:
        parts = [float(x) for x in re.split(r"[\s,]+", vb.strip())]
        if len(parts) == 4 and parts[2] > 0 and parts[3] > 0:
            return parts[2], parts[3]
    return _length(root.get("width"), 100.0), _length(root.get("height"), 100.0)


def clipart_svg(path, line_px, hairline=0.004):
    """The drawing as outline art; the stroke width is in output pixels."""
    ET.register_namespace("", SVG_NS)
    tree = ET.parse(path)
    root = tree.getroot()
    w, h = _viewbox_size(root)
    diag = (w * w + h * h) ** 0.5
    # Parts drawn past the edge of the declared box would be cut off: widen it, the margin
    # is cropped away after rendering.
    vb = root.get("viewBox")
    x0, y0 = 0.0, 0.0
    if vb:
        parts = [float(v) for v in re.split(r"[\s,]+", vb.strip())]
        if len(parts) == 4:
            x0, y0 = parts[0], parts[1]
    m = 0.15
    root.set("viewBox", "%g %g %g %g" % (x0 - m * w, y0 - m * h, w * (1 + 2 * m), h * (1 + 2 * m)))
    root.set("width", "%g" % (w * (1 + 2 * m)))
    root.set("height", "%g" % (h * (1 + 2 * m)))
    root.set("preserveAspectRatio", "xMidYMid meet")

    def walk(el, fill, opacity):
        for child in list(el):
            name = _local(child.tag)
            if name in _DROP or name in ("clipPath", "mask", "pattern", "filter",
                                          "linearGradient", "radialGradient"):
                if name in _DROP:
                    el.remove(child)
                continue
            st = _style(child)
            if st.get("display") == "none" or st.get("visibility") == "hidden":
                el.remove(child)
                continue
            op = opacity * _num(st.get("opacity", "1"), 1.0)
            if "filter" in st or op < 0.6:
                el.remove(child)
                continue
            f = st.get("fill", fill)
            if name in _SHAPES:
                fop = op * _num(st.get("fill-opacity", "1"), 1.0)
                stroke = st.get("stroke", "none")
                sw = _num(st.get("stroke-width", "1"), 1.0)
                filled = f != "none" and fop >= 0.6
                stroked = (stroke != "none" and _num(st.get("stroke-opacity", "1"), 1.0) >= 0.6
                           and sw >= hairline * diag)
                if not filled and not stroked:
                    el.remove(child)
                    continue
                for k in list(child.attrib):
                    if k in ("style", "fill", "stroke", "stroke-width", "opacity", "fill-opacity",
                             "stroke-opacity", "filter", "mask", "class") or k.endswith("}style"):
                        del child.attrib[k]
                child.set("style", "fill:%s;stroke:#000;stroke-width:%.2f;stroke-linejoin:round;"
                          "stroke-linecap:round;vector-effect:non-scaling-stroke"
                          % ("#fff" if filled else "none", line_px))
            else:
                for k in ("mask", "filter"):
                    child.attrib.pop(k, None)
                walk(child, f, op)

    walk(root, "#000", 1.0)
    return ET.tostring(root, encoding="unicode"), w / h


def render_clipart(path, size, line_px=6.0):
    """Grey raster fitting in size x size, lines about line_px wide."""
    svg, aspect = clipart_svg(path, line_px)
    if aspect >= 1:
        return rasterise(svg, size, max(1, round(size / aspect)))
    return rasterise(svg, max(1, round(size * aspect)), size)

#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Packs the browser edition into one HTML file: the page template with its style, the fonts
as data URLs, the font licence, the compiled core (WebAssembly inline) and the page script."""
import argparse
import base64
import html
import pathlib

HERE = pathlib.Path(__file__).resolve().parent


def font_faces(fonts):
    faces = []
    for font in fonts:
        data = base64.b64encode(pathlib.Path(font).read_bytes()).decode("ascii")
        weight = 700 if "Bold" in pathlib.Path(font).name else 400
        faces.append(
            "@font-face{font-family:'Liberation Sans';font-style:normal;"
            f"font-weight:{weight};src:url(data:font/ttf;base64,{data}) format('truetype');}}"
        )
    return "\n".join(faces)


def script_text(text):
    # Inline scripts end at the first "</script"; none of ours may contain one.
    if "</script" in text.lower():
        raise SystemExit("a script contains </script")
    return text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--core", required=True)
    parser.add_argument("--fonts", nargs="+", required=True)
    parser.add_argument("--licence", required=True)
    parser.add_argument("-o", "--output", required=True)
    args = parser.parse_args()

    page = (HERE / "page.html").read_text(encoding="utf-8")
    parts = {
        "@STYLE@": (HERE / "style.css").read_text(encoding="utf-8"),
        "@FONTS@": font_faces(args.fonts),
        "@FONT_LICENCE@": html.escape(pathlib.Path(args.licence).read_text(encoding="utf-8")),
        "@CORE@": script_text(pathlib.Path(args.core).read_text(encoding="utf-8")),
        "@SCRIPT@": script_text((HERE / "sternpendel.js").read_text(encoding="utf-8")),
    }
    for key, value in parts.items():
        if page.count(key) != 1:
            raise SystemExit(f"the template must hold {key} once")
    # One pass, so that a part's text is never searched for the other keys.
    out, rest = [], page
    while rest:
        at = [(rest.find(k), k) for k in parts if rest.find(k) >= 0]
        if not at:
            out.append(rest)
            break
        index, key = min(at)
        out.append(rest[:index])
        out.append(parts[key])
        rest = rest[index + len(key):]
    pathlib.Path(args.output).write_text("".join(out), encoding="utf-8")


if __name__ == "__main__":
    main()

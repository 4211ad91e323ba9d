#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Packs the browser edition into one HTML file: the page template with its style, the fonts
cut down to the characters the page can show and inlined as WOFF2 data URLs, the font licence,
and the page's ES modules with the compiled core as one inline module script. The core's
WebAssembly, compressed with gzip, stands as base64 text in a plain script at the head of the
page (core_start.js), which unpacks and compiles it while the rest is read; the module
./core_wasm.js, made here, hands the compiled module on to the page's modules. The modules are
joined in the order of their imports, each after what it imports, with their import and export
lines taken out: one script needs no request for another, so the file opens from file:// as it
is."""
import argparse
import base64
import gzip
import html
import io
import pathlib
import re

from fontTools import subset

HERE = pathlib.Path(__file__).resolve().parent
ENTRY = "./page.js"
CORE = "./core.js"  # the compiled core, given on the command line
CORE_WASM = "./core_wasm.js"  # its WebAssembly as core_start.js compiled it, made here
CORE_START = HERE / "core_start.js"

IMPORT = re.compile(r"^import\s+(?:(\w+)|\{([^}]*)\})\s+from\s+'(\./[\w.]+)';$")
EXPORT_DEFAULT = re.compile(r"^export default (\w+);$")
# The top-level declarations of the page's modules, which all share the one script's scope.
DECLARATION = re.compile(r"^(?:export\s+)?(?:async\s+)?(?:function\*?|class|const|let|var)\s+([\w$]+)")


# What a user types into an edit field: the keyboard's printable ASCII at least.
TYPED = {chr(c) for c in range(0x20, 0x7f)}


def shown_characters(sources):
    """Every character the page can show in its fonts: the typed ones and every other character
    that stands in the texts the page is made from (the layout table's captions, the core's
    texts, the page's notices and sentences, the licence); numbers are ASCII."""
    characters = set(TYPED)
    for source in sources:
        characters.update(c for c in pathlib.Path(source).read_text(encoding="utf-8") if c >= "\xa0")
    return characters


def subset_font(font, characters):
    options = subset.Options()
    options.flavor = "woff2"
    # Kerning and the other layout features, the hinting and every name record (the
    # copyright and licence among them) stay as the font has them.
    options.layout_features = ["*"]
    options.legacy_kern = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.glyph_names = False
    # FontForge's time stamps, which no browser reads.
    options.drop_tables += ["FFTM"]
    loaded = subset.load_font(str(font), options)
    cutter = subset.Subsetter(options)
    cutter.populate(unicodes=sorted(ord(c) for c in characters))
    cutter.subset(loaded)
    out = io.BytesIO()
    subset.save_font(loaded, out, options)
    return out.getvalue()


def font_faces(fonts, characters):
    faces = []
    for font in fonts:
        data = base64.b64encode(subset_font(font, characters)).decode("ascii")
        weight = 700 if "Bold" in pathlib.Path(font).name else 400
        faces.append(
            "@font-face{font-family:'Liberation Sans';font-style:normal;"
            f"font-weight:{weight};src:url(data:font/woff2;base64,{data}) format('woff2');}}"
        )
    return "\n".join(faces)


def script_text(text):
    # Inline scripts end at the first "</script"; none of ours may contain one.
    if "</script" in text.lower():
        raise SystemExit("a script contains </script")
    return text


def core_start(wasm):
    # No time stamp in the header, so that the same core packs to the same page.
    packed = gzip.compress(pathlib.Path(wasm).read_bytes(), compresslevel=9, mtime=0)
    text = CORE_START.read_text(encoding="utf-8")
    if text.count("@CORE_WASM@") != 1:
        raise SystemExit("core_start.js must hold @CORE_WASM@ once")
    return script_text(text.replace("@CORE_WASM@", base64.b64encode(packed).decode("ascii")))


# What core_start.js leaves for the modules: a promise of the compiled module, or null.
WASM_MODULE = "export const coreModule = window.sternpendelCoreModule;\n"


class Modules:
    def __init__(self, core):
        self.core = pathlib.Path(core)
        self.made = {CORE_WASM: WASM_MODULE}
        self.order = []  # (name, text without its import and export lines)
        self.exports = {}
        self.declared = {}

    def source(self, name):
        return self.core if name == CORE else HERE / name[2:]

    def add(self, name, visiting=()):
        if name in visiting:
            raise SystemExit(f"modules import each other: {' -> '.join(visiting + (name,))}")
        if name in self.exports:
            return
        lines, imports, exports = [], [], set()
        text = self.made[name] if name in self.made else self.source(name).read_text(encoding="utf-8")
        for line in text.splitlines():
            if (found := IMPORT.match(line)) is not None:
                default, named, module = found.groups()
                imports.append((module, [default] if default else [n.strip() for n in named.split(",") if n.strip()]))
                continue
            if (found := EXPORT_DEFAULT.match(line)) is not None:
                exports.add("default:" + found.group(1))
                continue
            if line.startswith(("import ", "import{", "export {", "export{", "export *")):
                raise SystemExit(f"{name}: a form of import or export the packing cannot join: {line}")
            if line.startswith("export "):
                declared = DECLARATION.match(line)
                if declared is None:
                    raise SystemExit(f"{name}: an export the packing cannot join: {line}")
                exports.add(declared.group(1))
                line = line[len("export "):]
            if name not in (CORE, CORE_WASM) and (declared := DECLARATION.match(line)) is not None:
                other = self.declared.setdefault(declared.group(1), name)
                if other != name:
                    raise SystemExit(f"{name} and {other} both declare {declared.group(1)}")
            lines.append(line)
        for module, names in imports:
            self.add(module, visiting + (name,))
            for imported in names:
                known = self.exports[module]
                # A default import must carry the name the module gives it, the scope is one.
                if imported not in known and "default:" + imported not in known:
                    raise SystemExit(f"{name} imports {imported}, which {module} does not export by that name")
        self.exports[name] = exports
        self.order.append((name, "\n".join(lines)))

    def script(self):
        return "\n".join(f"// === web/{name[2:]} ===\n{text}" for name, text in self.order)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--core", required=True)
    parser.add_argument("--wasm", required=True)
    parser.add_argument("--fonts", nargs="+", required=True)
    parser.add_argument("--licence", required=True)
    parser.add_argument("--texts", nargs="+", required=True,
                        help="the core's sources and its layout table, whose texts the page shows")
    parser.add_argument("-o", "--output", required=True)
    args = parser.parse_args()

    modules = Modules(args.core)
    modules.add(ENTRY)
    page = (HERE / "page.html").read_text(encoding="utf-8")
    # The page's own texts: the template's and those its modules write.
    own = [HERE / "page.html", args.licence] + [modules.source(name) for name, _ in modules.order
                                                 if name not in (CORE, CORE_WASM)]
    parts = {
        "@CORE_START@": core_start(args.wasm),
        "@STYLE@": (HERE / "style.css").read_text(encoding="utf-8"),
        "@FONTS@": font_faces(args.fonts, shown_characters(own + args.texts)),
        "@FONT_LICENCE@": html.escape(pathlib.Path(args.licence).read_text(encoding="utf-8")),
        "@SCRIPT@": script_text(modules.script()),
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

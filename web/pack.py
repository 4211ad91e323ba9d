#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Packs the browser edition into one HTML file: the page template with its style, the fonts
as data URLs, the font licence, and the page's ES modules with the compiled core (WebAssembly
inline) as one inline module script. The modules are joined in the order of their imports,
each after what it imports, with their import and export lines taken out: one script needs
no request for another, so the file opens from file:// as it is."""
import argparse
import base64
import html
import pathlib
import re

HERE = pathlib.Path(__file__).resolve().parent
ENTRY = "./page.js"
CORE = "./core.js"  # the compiled core, given on the command line

IMPORT = re.compile(r"^import\s+(?:(\w+)|\{([^}]*)\})\s+from\s+'(\./[\w.]+)';$")
EXPORT_DEFAULT = re.compile(r"^export default (\w+);$")
# The top-level declarations of the page's modules, which all share the one script's scope.
DECLARATION = re.compile(r"^(?:export\s+)?(?:async\s+)?(?:function\*?|class|const|let|var)\s+([\w$]+)")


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


class Modules:
    def __init__(self, core):
        self.core = pathlib.Path(core)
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
        for line in self.source(name).read_text(encoding="utf-8").splitlines():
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
            if name != CORE and (declared := DECLARATION.match(line)) is not None:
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
    parser.add_argument("--fonts", nargs="+", required=True)
    parser.add_argument("--licence", required=True)
    parser.add_argument("-o", "--output", required=True)
    args = parser.parse_args()

    modules = Modules(args.core)
    modules.add(ENTRY)
    page = (HERE / "page.html").read_text(encoding="utf-8")
    parts = {
        "@STYLE@": (HERE / "style.css").read_text(encoding="utf-8"),
        "@FONTS@": font_faces(args.fonts),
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

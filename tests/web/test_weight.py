# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's weight: one file of at most half a megabyte, whose fonts are cut to the characters
the page can show. Every text the page shows, in each of its states and with every number the
edit fields take, has its glyphs in the font of its weight, and those glyphs are the whole
fonts' own: outlines, advances and kerning unchanged. The fonts' licence stays in the page."""
import base64
import html
import io
import pathlib
import re

import pytest
from fontTools.ttLib import TTFont

from conftest import layout

WHOLE_FONTS = {
    400: "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    700: "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
}
LICENCE = "/usr/share/doc/fonts-liberation/copyright"
FACE = re.compile(r"@font-face\{[^}]*font-weight:(\d+);src:url\(data:font/\w+;base64,([A-Za-z0-9+/=]+)\)")


@pytest.fixture(scope="module")
def html_file(request):
    return pathlib.Path(request.config.getoption("--html-file"))


@pytest.fixture(scope="module")
def inline_fonts(html_file):
    faces = FACE.findall(html_file.read_text(encoding="utf-8"))
    assert sorted(int(weight) for weight, _ in faces) == [400, 700]
    return {int(weight): TTFont(io.BytesIO(base64.b64decode(data))) for weight, data in faces}


def test_one_file_of_at_most_half_a_megabyte_with_the_fonts_licence(html_file):
    text = html_file.read_text(encoding="utf-8")
    assert html_file.stat().st_size <= 500_000
    # The licence as Debian ships it, escaped for HTML, word for word.
    licence = pathlib.Path(LICENCE).read_text(encoding="utf-8")
    shown = re.search(r"<pre>(.*?)</pre>", text, re.S).group(1)
    assert html.unescape(shown) == licence


# Every text in the page and every edit field's value, each with the weight it is shown in.
SHOWN = """
const out = [];
const weight = (e) => (Number(getComputedStyle(e).fontWeight) >= 600 ? 700 : 400);
const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
for (let n = walker.nextNode(); n !== null; n = walker.nextNode()) {
  const parent = n.parentElement;
  if (!parent.closest('script, style')) out.push([n.data, weight(parent)]);
}
for (const input of document.querySelectorAll('input[type=text]')) out.push([input.value, weight(input)]);
return out;
"""

# Every position of each scroll bar and of the track bar in turn, the edit fields' values after
# each move.
SWEPT = """
const hook = window.sternpendelTestHook, out = new Set();
for (const name of arguments[0]) {
  const m = hook.mirrors.get(name);
  for (let p = m.entry.minimum; p <= m.entry.maximum; ++p) {
    if (p === m.position) continue;
    m.setPosition(p);
    hook.send(name, 'move', p);
    for (const input of document.querySelectorAll('input[type=text]')) out.add(input.value);
  }
}
return [...out];
"""


def texts_in_every_state(page):
    shown = page.js(SHOWN)
    page.click_control("RadioButton4")
    ranged = [c.name for c in layout.CONTROLS.values() if c.kind in ("scrollbar", "trackbar")]
    edit_weight = page.js("return getComputedStyle(document.getElementById('Edit1')).fontWeight")
    numbers = page.js(SWEPT, ranged)
    weight = 700 if int(edit_weight) >= 600 else 400
    # The numbers with either decimal separator, as the user's language has it.
    shown += [(n.replace(",", "."), weight) for n in numbers] + [(n.replace(".", ","), weight) for n in numbers]
    page.click_control("Button8")  # the info page
    shown += page.js(SHOWN)
    page.click_control("Button9")
    page.js("navigator.clipboard.write = () => Promise.reject(new Error('refused'));")
    page.click_control("Button4")
    page.wait("return !document.getElementById('dialog').hidden")
    shown += page.js(SHOWN)
    page.js("document.getElementById('dialog-ok').click()")
    page.click_control("Button2")  # ENDE: the closing screen with its notices
    page.wait("return !document.getElementById('closed').hidden")
    shown += page.js(SHOWN)
    return shown, numbers


def test_every_character_the_page_shows_is_in_its_font(page, inline_fonts):
    shown, numbers = texts_in_every_state(page)
    # The sweeps reached the core's numbers, and the captions are among the texts.
    assert any("," in n or "." in n for n in numbers) and any(n.startswith("-") for n in numbers)
    captions = {c.caption for c in layout.CONTROLS.values() if c.caption and c.kind != "form"}
    assert captions <= {text for text, _ in shown}
    missing = {}
    for text, weight in shown:
        cmap = inline_fonts[weight].getBestCmap()
        for c in text:
            if c not in "\n\r\t" and ord(c) not in cmap:
                missing.setdefault(weight, set()).add(c)
    assert missing == {}


@pytest.mark.parametrize("weight", sorted(WHOLE_FONTS))
def test_the_glyphs_are_the_whole_fonts_own(inline_fonts, weight):
    cut = inline_fonts[weight]
    whole = TTFont(WHOLE_FONTS[weight])
    cut_map, whole_map = cut.getBestCmap(), whole.getBestCmap()
    assert set(cut_map) < set(whole_map)
    assert {ord("°"), ord("ä"), ord("ö"), ord("ü"), ord("ß"), ord("0"), ord(",")} <= set(cut_map)
    for code in cut_map:
        a, b = cut_map[code], whole_map[code]
        assert cut["hmtx"][a] == whole["hmtx"][b], chr(code)
        ca, ea, fa = cut["glyf"][a].getCoordinates(cut["glyf"])
        cb, eb, fb = whole["glyf"][b].getCoordinates(whole["glyf"])
        assert (list(ca), list(ea), list(fa)) == (list(cb), list(eb), list(fb)), chr(code)
    # Kerning between every pair of the characters kept, as the whole font has it.
    cut_pairs, whole_pairs = cut["kern"].kernTables[0].kernTable, whole["kern"].kernTables[0].kernTable
    by_code = {code: (cut_map[code], whole_map[code]) for code in cut_map}
    kept = 0
    for left in by_code.values():
        for right in by_code.values():
            expected = whole_pairs.get((left[1], right[1]))
            assert cut_pairs.get((left[0], right[0])) == expected
            kept += expected is not None
    assert kept > 0

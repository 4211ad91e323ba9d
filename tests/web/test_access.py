# SPDX-License-Identifier: GPL-3.0-or-later
"""The page as assistive technology meets it: axe-core's rules in the window's four states (at
start-up, with the info page, with the ellipse, after ENDE), and what the rules do not ask but a
screen reader needs: the info page's text, the scroll bars' shown values, the radio pairs as named
groups, the surfaces' names, the tab order carried by the document's order."""
import json
import pathlib

import pytest

from conftest import ROOT, layout

AXE = ROOT / "node_modules" / "axe-core" / "axe.min.js"
# Only what keeps a pupil with a screen reader from the window; minor and moderate findings
# are reported by the failure message, not counted against the page.
BLOCKING = ("serious", "critical")


def axe(page):
    """axe-core's violations on the page as it stands: [(rule, impact, [targets])]."""
    if not AXE.exists():
        pytest.fail(f"{AXE} is missing: installed by scripts/install-deps.sh")
    return [(v["id"], v["impact"], v["nodes"]) for v in page.axe()]


def to_ende(page):
    page.click_control("Button2")
    page.wait("return !document.getElementById('closed').hidden")


STATES = {
    "start": lambda page: None,
    "info": lambda page: page.click_control("Button8"),
    "ellipse": lambda page: page.click_control("RadioButton4"),
    "closed": to_ende,
}


@pytest.mark.parametrize("state", STATES)
def test_no_serious_or_critical_finding(page, state):
    STATES[state](page)
    violations = axe(page)
    blocking = [v for v in violations if v[1] in BLOCKING]
    assert blocking == [], json.dumps(violations, ensure_ascii=False, indent=1)


# --- the tree a screen reader walks ---

# Where the engine's own tree is out of the driver's reach, axe-core computes it from the DOM by
# the ARIA rules: each element's role and name, hidden subtrees left out, text nodes as the
# reader's runs of text. Roles in Chromium's words, so that one table serves both.
DOM_TREE = """
const ax = window.axe, tree = [], chromium = {img: 'image'};
let next = 0;
ax.setup(document);
try {
  const visit = (node, parent) => {
    if (node.nodeType === Node.TEXT_NODE) {
      const text = node.textContent.replace(/\\s+/g, ' ').trim();
      if (text) tree.push([++next, 'StaticText', text, parent]);
      return;
    }
    if (node.nodeType !== Node.ELEMENT_NODE || !ax.commons.dom.isVisibleToScreenReaders(node)) return;
    const role = ax.commons.aria.getRole(node);
    const id = ++next;
    tree.push([id, role && (chromium[role] || role),
               role ? ax.commons.text.accessibleTextVirtual(ax.utils.getNodeFromTree(node)) : null,
               parent]);
    for (const child of node.childNodes) visit(child, id);
  };
  visit(document.documentElement, null);
} finally { ax.teardown(); }
return tree;
"""


def ax_tree(page):
    """The accessibility tree: {id: (role, name, parent id)}; the nodes a reader passes over
    (the document's plain containers) keep only their place, with no role. Chromium's own,
    elsewhere axe-core's reading of the DOM."""
    if page.engine != "chromium":
        if not page.js("return typeof window.axe === 'object'"):
            page.js(AXE.read_text(encoding="utf-8") + "\n;return null;")
        # In the document's order, as a list: the drivers keep no object's order of keys.
        return {key: (role, name, parent) for key, role, name, parent in page.js(DOM_TREE)}
    nodes = page.cdp("Accessibility.getFullAXTree")["nodes"]
    return {n["nodeId"]: (None if n.get("ignored") else n.get("role", {}).get("value"),
                          n.get("name", {}).get("value"), n.get("parentId"))
            for n in nodes}


def named(tree, role, name):
    found = [key for key, (r, n, _) in tree.items() if r == role and n == name]
    assert len(found) == 1, (role, name, sorted({(r, n) for r, n, _ in tree.values() if r == role}))
    return found[0]


def within(tree, key, ancestor):
    while key is not None:
        key = tree[key][2] if key in tree else None
        if key == ancestor:
            return True
    return False


# Every control a pupil reaches by Tab that carries no caption of its own, by the name it is
# announced with: the labels above it, or for an edit field those of the bar whose value it shows.
NAMES = [
    ("scrollbar", "Inklinationswinkel ( Grad )"),
    ("scrollbar", "Planetenmasse in Prozent der Sternmasse"),
    ("scrollbar", "Exzentrizität der Ellipse"),
    ("scrollbar", "Lage der Ellipse ( Periastronwinkel )"),
    ("textbox", "Inklinationswinkel ( Grad )"),
    ("textbox", "Planetenmasse in Prozent der Sternmasse"),
    ("textbox", "Exzentrizität der Ellipse"),
    ("textbox", "Lage der Ellipse ( Periastronwinkel )"),
    ("slider", "Maßstab des Diagramms"),
    ("image", "Geschwindigkeit des Sterns in Richtung des Beobachters über der Zeit"),
    ("image", "Stern und Planet um ihren Schwerpunkt, unten das Fernrohr"),
]


def test_controls_without_a_caption_are_named(page):
    page.click_control("RadioButton4")
    tree = ax_tree(page)
    for role, name in NAMES:
        named(tree, role, name)


@pytest.mark.parametrize("group, radios", [
    ("Rahmen der Bahnebene", ["sichtbar", "unsichtbar"]),
    ("Bahnform", ["Kreisbahn", "Ellipsenbahn"]),
])
def test_each_radio_pair_is_a_group_named_by_its_frame(page, group, radios):
    tree = ax_tree(page)
    key = named(tree, "radiogroup", group)
    for radio in radios:
        assert within(tree, named(tree, "radio", radio), key), radio


def test_the_info_page_is_read_as_text(page):
    tree = ax_tree(page)
    assert not any(r == "heading" for r, _, _ in tree.values()), "the hidden page is not read"
    page.click_control("Button8")
    tree = ax_tree(page)
    title = "Exoplaneten und die Sternpendelsmethode"
    named(tree, "heading", title)
    texts = [n for r, n, _ in tree.values() if r == "StaticText"]
    # The picture's words as a reader meets them: no hyphenation marks, no markup, and each
    # paragraph whole, as the picture breaks it over lines.
    paragraphs = [t for t in texts if len(t) > 80]
    assert len(paragraphs) == 4, paragraphs
    assert paragraphs[1].startswith("Die Bewegung zeigt sich im optischen Dopplereffekt: Nähert")
    assert paragraphs[3] == ("Ziel des Programms ist es, zu zeigen, wie sich veränderte "
                             "Bahnparameter auf die Geschwindigkeitskurve auswirken.")
    assert not any("\u00ad" in t or "{" in t for t in texts)
    # The picture itself says nothing more: its words are the text's.
    assert page.js("return document.querySelector('#Image5 canvas').getAttribute('aria-hidden')") == "true"
    # Out of sight, but laid out: a text that is not rendered is not read either.
    assert page.js("return document.querySelector('#Image5 .spoken').getClientRects().length") == 1


def test_scroll_bars_say_what_their_field_shows(page):
    page.click_control("RadioButton4")
    texts = "return ['ScrollBar1', 'ScrollBar2', 'ScrollBar3', 'ScrollBar4'].map((n) => [" \
        "document.getElementById(n).getAttribute('aria-valuetext')," \
        "document.getElementById(n.replace('ScrollBar', 'Edit')).value])"
    before = page.js(texts)
    assert [told for told, _ in before] == [shown for _, shown in before]
    # The eccentricity as its field writes it, with the browser language's separator.
    assert before[2][0].replace(",", ".") == "0.4"
    # A step on each bar: the text follows the field, not the bar's own position.
    for bar, key, code in (("ScrollBar1", "ArrowLeft", 37), ("ScrollBar3", "ArrowLeft", 37),
                           ("ScrollBar4", "ArrowRight", 39)):
        page.js("document.getElementById(arguments[0]).focus()", bar)
        page.key(key, keycode=code)
    after = page.js(texts)
    assert [told for told, _ in after] == [shown for _, shown in after]
    assert after[0][0] == "89" and after[2][0].replace(",", ".") == "0.39"
    assert after[3][0] != before[3][0] and after[3][0].endswith("°")


def tab_chain(parent):
    """The table's tab order: depth first, each parent's children by their tab numbers."""
    children = sorted((c for c in layout.CONTROLS.values() if c.parent == parent and c.tab is not None),
                      key=lambda c: c.tab)
    return [name for c in children for name in [c.name, *tab_chain(c.name)]]


def test_document_order_is_the_tab_chain_and_stacking_the_layouts(page):
    assert page.js("return [...document.querySelectorAll('#window [tabindex]')]"
                   ".filter((e) => e.tabIndex > 0).length") == 0
    focusable = page.js("return [...document.querySelectorAll('#window [tabindex=\"0\"]')]"
                        ".map((e) => e.closest('[data-name]').dataset.name)")
    chain = [name for name in tab_chain(layout.window().name) if name in focusable]
    assert focusable == chain
    # The info page lies over the controls it covers though they come before it in the document.
    page.click_control("Button8")
    for covered in ("TrackBar1", "Button4", "Button1"):
        top = page.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                      "const e = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);"
                      "return e.closest('#Panel3') !== null", covered)
        assert top, covered

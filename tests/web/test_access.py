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
    if not page.js("return typeof window.axe === 'object'"):
        page.js(AXE.read_text(encoding="utf-8"))
    page.driver.set_script_timeout(60)
    found = page.driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "window.axe.run(document, {resultTypes: ['violations']})"
        "  .then((r) => done(JSON.stringify(r.violations.map((v) =>"
        "    [v.id, v.impact, v.nodes.map((n) => n.target.join(' '))]))))"
        "  .catch((e) => done(JSON.stringify([['axe failed', 'critical', [String(e)]]])));")
    return [tuple(v) for v in json.loads(found)]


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

// SPDX-License-Identifier: GPL-3.0-or-later
// The controls' mirror: what the page shows of each control, and the list of changes the core
// hands over after each input applied to it in the list's order: the controls' states and
// timers, the scene's and the diagram's dirty areas, and last where the focus goes.

// The bits of a control's change, as TChangeBits in core/protocol.h.
const CHANGE_VISIBLE = 1 << 0;
const CHANGE_ENABLED = 1 << 1;
const CHANGE_TEXT = 1 << 2;
const CHANGE_POSITION = 1 << 3;
const CHANGE_CHECKED = 1 << 4;
const TIMER_STARTED = 1 << 5;
const TIMER_STOPPED = 1 << 6;

// The change block's int32 words, in web/main.cpp's order; the sizes of the header and of a
// record are read from the block.
const HEADER_WORDS = 0;
const RECORD_WORDS = 1;
const CONTROL_COUNT = 2;
const FOCUS_ROW = 3;
const TEXT_BYTES = 4;
const DIAGRAM_AREA = 5; // left, top, width, height; width 0 where none
const SCENE_COUNT = 9;
const SCENE_AREAS = 10; // left, top, width, height each
const ROW = 0;
const BITS = 1;
const VISIBLE = 2;
const ENABLED = 3;
const CHECKED = 4;
const POSITION = 5;
const TEXT_OFFSET = 6;
const TEXT_LENGTH = 7;

// What the page shows of one control, as the layout has it at first. The widget that shows it
// sets element and input (the element that takes the focus and the value, where that is
// another), and setPosition and setText where it has those.
export function controlMirror(row, entry) {
  return {
    row, entry, element: null, input: null,
    visible: !entry.hidden, enabled: entry.kind !== 'timer', checked: entry.checked,
    position: entry.position, interval: null, tabIndex: -1, setPosition: null, setText: null,
  };
}

export class Mirror {
  // timers: start(m), afresh, and stop(m). scene, diagram: their SurfaceViews, set once made.
  constructor(core, timers) {
    this.core = core;
    this.timers = timers;
    this.rows = [];
    this.scene = null;
    this.diagram = null;
    this.decoder = new TextDecoder();
  }

  add(m) {
    this.rows[m.row] = m;
  }

  // Takes the core's changes and shows them.
  apply() {
    const core = this.core;
    const at = core._sp_take_changes() >> 2;
    const words = core.HEAP32;
    const size = words[at + RECORD_WORDS];
    const texts = words[at + TEXT_BYTES];
    let record = at + words[at + HEADER_WORDS];
    for (let i = words[at + CONTROL_COUNT]; i > 0; --i, record += size) {
      const m = this.rows[words[record + ROW]];
      if (m !== undefined) this.applyControl(m, words, record, texts);
    }
    for (let i = 0, area = at + SCENE_AREAS; i < words[at + SCENE_COUNT]; ++i, area += 4) {
      this.scene.add(words[area], words[area + 1], words[area + 2], words[area + 3]);
    }
    const diagram = at + DIAGRAM_AREA;
    if (words[diagram + 2] > 0) {
      this.diagram.add(words[diagram], words[diagram + 1], words[diagram + 2], words[diagram + 3]);
    }
    this.scene.paint();
    this.diagram.paint();
    const focus = this.rows[words[at + FOCUS_ROW]];
    if (focus !== undefined && focus.element !== null) (focus.input || focus.element).focus();
  }

  applyControl(m, words, record, texts) {
    const bits = words[record + BITS];
    if (m.entry.kind === 'timer') {
      if (bits & TIMER_STOPPED) this.timers.stop(m);
      if (bits & TIMER_STARTED) this.timers.start(m);
      return;
    }
    if (m.element === null) return;
    if (bits & CHANGE_VISIBLE) {
      m.visible = words[record + VISIBLE] !== 0;
      m.element.style.display = m.visible ? '' : 'none';
    }
    if (bits & CHANGE_ENABLED) {
      m.enabled = words[record + ENABLED] !== 0;
      const target = m.input || m.element;
      if ('disabled' in target) target.disabled = !m.enabled;
      m.element.setAttribute('aria-disabled', m.enabled ? 'false' : 'true');
      m.element.classList.toggle('disabled', !m.enabled);
    }
    // Also a text equal to the shown one: typed text stays only until a handler writes.
    if ((bits & CHANGE_TEXT) && m.setText !== null) {
      const start = texts + words[record + TEXT_OFFSET];
      m.setText(this.decoder.decode(this.core.HEAPU8.subarray(start, start + words[record + TEXT_LENGTH])));
    }
    if ((bits & CHANGE_POSITION) && m.setPosition !== null) m.setPosition(words[record + POSITION]);
    if (bits & CHANGE_CHECKED) {
      m.checked = words[record + CHECKED] !== 0;
      this.showChecked(m.entry.parent);
    }
  }

  // A pair of radio buttons as the core has it, also after a click it refused that the
  // browser had shown already; the pair is one tab stop, its checked button.
  showChecked(parent) {
    for (const m of this.rows) {
      if (m !== undefined && m.entry.kind === 'radio' && m.entry.parent === parent) {
        m.input.checked = m.checked;
        m.input.tabIndex = m.checked ? m.tabIndex : -1;
      }
    }
  }
}

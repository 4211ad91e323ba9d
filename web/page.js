// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the window built in HTML from the core's layout table, the user's input forwarded
// to the core by control row and the changes applied after each, the timers, the focus
// reported, the core's calls answered (the clipboard, its message, the closing), the window
// scaled to the browser, and the start-up.
import createSternpendelCore from './core.js';
import { coreWasm } from './core_wasm.js';
import { Mirror, controlMirror } from './mirror.js';
import { makeScrollBar } from './scroll_bar.js';
import { SurfaceView, makePictureCanvas, makeSurfaceCanvas } from './surfaces.js';
import { makeTrackBar } from './track_bar.js';
import { font, labelFor, place, px } from './widget.js';

const BUTTON_FACE = '#efefef';
const FOCUSABLE = ['button', 'scrollbar', 'trackbar', 'edit', 'radio'];

const stage = document.getElementById('stage');
let core = null; // the core's module: its exports and its memory
let layout = null;
let mirror = null;
let box = null; // the window
let closed = false;
const byName = new Map();

// Test hook, read by the browser tests and the benchmark only, never by the page: the inputs
// that ran a handler counted by "Control:input" (click, move, tick) with their durations,
// including the changes shown, and the core's share of them apart; the controls' mirrors by
// name; and send(name, input, position), an input as the page's widgets send it.
const counts = {};
const perf = { created: 0, firstScene: 0, times: {}, coreTimes: {} };
const testHook = {
  counts, perf, mirrors: byName,
  send: (name, input, position) => send(byName.get(name), input, position),
};

function supported() {
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function' ||
      typeof DecompressionStream !== 'function') {
    return false;
  }
  const canvas = document.createElement('canvas');
  return !!(canvas.getContext && canvas.getContext('2d') && window.ImageData);
}

// --- input to the core ---

// One input on a control; its changes are shown before it returns.
function send(m, input, position) {
  if (closed || m === undefined) return false;
  const started = performance.now();
  const ran = (input === 'click' ? core._sp_click(m.row)
    : input === 'move' ? core._sp_move(m.row, position) : core._sp_tick(m.row)) !== 0;
  const handled = performance.now();
  if (!closed) mirror.apply();
  if (ran) {
    const key = m.entry.name + ':' + input;
    counts[key] = (counts[key] || 0) + 1;
    const times = perf.times[key] || (perf.times[key] = []);
    const coreTimes = perf.coreTimes[key] || (perf.coreTimes[key] = []);
    if (times.length < 4000) {
      times.push(performance.now() - started);
      coreTimes.push(handled - started);
    }
  }
  return ran;
}

// A scroll bar or the track bar moved: the core expects the position shown already, and a
// move it refuses leaves the thumb where it was.
function move(m, position) {
  const before = m.position;
  m.setPosition(position);
  if (send(m, 'move', position)) return true;
  m.setPosition(before);
  return false;
}

function isShown(element) {
  for (let e = element; e && e !== stage; e = e.parentElement) {
    if (e.style.display === 'none') return false;
  }
  return true;
}

function usable(m) {
  return !closed && m.visible && m.enabled && isShown(m.element);
}

const timers = {
  start(m) {
    this.stop(m);
    if (!closed) m.interval = setInterval(() => send(m, 'tick'), m.entry.interval);
  },
  stop(m) {
    if (m.interval !== null) clearInterval(m.interval);
    m.interval = null;
  },
};

function stopTimers() {
  for (const m of byName.values()) if (m.entry.kind === 'timer') timers.stop(m);
}

// --- the front end's calls from the core ---

const frontEnd = {
  // During a handler: the changes so far on screen.
  applyPending() {
    if (mirror !== null && !closed) mirror.apply();
  },

  startClipboard(pointer, width, height) {
    if (!navigator.clipboard || typeof navigator.clipboard.write !== 'function' ||
        typeof ClipboardItem === 'undefined') {
      return false;
    }
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const pixels = new Uint8ClampedArray(core.HEAPU8.buffer, pointer, width * height * 4).slice();
    canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
    const png = new Promise((resolve, reject) => {
      canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no PNG'))), 'image/png');
    });
    const text = core.UTF8ToString(core._sp_clipboard_error());
    try {
      navigator.clipboard.write([new ClipboardItem({ 'image/png': png })])
        .then(() => { document.body.dataset.clipboard = 'written'; })
        .catch(() => { document.body.dataset.clipboard = 'refused'; frontEnd.showError(text); });
    } catch (error) {
      return false;
    }
    return true;
  },

  showError(text) {
    const dialog = document.getElementById('dialog');
    document.getElementById('dialog-text').textContent = text;
    dialogReturn = document.activeElement;
    dialog.hidden = false;
    document.getElementById('dialog-ok').focus();
  },

  // A page cannot close its tab: everything stops and a plain screen offers a new start.
  closeWindow() {
    closed = true;
    stopTimers();
    stage.style.display = 'none';
    const screen = document.getElementById('closed');
    const notices = document.getElementById('notices');
    notices.hidden = false;
    screen.appendChild(notices);
    screen.hidden = false;
    document.getElementById('restart').focus();
  },
};

let dialogReturn = null;
document.getElementById('dialog-ok').addEventListener('click', () => {
  document.getElementById('dialog').hidden = true;
  if (dialogReturn && dialogReturn.focus) dialogReturn.focus();
});
document.getElementById('restart').addEventListener('click', () => { location.reload(); });

// --- making the controls ---

function fillOf(entry) {
  return entry.buttonFace ? BUTTON_FACE : entry.fill;
}

const widgetInput = { usable, move, rows: null };

// A picture that is not on screen at first (the info page's) is drawn after the first scene,
// which it would delay by milliseconds.
const laterPictures = [];

function hiddenAtStart(entry) {
  for (let e = entry; e !== undefined; e = layout.controls.find((c) => c.name === e.parent)) {
    if (e.hidden) return true;
  }
  return false;
}

function makeButton(entry, m) {
  const button = document.createElement('button');
  button.type = 'button';
  place(button, entry);
  font(button, entry);
  button.textContent = entry.caption || '';
  button.style.backgroundColor = fillOf(entry);
  // A held key clicks once; Return clicks like Space, as on the desktop.
  button.addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      if (!event.repeat && usable(m)) button.click();
    }
  });
  button.addEventListener('click', () => {
    if (usable(m)) send(m, 'click');
  });
  m.setText = (text) => { button.textContent = text; };
  return button;
}

function makeEdit(entry, m) {
  const input = document.createElement('input');
  input.type = 'text';
  input.className = 'edit';
  input.spellcheck = false;
  input.autocomplete = 'off';
  place(input, entry);
  font(input, entry);
  input.style.backgroundColor = entry.fill || '#ffffff';
  input.style.color = entry.ink || '#000000';
  input.readOnly = entry.readOnly;
  const label = labelFor(entry, layout.controls);
  if (label) input.setAttribute('aria-label', label);
  m.input = input;
  m.setText = (text) => { input.value = text; };
  return input;
}

function makeRadio(entry, m) {
  const label = document.createElement('label');
  label.className = 'radio';
  place(label, entry);
  font(label, entry);
  if (entry.fill) label.style.backgroundColor = entry.fill;
  label.style.color = entry.ink || '#000000';
  const input = document.createElement('input');
  input.type = 'radio';
  input.name = 'group-' + entry.parent;
  input.checked = entry.checked;
  const caption = document.createTextNode(entry.caption || '');
  label.append(input, caption);
  m.input = input;
  m.setText = (text) => { caption.data = text; };
  // The browser checks the button first; the core says whether it stays so.
  input.addEventListener('change', () => {
    if (!input.checked) return;
    send(m, 'click');
    mirror.showChecked(entry.parent);
  });
  return label;
}

function makeLabel(entry, m) {
  const label = document.createElement('div');
  label.className = 'label';
  place(label, entry);
  font(label, entry);
  label.style.color = entry.ink || '#000000';
  label.textContent = entry.caption || '';
  if (entry.fitText) {
    // At least as wide as its text.
    label.style.width = entry.width === 0 ? 'auto' : 'max-content';
    label.style.minWidth = px(entry.width);
  }
  m.setText = (text) => { label.textContent = text; };
  return label;
}

function makeSurface(entry, kind) {
  const holder = document.createElement('div');
  place(holder, entry);
  holder.style.overflow = 'hidden';
  const scene = kind === 'scene';
  const width = scene ? core._sp_scene_width() : core._sp_diagram_width();
  const height = scene ? core._sp_scene_height() : core._sp_diagram_height();
  const canvas = makeSurfaceCanvas(width, height);
  canvas.id = kind;
  canvas.setAttribute('role', 'img');
  canvas.setAttribute('aria-label', scene
    ? 'Stern und Planet um ihren Schwerpunkt, unten das Fernrohr'
    : 'Geschwindigkeit des Sterns in Richtung des Beobachters über der Zeit');
  holder.appendChild(canvas);
  const view = new SurfaceView(core, canvas, scene ? () => core._sp_scene_rgba() : () => core._sp_diagram_rgba());
  if (scene) {
    holder.classList.add('panel');
    mirror.scene = view;
  } else {
    mirror.diagram = view;
  }
  return holder;
}

function makeControl(row, entry, m) {
  switch (entry.kind) {
    case 'scene':
    case 'diagram':
      return makeSurface(entry, entry.kind);
    case 'panel': {
      const panel = document.createElement('div');
      panel.className = 'panel' + (entry.flat ? '' : ' raised');
      place(panel, entry);
      panel.style.backgroundColor = fillOf(entry);
      return panel;
    }
    case 'image': {
      const holder = document.createElement('div');
      place(holder, entry);
      holder.style.overflow = 'hidden';
      const draw = () => holder.appendChild(makePictureCanvas(core, row));
      if (hiddenAtStart(entry)) laterPictures.push(draw);
      else draw();
      return holder;
    }
    case 'frame': {
      const frame = document.createElement('div');
      frame.className = 'frame';
      place(frame, entry);
      frame.style.borderColor = entry.ink || '#000000';
      return frame;
    }
    case 'button': return makeButton(entry, m);
    case 'label': return makeLabel(entry, m);
    case 'scrollbar': return makeScrollBar(entry, m, widgetInput);
    case 'trackbar': return makeTrackBar(entry, m, widgetInput);
    case 'edit': return makeEdit(entry, m);
    case 'radio': return makeRadio(entry, m);
    default: return null;
  }
}

function tabStops() {
  return [...box.querySelectorAll('[tabindex]')]
    .filter((e) => e.tabIndex > 0 && !e.disabled && e.getClientRects().length > 0)
    .sort((a, b) => a.tabIndex - b.tabIndex);
}

// The control an element belongs to, by its row; -1 for none of the window's.
function rowOf(element) {
  const control = element instanceof Element ? element.closest('[data-name]') : null;
  const m = control && box.contains(control) ? byName.get(control.dataset.name) : undefined;
  return m === undefined ? -1 : m.row;
}

function build() {
  layout = JSON.parse(core.UTF8ToString(core._sp_layout()));
  widgetInput.rows = layout.controls;
  mirror = new Mirror(core, timers);
  const windowRow = layout.controls.find((c) => c.kind === 'form');
  document.title = windowRow.caption || document.title;
  box = document.createElement('div');
  box.id = 'window';
  box.setAttribute('role', 'application');
  box.setAttribute('aria-label', windowRow.caption || 'Sternpendel');
  box.style.width = px(layout.extent.width);
  box.style.height = px(layout.extent.height);
  box.style.backgroundColor = windowRow.fill;
  font(box, windowRow);
  const parents = new Map([[windowRow.name, box]]);
  layout.controls.forEach((entry, row) => {
    if (entry === windowRow) return;
    const m = controlMirror(row, entry);
    if (entry.kind === 'timer') {
      byName.set(entry.name, m);
      mirror.add(m);
      return;
    }
    const parent = parents.get(entry.parent);
    if (!parent) return;
    const element = makeControl(row, entry, m);
    if (element === null) return;
    if (entry.hidden) element.style.display = 'none';
    parent.appendChild(element);
    // The scene draws its own children into its surface.
    if (entry.kind !== 'scene') parents.set(entry.name, element);
    m.element = element;
    byName.set(entry.name, m);
    mirror.add(m);
  });
  // Tab order: the layout's chain; everything else takes no focus by Tab.
  let index = 1;
  for (const name of layout.tabChain) {
    const m = byName.get(name);
    if (!m || !FOCUSABLE.includes(m.entry.kind)) continue;
    m.tabIndex = index++;
    (m.input || m.element).tabIndex = m.tabIndex;
  }
  for (const entry of layout.controls) if (entry.kind === 'radio') mirror.showChecked(entry.parent);
  // Tab wraps round within the window, as on the desktop, instead of leaving for the browser.
  box.addEventListener('keydown', (event) => {
    if (event.key !== 'Tab') return;
    const stops = tabStops();
    if (stops.length === 0) return;
    const first = stops[0];
    const last = stops[stops.length - 1];
    if (!event.shiftKey && document.activeElement === last) {
      event.preventDefault();
      first.focus();
    } else if (event.shiftKey && document.activeElement === first) {
      event.preventDefault();
      last.focus();
    }
  });
  // The core keeps track of the focus, to hand it on when its control goes.
  box.addEventListener('focusin', (event) => {
    if (!closed) core._sp_focus(rowOf(event.target));
  });
  box.addEventListener('focusout', (event) => {
    if (!closed && !box.contains(event.relatedTarget)) core._sp_focus(-1);
  });
  stage.appendChild(box);
  fit();
  window.addEventListener('resize', fit);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
}

// The whole window scaled to the viewport, keeping its proportions, centred.
function fit() {
  const width = layout.extent.width;
  const height = layout.extent.height;
  const viewWidth = document.documentElement.clientWidth;
  const viewHeight = document.documentElement.clientHeight;
  let scale = Math.min(viewWidth / width, viewHeight / height);
  if (!(scale > 0)) scale = 1;
  box.style.transform = scale === 1 ? 'none' : `scale(${scale})`;
  const top = Math.floor((viewHeight - height * scale) / 2);
  box.style.left = px(Math.floor((viewWidth - width * scale) / 2));
  box.style.top = px(top);
  // The notices where the window leaves room below it; the closing screen shows them always.
  const notices = document.getElementById('notices');
  if (!closed) notices.hidden = viewHeight - (top + height * scale) < 18;
}

// The core's WebAssembly from its gzip text in the page, compiled while it is unpacked.
function instantiateWasm(imports, receive) {
  let bytes;
  if (typeof Uint8Array.fromBase64 === 'function') {
    bytes = Uint8Array.fromBase64(coreWasm);
  } else {
    const text = atob(coreWasm);
    bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  }
  const wasm = () => new Response(new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip')),
    { headers: { 'Content-Type': 'application/wasm' } });
  const made = typeof WebAssembly.instantiateStreaming === 'function'
    ? WebAssembly.instantiateStreaming(wasm(), imports)
    : wasm().arrayBuffer().then((binary) => WebAssembly.instantiate(binary, imports));
  made.then((result) => receive(result.instance, result.module));
  return {};
}

async function start() {
  if (!supported()) {
    document.getElementById('unsupported').hidden = false;
    return;
  }
  window.sternpendelTestHook = testHook;
  core = await createSternpendelCore({ frontEnd, instantiateWasm });
  core._sp_create();
  perf.created = performance.now();
  build();
  // The first changes: the create step's, and both surfaces whole.
  mirror.apply();
  const first = tabStops()[0];
  if (first) first.focus();
  perf.firstScene = performance.now();
  // The activation step follows the first paint of the window.
  requestAnimationFrame(() => setTimeout(() => {
    if (closed) return;
    for (const draw of laterPictures.splice(0)) draw();
    core._sp_activate();
    mirror.apply();
    document.body.dataset.ready = 'true';
  }, 0));
}

start();

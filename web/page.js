// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the window built in HTML from the core's layout table, the user's input forwarded
// to the core by control row and the changes applied after each, the timers, the focus
// reported, the core's calls answered (the clipboard, its message, the closing), the window
// scaled to the browser, and the start-up.
import createSternpendelCore from './core.js';
import { coreModule } from './core_wasm.js';
import { Mirror, controlMirror } from './mirror.js';
import { ModalDialog } from './modal_dialog.js';
import { makeScrollBar } from './scroll_bar.js';
import { SurfaceView, makePictureCanvas, makeSurfaceCanvas, showAtFactor } from './surfaces.js';
import { makeTrackBar } from './track_bar.js';
import { font, place, px } from './widget.js';

const BUTTON_FACE = '#efefef';
const FOCUSABLE = ['button', 'scrollbar', 'trackbar', 'edit', 'radio'];

const stage = document.getElementById('stage');
let core = null; // the core's module: its exports and its memory
let layout = null;
let mirror = null;
let box = null; // the window
let closed = false;
let inputOn = null; // the control whose input runs now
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
      typeof DecompressionStream !== 'function' || !coreModule) {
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
  inputOn = m;
  const ran = (input === 'click' ? core._sp_click(m.row)
    : input === 'move' ? core._sp_move(m.row, position) : core._sp_tick(m.row)) !== 0;
  inputOn = null;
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

// Each tick is due an interval after the one before, not after the browser ran it: a browser
// that runs its intervals late (WebKit) would otherwise fall behind by a few ticks a second.
// A tick later than a whole interval is not made up, as with the desktop's timers.
const timers = {
  start(m) {
    this.stop(m);
    if (closed) return;
    const every = m.entry.interval;
    let due = performance.now() + every;
    const tick = () => {
      const handle = m.interval;
      send(m, 'tick');
      if (m.interval !== handle) return; // the tick stopped or restarted its timer
      const now = performance.now();
      due += every;
      if (due < now) due = now + every;
      m.interval = setTimeout(tick, due - now);
    };
    m.interval = setTimeout(tick, every);
  },
  stop(m) {
    if (m.interval !== null) clearTimeout(m.interval);
    m.interval = null;
  },
};

function stopTimers() {
  for (const m of byName.values()) if (m.entry.kind === 'timer') timers.stop(m);
}

// --- the front end's calls from the core ---

let decimalSeparator = null; // the code point, 0 for none; null: to be found
window.addEventListener('languagechange', () => { decimalSeparator = null; });

// The browser's language's decimal separator, as one code point; 0 where it has none.
function separatorOfLanguage() {
  const languages = navigator.languages && navigator.languages.length > 0
    ? navigator.languages : navigator.language;
  let format;
  try {
    format = new Intl.NumberFormat(languages);
  } catch (error) {
    format = new Intl.NumberFormat();
  }
  const decimal = format.formatToParts(0.5).find((part) => part.type === 'decimal');
  return decimal ? decimal.value.codePointAt(0) : 0;
}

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
    const text = coreText(core._sp_clipboard_error());
    // The refusal comes after the handler has returned; the message still belongs to the
    // button that ran it.
    const opener = inputOn;
    try {
      navigator.clipboard.write([new ClipboardItem({ 'image/png': png })])
        .then(() => { document.body.dataset.clipboard = 'written'; })
        .catch(() => {
          document.body.dataset.clipboard = 'refused';
          frontEnd.showError(text, opener);
        });
    } catch (error) {
      return false;
    }
    return true;
  },

  // The decimal separator of the browser's language, as the desktop takes the locale's; found
  // once per language, since a number format made anew cost the eccentricity's handler a
  // quarter of a millisecond at each move.
  decimalSeparator() {
    if (decimalSeparator === null) decimalSeparator = separatorOfLanguage();
    return decimalSeparator;
  },

  // Modal, as the desktop's message box; the handler does not wait for it, but nothing in the
  // window takes input until it is closed. The focus then goes back to the control that ran it.
  showError(text, opener = inputOn) {
    document.getElementById('dialog-text').textContent = text;
    const control = opener && (opener.input || opener.element);
    message.open(control || document.activeElement);
  },

  // A page cannot close its tab: everything stops and a plain screen offers a new start.
  closeWindow() {
    closed = true;
    stopTimers();
    message.close();
    notice.close();
    stage.style.display = 'none';
    const screen = document.getElementById('closed');
    document.getElementById('notices-toggle').hidden = false;
    screen.appendChild(document.getElementById('notices'));
    screen.hidden = false;
    document.getElementById('restart').focus();
  },
};

const message = new ModalDialog(document.getElementById('dialog'),
  document.getElementById('dialog-ok'));
document.getElementById('dialog-ok').addEventListener('click', () => message.close());
// The licence notice opens over the page, not beside its toggle, which keeps its place.
const notice = new ModalDialog(document.getElementById('notices-text'),
  document.getElementById('notices-close'));
document.getElementById('notices-toggle').addEventListener('click', (event) => {
  notice.open(event.currentTarget);
});
document.getElementById('notices-close').addEventListener('click', () => notice.close());
document.getElementById('restart').addEventListener('click', () => { location.reload(); });

// --- making the controls ---

function fillOf(entry) {
  return entry.buttonFace ? BUTTON_FACE : entry.fill;
}

const widgetInput = { usable, move };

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
  if (entry.accessibleName) input.setAttribute('aria-label', entry.accessibleName);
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
  input.addEventListener('keydown', (event) => {
    if (!(event.key in RADIO_KEYS) || event.altKey || event.ctrlKey || event.metaKey) return;
    // Not the browser's way round the group: the desktop's, below.
    event.preventDefault();
    const next = radioNeighbour(m, RADIO_KEYS[event.key]);
    if (next === null) return;
    // From the checked button the arrow checks the one it leads to.
    if (m.checked && !next.checked) {
      send(next, 'click');
      mirror.showChecked(entry.parent);
    }
    next.input.focus();
  });
  return label;
}

const RADIO_KEYS = { ArrowUp: [0, -1], ArrowDown: [0, 1], ArrowLeft: [-1, 0], ArrowRight: [1, 0] };

// The radio button of the same pair that an arrow leads to from m, as on the desktop: the
// nearest one whose centre lies that way, those in line first; none past the last, no wrap.
function radioNeighbour(m, [dx, dy]) {
  const centre = (e) => [e.left + Math.floor((e.width - 1) / 2), e.top + Math.floor((e.height - 1) / 2)];
  const overlaps = (a, b, along) => (along === 'x'
    ? a.left < b.left + b.width - 1 && b.left < a.left + a.width - 1
    : a.top < b.top + b.height - 1 && b.top < a.top + a.height - 1);
  const [gx, gy] = centre(m.entry);
  let best = null;
  let bestScore = Infinity;
  for (const other of byName.values()) {
    if (other === m || other.entry.kind !== 'radio' || other.entry.parent !== m.entry.parent ||
        !usable(other)) {
      continue;
    }
    const [x, y] = centre(other.entry);
    if ((dx !== 0 && Math.sign(x - gx) !== dx) || (dy !== 0 && Math.sign(y - gy) !== dy)) continue;
    const inLine = dy !== 0 ? overlaps(other.entry, m.entry, 'x') : overlaps(other.entry, m.entry, 'y');
    const score = inLine
      ? (dy !== 0 ? Math.abs(y - gy) * 65536 + Math.abs(x - gx) : Math.abs(x - gx) * 65536 + Math.abs(y - gy))
      : 2 ** 30 + (x - gx) ** 2 + (y - gy) ** 2;
    if (score < bestScore) {
      best = other;
      bestScore = score;
    }
  }
  return best;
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
  canvas.setAttribute('aria-label', entry.accessibleName);
  holder.appendChild(canvas);
  const view = new SurfaceView(core, canvas,
    scene ? () => core._sp_scene_rgba() : () => core._sp_diagram_rgba(), windowOrigin(entry));
  if (scene) {
    holder.classList.add('panel');
    mirror.scene = view;
  } else {
    mirror.diagram = view;
  }
  return holder;
}

// A control's top left in the window's own pixels, through its parents.
function windowOrigin(entry) {
  let x = 0;
  let y = 0;
  for (let e = entry; e && e.kind !== 'form';
    e = layout.controls.find((c) => c.name === e.parent)) {
    x += e.left;
    y += e.top;
  }
  return { x, y };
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
      const draw = () => {
        const canvas = makePictureCanvas(core, row, windowOrigin(entry));
        holder.appendChild(canvas);
        if (entry.picture === 'info') {
          canvas.setAttribute('aria-hidden', 'true');
          holder.appendChild(infoText());
        }
      };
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

// The info picture's words for a screen reader, from the core that letters them into it: the
// title as a heading, then the paragraphs; out of sight, since the picture shows them.
function infoText() {
  const text = document.createElement('div');
  text.className = 'spoken';
  const [title, ...paragraphs] = coreText(core._sp_info_text()).split('\n');
  const heading = document.createElement('h2');
  heading.textContent = title;
  text.appendChild(heading);
  for (const paragraph of paragraphs) {
    const p = document.createElement('p');
    p.textContent = paragraph;
    text.appendChild(p);
  }
  return text;
}

// The core's text at an address, up to its closing zero, decoded in one call: the core's own
// reader looks for the zero byte by byte in script, which costs the start-up 0.4 ms for the
// layout table.
const textDecoder = new TextDecoder();

function coreText(pointer) {
  const bytes = core.HEAPU8;
  return textDecoder.decode(bytes.subarray(pointer, bytes.indexOf(0, pointer)));
}

// A radio pair inside one element, announced as a group by its name. The element takes no
// room, so its buttons keep their places in the parent.
function radioGroup(entry) {
  const group = document.createElement('div');
  group.className = 'group';
  group.setAttribute('role', 'radiogroup');
  group.setAttribute('aria-label', entry.group);
  return group;
}

// Puts each parent's children in the order Tab visits them, as the document's order carries
// the tab order; the rest go first, in their order of creation. The stacking stays the
// layout's order of creation, by z-index.
function orderByTabChain(element, chainIndex) {
  const keyed = [...element.children].map((child) => {
    const inside = orderByTabChain(child, chainIndex);
    const own = chainIndex.get(child);
    return { child, key: own !== undefined ? own : inside };
  });
  keyed.sort((a, b) => a.key - b.key);
  for (const { child } of keyed) element.appendChild(child);
  const first = keyed.find(({ key }) => key >= 0);
  return first ? first.key : -1;
}

function tabStops() {
  return [...box.querySelectorAll('[tabindex="0"]')]
    .filter((e) => !e.disabled && e.getClientRects().length > 0);
}

// The control an element belongs to, by its row; -1 for none of the window's.
function rowOf(element) {
  const control = element instanceof Element ? element.closest('[data-name]') : null;
  const m = control && box.contains(control) ? byName.get(control.dataset.name) : undefined;
  return m === undefined ? -1 : m.row;
}

function build() {
  layout = JSON.parse(coreText(core._sp_layout()));
  mirror = new Mirror(core, timers);
  const windowRow = layout.controls.find((c) => c.kind === 'form');
  document.title = windowRow.caption || document.title;
  box = document.createElement('div');
  box.id = 'window';
  box.setAttribute('role', 'main');
  box.setAttribute('aria-label', windowRow.caption || 'Sternpendel');
  box.style.width = px(layout.extent.width);
  box.style.height = px(layout.extent.height);
  box.style.backgroundColor = windowRow.fill;
  font(box, windowRow);
  const parents = new Map([[windowRow.name, box]]);
  const groups = new Map();
  layout.controls.forEach((entry, row) => {
    if (entry === windowRow) return;
    const m = controlMirror(row, entry);
    if (entry.kind === 'timer') {
      byName.set(entry.name, m);
      mirror.add(m);
      return;
    }
    let parent = parents.get(entry.parent);
    if (!parent) return;
    const element = makeControl(row, entry, m);
    if (element === null) return;
    if (entry.hidden) element.style.display = 'none';
    if (entry.kind === 'radio') {
      if (!groups.has(entry.parent)) {
        groups.set(entry.parent, radioGroup(entry));
        parent.appendChild(groups.get(entry.parent));
      }
      parent = groups.get(entry.parent);
    }
    element.style.zIndex = String(row);
    parent.appendChild(element);
    // The scene draws its own children into its surface.
    if (entry.kind !== 'scene') parents.set(entry.name, element);
    m.element = element;
    byName.set(entry.name, m);
    mirror.add(m);
  });
  // Tab order: the layout's chain, carried by the document's order; everything else takes no
  // focus by Tab.
  const chainIndex = new Map();
  for (const name of layout.tabChain) {
    const m = byName.get(name);
    if (!m || !FOCUSABLE.includes(m.entry.kind)) continue;
    m.tabIndex = 0;
    chainIndex.set(m.element, chainIndex.size);
  }
  for (const m of byName.values()) {
    if (FOCUSABLE.includes(m.entry.kind)) (m.input || m.element).tabIndex = m.tabIndex;
  }
  orderByTabChain(box, chainIndex);
  // A scroll bar tells what its edit field shows ("0,4", "0°"), not its bare position.
  for (const m of byName.values()) {
    const field = m.entry.field ? byName.get(m.entry.field) : undefined;
    if (field === undefined || field.setText === null) continue;
    const setText = field.setText;
    field.setText = (text) => {
      setText(text);
      if (text) m.element.setAttribute('aria-valuetext', text);
      else m.element.removeAttribute('aria-valuetext');
    };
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
  // The browser's own menu nowhere in the window; the scroll bars bring the desktop's.
  box.addEventListener('contextmenu', (event) => event.preventDefault());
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
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', fit);
    window.visualViewport.addEventListener('scroll', fit);
  }
  holdGestures();
}

// Where the browser does not keep to touch-action, a finger's pan, pinch or sideways swipe is
// stopped here, so that it can neither zoom the window away nor take the tab back a page;
// the licence text alone scrolls.
function holdGestures() {
  document.addEventListener('touchmove', (event) => {
    if (event.cancelable && !(event.target instanceof Element && event.target.closest('#notices'))) {
      event.preventDefault();
    }
  }, { passive: false });
  // WebKit's own pinch events.
  document.addEventListener('gesturestart', (event) => event.preventDefault());
}

// The whole window scaled to the viewport, keeping its proportions, centred; to the visible part
// of it where a pinch has zoomed in, so that the window stays whole in sight. A factor of
// device pixels just above a whole one is taken at that whole one, so that the pictures stay
// pixel for pixel; below 1 they are shown area-averaged.
const WHOLE_FACTOR_SLACK = 0.03;

function fit() {
  const width = layout.extent.width;
  const height = layout.extent.height;
  const visual = window.visualViewport;
  const zoom = visual && visual.scale > 0 ? visual.scale : 1;
  const viewWidth = visual ? visual.width : document.documentElement.clientWidth;
  const viewHeight = visual ? visual.height : document.documentElement.clientHeight;
  const viewLeft = visual ? visual.offsetLeft : 0;
  const viewTop = visual ? visual.offsetTop : 0;
  const ratio = (window.devicePixelRatio || 1) * zoom;
  let scale = Math.min(viewWidth / width, viewHeight / height);
  if (!(scale > 0)) scale = 1;
  const whole = Math.floor(scale * ratio);
  if (whole >= 1 && scale * ratio < whole * (1 + WHOLE_FACTOR_SLACK)) scale = whole / ratio;
  box.style.transform = scale === 1 ? 'none' : `scale(${scale})`;
  const left = viewLeft + Math.floor((viewWidth - width * scale) / 2);
  const top = viewTop + Math.floor((viewHeight - height * scale) / 2);
  box.style.left = px(left);
  box.style.top = px(top);
  showAtFactor(scale * ratio, { x: (left - viewLeft) * ratio, y: (top - viewTop) * ratio });
  // The notices' toggle where the window leaves room below it; the closing screen shows it
  // always. Only the toggle goes: the notice itself may be open meanwhile.
  const toggle = document.getElementById('notices-toggle');
  if (!closed) toggle.hidden = viewHeight - (top - viewTop + height * scale) < 18;
}

// The core's WebAssembly, compiled by the script at the head of the page as the rest was read.
function instantiateWasm(imports, receive) {
  coreModule.then((module) => WebAssembly.instantiate(module, imports)
    .then((instance) => receive(instance, module)));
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
    // The pictures drawn now are shown at the window's factor, as the others already are.
    fit();
    core._sp_activate();
    mirror.apply();
    document.body.dataset.ready = 'true';
  }, 0));
}

start();

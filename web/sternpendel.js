// SPDX-License-Identifier: GPL-3.0-or-later
// The browser front end: the window's controls made in HTML from the core's layout table,
// input forwarded to the core's handlers, and after each handler what it changed shown: the
// controls' states, the timers, and the scene's and the diagram's changed pixels.
'use strict';

(function () {
  const BUTTON_FACE = '#efefef';
  const REPEAT_DELAY = 500; // ms before a held arrow or trough starts to repeat
  const REPEAT_INTERVAL = 50;
  const TRACK_THUMB = 20; // the track bar's thumb, along its groove
  const TRACK_PAGE = 2;
  const SCROLL_THUMB_MIN = 16;

  const stage = document.getElementById('stage');

  function supported() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
      return false;
    }
    const canvas = document.createElement('canvas');
    return !!(canvas.getContext && canvas.getContext('2d') && window.ImageData);
  }

  if (!supported()) {
    document.getElementById('unsupported').hidden = false;
    return;
  }
  // The core's script picks this object up as its module.
  const Module = (window.Module = {});

  // What the page knows of each control: its element and what it shows of the core's state,
  // to tell the core's changes from the user's.
  const mirrors = new Map();
  const byName = new Map();
  let layout = null;
  let core = null; // the exported functions
  let closed = false;
  const perf = { created: 0, firstScene: 0, ticks: [] };
  const counts = {}; // handlers run, by name
  window.sternpendel = { perf, counts, mirrors, showState: () => showState(), run: (h) => run(h) };

  // The views are replaced when the memory grows: always read them afresh.
  function heapU8() { return Module.HEAPU8; }
  function heap32() { return Module.HEAP32; }

  function call(name, ...args) {
    const types = args.map((a) => (typeof a === 'string' ? 'string' : 'number'));
    return Module.ccall(name, 'number', types, args);
  }

  // --- the surfaces ---

  class SurfaceView {
    constructor(canvas, dirty, rgba, width, height) {
      this.canvas = canvas;
      this.context = canvas.getContext('2d', { alpha: false });
      this.dirty = dirty;
      this.rgba = rgba;
      this.width = width;
      this.height = height;
      this.image = null;
      this.buffer = null;
      this.pointer = 0;
    }

    // Puts the core's changed areas on the canvas, whole pixels, unscaled.
    show() {
      const areas = call(this.dirty) >> 2;
      const h32 = heap32();
      const count = h32[areas];
      if (count === 0) return;
      const pointer = call(this.rgba);
      const memory = heapU8().buffer;
      if (this.image === null || this.buffer !== memory || this.pointer !== pointer) {
        this.image = new ImageData(
          new Uint8ClampedArray(memory, pointer, this.width * this.height * 4), this.width, this.height);
        this.buffer = memory;
        this.pointer = pointer;
      }
      for (let i = 0; i < count; ++i) {
        const at = areas + 1 + 4 * i;
        this.context.putImageData(this.image, 0, 0, h32[at], h32[at + 1], h32[at + 2], h32[at + 3]);
      }
    }
  }

  let scene = null;
  let diagram = null;

  // --- showing the core's state ---

  function showState() {
    if (core === null) return;
    const state = JSON.parse(Module.UTF8ToString(call('sp_state')));
    // Hidden first, then shown: a control that hides itself with the focus hands it to the one
    // that takes its place.
    let lostFocus = null;
    let lostTab = -1;
    for (const [name, m] of mirrors) {
      const s = state[name];
      if (!s || !m.element || !m.visible || s.visible) continue;
      if (m.element.contains(document.activeElement)) {
        lostFocus = m;
        lostTab = document.activeElement.tabIndex;
      }
      m.visible = false;
      m.element.style.display = 'none';
    }
    for (const [name, m] of mirrors) {
      const s = state[name];
      if (!s) continue;
      if (m.entry.kind === 'timer') {
        showTimer(m, s);
        continue;
      }
      if (!m.element) continue;
      if (!m.visible && s.visible) {
        m.visible = true;
        m.element.style.display = '';
        if (lostFocus && sameBounds(lostFocus.entry, m.entry) && lostFocus.entry.parent === m.entry.parent) {
          if (s.enabled) {
            focusControl(m);
            lostFocus = null;
          }
        }
      }
      if (m.enabled !== s.enabled) {
        m.enabled = s.enabled;
        setEnabled(m, s.enabled);
      }
      // Typed text stays until a handler writes the field again, also with the text it had.
      if (m.writes !== s.writes) {
        m.writes = s.writes;
        if (m.entry.kind === 'edit') m.input.value = s.text;
      }
      if (m.position !== s.position && m.setPosition) m.setPosition(s.position);
      if (m.entry.kind === 'radio' && m.checked !== s.checked) {
        m.checked = s.checked;
        m.input.checked = s.checked;
        updateRadioTabStops(m.entry.parent);
      }
    }
    // Where no partner takes it, the focus goes on to the next control of the chain.
    if (lostFocus && lostTab > 0) focusNextAfter(lostTab);
    scene.show();
    diagram.show();
  }

  function tabStops() {
    const box = document.getElementById('window');
    return [...box.querySelectorAll('[tabindex]')]
      .filter((e) => e.tabIndex > 0 && !e.disabled && e.getClientRects().length > 0)
      .sort((a, b) => a.tabIndex - b.tabIndex);
  }

  function focusNextAfter(tabIndex) {
    const stops = tabStops();
    const next = stops.find((e) => e.tabIndex > tabIndex) || stops[0];
    if (next) next.focus();
  }

  function sameBounds(a, b) {
    return a.left === b.left && a.top === b.top && a.width === b.width && a.height === b.height;
  }

  function showTimer(m, s) {
    if (closed) return;
    if (!s.enabled) {
      if (m.interval !== null) {
        clearInterval(m.interval);
        m.interval = null;
      }
    } else if (m.interval === null || s.starts !== m.starts) {
      // One stopped and started within the handler starts afresh.
      if (m.interval !== null) clearInterval(m.interval);
      const handler = m.entry.name + 'Timer';
      m.interval = setInterval(() => run(handler), m.entry.interval);
    }
    m.starts = s.starts;
  }

  function stopTimers() {
    for (const m of mirrors.values()) {
      if (m.entry.kind === 'timer' && m.interval !== null) {
        clearInterval(m.interval);
        m.interval = null;
      }
    }
  }

  function setEnabled(m, enabled) {
    const target = m.input || m.element;
    if ('disabled' in target) target.disabled = !enabled;
    m.element.setAttribute('aria-disabled', enabled ? 'false' : 'true');
    m.element.classList.toggle('disabled', !enabled);
  }

  // Runs a handler of the core and shows what it changed.
  function run(handler) {
    if (closed || core === null) return;
    const started = performance.now();
    counts[handler] = (counts[handler] || 0) + 1;
    call('sp_run', handler);
    if (closed) return;
    showState();
    if (handler === 'Timer1Timer' || handler === 'Timer4Timer') {
      if (perf.ticks.length < 4000) perf.ticks.push(performance.now() - started);
    }
  }

  function usable(m) {
    return !closed && m.visible && m.enabled && isShown(m.element);
  }

  function isShown(element) {
    for (let e = element; e && e !== stage; e = e.parentElement) {
      if (e.style.display === 'none') return false;
    }
    return true;
  }

  // --- the front end's calls from the core ---

  Module.showPending = function () { showState(); };

  Module.startClipboard = function (pointer, width, height) {
    if (!navigator.clipboard || typeof navigator.clipboard.write !== 'function' ||
        typeof ClipboardItem === 'undefined') {
      return false;
    }
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const pixels = new Uint8ClampedArray(heapU8().buffer, pointer, width * height * 4).slice();
    canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
    const png = new Promise((resolve, reject) => {
      canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no PNG'))), 'image/png');
    });
    const text = Module.UTF8ToString(call('sp_clipboard_error'));
    try {
      navigator.clipboard.write([new ClipboardItem({ 'image/png': png })])
        .then(() => { document.body.dataset.clipboard = 'written'; })
        .catch(() => { document.body.dataset.clipboard = 'refused'; Module.showError(text); });
    } catch (error) {
      return false;
    }
    return true;
  };

  let dialogReturn = null;
  Module.showError = function (text) {
    const dialog = document.getElementById('dialog');
    document.getElementById('dialog-text').textContent = text;
    dialogReturn = document.activeElement;
    dialog.hidden = false;
    document.getElementById('dialog-ok').focus();
  };
  document.getElementById('dialog-ok').addEventListener('click', () => {
    document.getElementById('dialog').hidden = true;
    if (dialogReturn && dialogReturn.focus) dialogReturn.focus();
  });

  // A page cannot close its tab: everything stops and a plain screen offers a new start.
  Module.closeWindow = function () {
    closed = true;
    stopTimers();
    stage.style.display = 'none';
    const screen = document.getElementById('closed');
    const notices = document.getElementById('notices');
    notices.hidden = false;
    screen.appendChild(notices);
    screen.hidden = false;
    document.getElementById('restart').focus();
  };
  document.getElementById('restart').addEventListener('click', () => { location.reload(); });

  // --- making the controls ---

  function px(v) { return v + 'px'; }

  function place(element, entry) {
    element.classList.add('control');
    element.style.left = px(entry.left);
    element.style.top = px(entry.top);
    element.style.width = px(entry.width);
    element.style.height = px(entry.height);
    element.dataset.name = entry.name;
    element.id = entry.name;
  }

  function font(element, entry) {
    if (entry.fontPixels > 0) {
      element.style.fontSize = px(entry.fontPixels);
      element.style.fontWeight = entry.bold ? '700' : '400';
    }
  }

  function fillOf(entry) {
    return entry.buttonFace ? BUTTON_FACE : entry.fill;
  }

  // The labels that stand just above a control in its parent and overlap it sideways name it.
  function labelFor(entry) {
    const names = layout.controls
      .filter((c) => c.kind === 'label' && c.parent === entry.parent && c.top < entry.top &&
        c.top >= entry.top - 50 && c.left < entry.left + entry.width &&
        entry.left < c.left + Math.max(c.width, 1))
      .sort((a, b) => a.top - b.top || a.left - b.left);
    return names.map((c) => c.caption.trim()).join(' ');
  }

  function makeSurfaceCanvas(width, height) {
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = px(width);
    canvas.style.height = px(height);
    return canvas;
  }

  function makePictureCanvas(name) {
    const pointer = call('sp_picture', name);
    const size = call('sp_picture_size') >> 2;
    const width = heap32()[size];
    const height = heap32()[size + 1];
    const canvas = makeSurfaceCanvas(width, height);
    if (pointer !== 0) {
      const pixels = new Uint8ClampedArray(heapU8().buffer, pointer, width * height * 4).slice();
      canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
    }
    return canvas;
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
      if (usable(m)) run(entry.name + 'Click');
    });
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
    const label = labelFor(entry);
    if (label) input.setAttribute('aria-label', label);
    m.input = input;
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
    label.appendChild(input);
    label.appendChild(document.createTextNode(entry.caption || ''));
    m.input = input;
    m.checked = entry.checked;
    // Only the button that becomes checked raises its click.
    input.addEventListener('change', () => {
      if (!input.checked) return;
      if (!usable(m)) return;
      if (call('sp_check_radio', entry.name)) run(entry.name + 'Click');
      else showState();
    });
    return label;
  }

  // A pair of radio buttons is one tab stop: the checked one.
  function updateRadioTabStops(parent) {
    for (const m of mirrors.values()) {
      if (m.entry.kind === 'radio' && m.entry.parent === parent) {
        m.input.tabIndex = m.input.checked ? m.tabIndex : -1;
      }
    }
  }

  // Repeats an action while a pointer is held, after a delay, until it says stop.
  function holdRepeat(action) {
    let timer = setTimeout(function again() {
      if (action() === false) { timer = null; return; }
      timer = setTimeout(again, REPEAT_INTERVAL);
    }, REPEAT_DELAY);
    return () => { if (timer !== null) clearTimeout(timer); timer = null; };
  }

  // The position under a pointer in the control's own (unscaled) coordinates.
  function localPoint(element, event) {
    const rect = element.getBoundingClientRect();
    const scale = rect.width / element.offsetWidth;
    return { x: (event.clientX - rect.left) / scale, y: (event.clientY - rect.top) / (rect.height / element.offsetHeight) };
  }

  function makeScrollBar(entry, m) {
    const bar = document.createElement('div');
    bar.className = 'scrollbar';
    place(bar, entry);
    bar.setAttribute('role', 'scrollbar');
    bar.setAttribute('aria-orientation', 'horizontal');
    bar.setAttribute('aria-valuemin', entry.minimum);
    bar.setAttribute('aria-valuemax', entry.maximum);
    const label = labelFor(entry);
    if (label) bar.setAttribute('aria-label', label);
    const down = document.createElement('div');
    down.className = 'arrow down';
    const up = document.createElement('div');
    up.className = 'arrow up';
    const thumb = document.createElement('div');
    thumb.className = 'thumb';
    bar.append(down, up, thumb);
    const arrow = entry.height;
    const trough = entry.width - 2 * arrow;
    const range = entry.maximum - entry.minimum;
    const thumbLength = Math.max(SCROLL_THUMB_MIN, Math.round(trough / (range + 1)));
    down.style.left = '0px';
    down.style.width = px(arrow);
    up.style.left = px(entry.width - arrow);
    up.style.width = px(arrow);
    thumb.style.width = px(thumbLength);
    const thumbLeft = (position) =>
      arrow + (range === 0 ? 0 : Math.round(((position - entry.minimum) * (trough - thumbLength)) / range));

    m.position = entry.position;
    m.setPosition = (position) => {
      m.position = position;
      thumb.style.left = px(thumbLeft(position));
      bar.setAttribute('aria-valuenow', position);
    };
    m.setPosition(entry.position);

    // One change to a new position: a jump is reported once.
    const change = (position) => {
      position = Math.min(entry.maximum, Math.max(entry.minimum, position));
      if (position === m.position) return false;
      call('sp_set_position', entry.name, position);
      m.setPosition(position);
      run(entry.name + 'Change');
      return true;
    };
    // A dragged thumb passes every position on the way, each with its own change.
    const dragTo = (position) => {
      position = Math.min(entry.maximum, Math.max(entry.minimum, position));
      const step = position > m.position ? 1 : -1;
      while (m.position !== position && usable(m)) change(m.position + step);
    };

    let stopRepeat = null;
    let drag = null;
    bar.addEventListener('pointerdown', (event) => {
      if (!usable(m) || event.button > 0) return;
      event.preventDefault();
      bar.focus();
      const point = localPoint(bar, event);
      bar.setPointerCapture(event.pointerId);
      if (point.x < arrow) {
        change(m.position - 1);
        stopRepeat = holdRepeat(() => change(m.position - 1));
      } else if (point.x >= entry.width - arrow) {
        change(m.position + 1);
        stopRepeat = holdRepeat(() => change(m.position + 1));
      } else {
        const left = thumbLeft(m.position);
        if (point.x >= left && point.x < left + thumbLength) {
          drag = { grab: point.x - left };
        } else {
          // Beside the thumb: one step towards the pointer, repeated until the thumb is there.
          const towards = point.x < left ? -1 : 1;
          change(m.position + towards);
          stopRepeat = holdRepeat(() => {
            const l = thumbLeft(m.position);
            if ((towards < 0 && point.x >= l) || (towards > 0 && point.x < l + thumbLength)) return false;
            return change(m.position + towards);
          });
        }
      }
    });
    bar.addEventListener('pointermove', (event) => {
      if (drag === null) return;
      const point = localPoint(bar, event);
      const along = point.x - drag.grab - arrow;
      const span = trough - thumbLength;
      dragTo(entry.minimum + Math.round((along * range) / span));
    });
    const end = () => {
      if (stopRepeat) stopRepeat();
      stopRepeat = null;
      drag = null;
    };
    bar.addEventListener('pointerup', end);
    bar.addEventListener('pointercancel', end);
    bar.addEventListener('lostpointercapture', end);
    bar.addEventListener('keydown', (event) => {
      if (!usable(m)) return;
      const keys = {
        ArrowLeft: -1, ArrowUp: -1, PageUp: -1, ArrowRight: 1, ArrowDown: 1, PageDown: 1,
      };
      if (event.key in keys) {
        change(m.position + keys[event.key]);
      } else if (event.key === 'Home') {
        change(entry.minimum);
      } else if (event.key === 'End') {
        change(entry.maximum);
      } else {
        return;
      }
      event.preventDefault();
    });
    return bar;
  }

  function makeTrackBar(entry, m) {
    const track = document.createElement('div');
    track.className = 'trackbar';
    place(track, entry);
    track.setAttribute('role', 'slider');
    track.setAttribute('aria-orientation', 'vertical');
    track.setAttribute('aria-valuemin', entry.minimum);
    track.setAttribute('aria-valuemax', entry.maximum);
    track.setAttribute('aria-label', 'Maßstab des Diagramms');
    const groove = document.createElement('div');
    groove.className = 'groove';
    const thumb = document.createElement('div');
    thumb.className = 'thumb';
    const focusFrame = document.createElement('div');
    focusFrame.className = 'focus';
    // Its left columns lie outside its panel; the visible part is centred on the groove.
    const hidden = Math.max(0, -entry.left);
    const centre = hidden + Math.floor((entry.width - hidden) / 2) - 2;
    const range = entry.maximum - entry.minimum;
    const span = entry.height - TRACK_THUMB;
    groove.style.left = px(centre - 2);
    groove.style.top = px(TRACK_THUMB / 2 - 2);
    groove.style.height = px(span + 4);
    thumb.style.left = px(centre - 6);
    thumb.style.width = '12px';
    thumb.style.height = px(TRACK_THUMB);
    focusFrame.style.left = px(hidden);
    track.append(groove);
    for (let p = entry.minimum; p <= entry.maximum; ++p) {
      const tick = document.createElement('div');
      tick.className = 'tick';
      tick.style.left = px(centre + 8);
      tick.style.top = px(TRACK_THUMB / 2 + Math.round(((p - entry.minimum) * span) / Math.max(range, 1)));
      track.append(tick);
    }
    track.append(thumb, focusFrame);
    const thumbTop = (position) => Math.round(((position - entry.minimum) * span) / Math.max(range, 1));

    m.position = entry.position;
    m.setPosition = (position) => {
      m.position = position;
      thumb.style.top = px(thumbTop(position));
      track.setAttribute('aria-valuenow', position);
    };
    m.setPosition(entry.position);

    // Every notification runs the handler, also one that leaves the position as it was.
    const notify = (position) => {
      position = Math.min(entry.maximum, Math.max(entry.minimum, position));
      call('sp_set_position', entry.name, position);
      m.setPosition(position);
      run(entry.name + 'Change');
    };

    let stopRepeat = null;
    let drag = null;
    let pressed = false;
    track.addEventListener('pointerdown', (event) => {
      if (!usable(m) || event.button > 0) return;
      event.preventDefault();
      track.focus();
      track.setPointerCapture(event.pointerId);
      pressed = true;
      const point = localPoint(track, event);
      const top = thumbTop(m.position);
      if (point.y >= top && point.y < top + TRACK_THUMB) {
        drag = { grab: point.y - top };
      } else {
        const towards = point.y < top ? -1 : 1;
        notify(m.position + towards * TRACK_PAGE);
        stopRepeat = holdRepeat(() => {
          const t = thumbTop(m.position);
          if ((towards < 0 && point.y >= t) || (towards > 0 && point.y < t + TRACK_THUMB)) return false;
          notify(m.position + towards * TRACK_PAGE);
          return true;
        });
      }
    });
    track.addEventListener('pointermove', (event) => {
      if (drag === null) return;
      const point = localPoint(track, event);
      const position = Math.min(entry.maximum, Math.max(entry.minimum,
        entry.minimum + Math.round(((point.y - drag.grab) * range) / span)));
      if (position !== m.position) notify(position);
    });
    const end = () => {
      if (!pressed) return;
      pressed = false;
      if (stopRepeat) stopRepeat();
      stopRepeat = null;
      drag = null;
      if (usable(m)) notify(m.position);
    };
    track.addEventListener('pointerup', end);
    track.addEventListener('pointercancel', end);
    let keyStepping = false;
    track.addEventListener('keydown', (event) => {
      if (!usable(m)) return;
      const keys = {
        ArrowUp: -1, ArrowLeft: -1, ArrowDown: 1, ArrowRight: 1, PageUp: -TRACK_PAGE, PageDown: TRACK_PAGE,
      };
      if (event.key in keys) notify(m.position + keys[event.key]);
      else if (event.key === 'Home') notify(entry.minimum);
      else if (event.key === 'End') notify(entry.maximum);
      else return;
      keyStepping = true;
      event.preventDefault();
    });
    track.addEventListener('keyup', (event) => {
      const navigation = ['ArrowUp', 'ArrowLeft', 'ArrowDown', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End'];
      if (keyStepping && navigation.includes(event.key) && usable(m)) {
        keyStepping = false;
        notify(m.position);
      }
    });
    return track;
  }

  function makeControl(entry, m) {
    switch (entry.kind) {
      case 'panel': {
        if (entry.name === 'Panel1') {
          const holder = document.createElement('div');
          holder.className = 'panel';
          place(holder, entry);
          const canvas = makeSurfaceCanvas(call('sp_scene_width'), call('sp_scene_height'));
          canvas.id = 'scene';
          canvas.setAttribute('role', 'img');
          canvas.setAttribute('aria-label', 'Stern und Planet um ihren Schwerpunkt, unten das Fernrohr');
          holder.appendChild(canvas);
          scene = new SurfaceView(canvas, 'sp_scene_dirty', 'sp_scene_rgba',
            call('sp_scene_width'), call('sp_scene_height'));
          return holder;
        }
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
        if (entry.name === 'Image1') {
          const canvas = makeSurfaceCanvas(call('sp_diagram_width'), call('sp_diagram_height'));
          canvas.id = 'diagram';
          canvas.setAttribute('role', 'img');
          canvas.setAttribute('aria-label', 'Geschwindigkeit des Sterns in Richtung des Beobachters über der Zeit');
          holder.appendChild(canvas);
          diagram = new SurfaceView(canvas, 'sp_diagram_dirty', 'sp_diagram_rgba',
            call('sp_diagram_width'), call('sp_diagram_height'));
        } else {
          holder.appendChild(makePictureCanvas(entry.picture));
        }
        return holder;
      }
      case 'button': return makeButton(entry, m);
      case 'label': {
        const label = document.createElement('div');
        label.className = 'label';
        place(label, entry);
        font(label, entry);
        label.style.color = entry.ink || '#000000';
        label.textContent = entry.caption || '';
        if (entry.fitText) {
          // At least as wide as its text.
          label.style.width = entry.width === 0 ? 'auto' : '';
          label.style.minWidth = px(entry.width);
          if (entry.width !== 0) label.style.width = 'max-content';
        }
        return label;
      }
      case 'frame': {
        const frame = document.createElement('div');
        frame.className = 'frame';
        place(frame, entry);
        frame.style.borderColor = entry.ink || '#000000';
        return frame;
      }
      case 'scrollbar': return makeScrollBar(entry, m);
      case 'trackbar': return makeTrackBar(entry, m);
      case 'edit': return makeEdit(entry, m);
      case 'radio': return makeRadio(entry, m);
      default: return null;
    }
  }

  function focusControl(m) {
    (m.input || m.element).focus();
  }

  function build() {
    layout = JSON.parse(Module.UTF8ToString(call('sp_layout')));
    for (const entry of layout.controls) byName.set(entry.name, entry);
    const windowSpec = layout.controls.find((c) => c.kind === 'form');
    document.title = windowSpec.caption || document.title;
    const box = document.createElement('div');
    box.id = 'window';
    box.setAttribute('role', 'application');
    box.setAttribute('aria-label', windowSpec.caption || 'Sternpendel');
    box.style.width = px(layout.extent.width);
    box.style.height = px(layout.extent.height);
    box.style.backgroundColor = windowSpec.fill;
    font(box, windowSpec);
    const elements = new Map([[windowSpec.name, box]]);
    for (const entry of layout.controls) {
      if (entry === windowSpec) continue;
      const m = {
        entry, element: null, input: null, visible: !entry.hidden, enabled: true,
        writes: 0, position: entry.position, checked: entry.checked,
        interval: null, starts: 0, tabIndex: -1, setPosition: null,
      };
      if (entry.kind === 'timer') {
        mirrors.set(entry.name, m);
        continue;
      }
      const parent = elements.get(entry.parent);
      if (!parent) continue;
      const element = makeControl(entry, m);
      if (element === null) continue;
      if (entry.hidden) element.style.display = 'none';
      parent.appendChild(element);
      // The scene draws its own children into its surface.
      if (entry.name !== 'Panel1') elements.set(entry.name, element);
      m.element = element;
      mirrors.set(entry.name, m);
    }
    // Tab order: the layout's chain; everything else takes no focus by Tab.
    const focusable = ['button', 'scrollbar', 'trackbar', 'edit', 'radio'];
    let index = 1;
    for (const name of layout.tabChain) {
      const m = mirrors.get(name);
      if (!m || !focusable.includes(m.entry.kind)) continue;
      m.tabIndex = index++;
      (m.input || m.element).tabIndex = m.tabIndex;
    }
    for (const entry of layout.controls) if (entry.kind === 'radio') updateRadioTabStops(entry.parent);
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
    stage.appendChild(box);
    fit();
    window.addEventListener('resize', fit);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', fit);
  }

  // The whole window scaled to the viewport, keeping its proportions, centred.
  function fit() {
    const box = document.getElementById('window');
    if (!box) return;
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

  Module.onRuntimeInitialized = function () {
    call('sp_create');
    perf.created = performance.now();
    build();
    core = Module;
    mirrors.get('Button1') && focusControl(mirrors.get('Button1'));
    scene.show();
    diagram.show();
    showState();
    perf.firstScene = performance.now();
    // The activation step follows the first paint of the window.
    requestAnimationFrame(() => setTimeout(() => {
      if (closed) return;
      call('sp_activate');
      showState();
      document.body.dataset.ready = 'true';
    }, 0));
  };

  // The core's script is text until here, so that an unsupported browser never runs it.
  const source = document.getElementById('core-source');
  const script = document.createElement('script');
  script.textContent = source.textContent;
  source.remove();
  document.body.appendChild(script);
})();

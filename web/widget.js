// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's widgets share: an element placed at its layout box in its font, a pointer's
// place in a widget's own coordinates, the repeat of a held pointer.

const REPEAT_DELAY = 500; // ms before a held arrow or trough starts to repeat
const REPEAT_INTERVAL = 50;

export function px(value) {
  return value + 'px';
}

export function place(element, entry) {
  element.classList.add('control');
  element.style.left = px(entry.left);
  element.style.top = px(entry.top);
  element.style.width = px(entry.width);
  element.style.height = px(entry.height);
  element.dataset.name = entry.name;
  element.id = entry.name;
}

export function font(element, entry) {
  if (entry.fontPixels > 0) {
    element.style.fontSize = px(entry.fontPixels);
    element.style.fontWeight = entry.bold ? '700' : '400';
  }
}

// The element of a scroll bar or the track bar, announced as a range of positions.
export function rangeElement(entry, className, role, orientation) {
  const element = document.createElement('div');
  element.className = className;
  place(element, entry);
  element.setAttribute('role', role);
  element.setAttribute('aria-orientation', orientation);
  element.setAttribute('aria-valuemin', entry.minimum);
  element.setAttribute('aria-valuemax', entry.maximum);
  if (entry.accessibleName) element.setAttribute('aria-label', entry.accessibleName);
  return element;
}

// One drawn part of a control, styled by its class.
export function part(className) {
  const element = document.createElement('div');
  element.className = className;
  return element;
}

// A position within the control's range.
export function clampTo(entry, position) {
  return Math.min(entry.maximum, Math.max(entry.minimum, position));
}

// The position under a pointer in the control's own (unscaled) coordinates.
export function localPoint(element, event) {
  const rect = element.getBoundingClientRect();
  return {
    x: (event.clientX - rect.left) / (rect.width / element.offsetWidth),
    y: (event.clientY - rect.top) / (rect.height / element.offsetHeight),
  };
}

// Repeats an action while a pointer is held, after a delay, until it says stop; the returned
// function ends the repeat.
export function holdRepeat(action) {
  let timer = setTimeout(function again() {
    if (action() === false) {
      timer = null;
      return;
    }
    timer = setTimeout(again, REPEAT_INTERVAL);
  }, REPEAT_DELAY);
  return () => {
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
}

// The toolkit's mapping between a range and the pixels a thumb can travel: integer arithmetic
// with rounding to the nearest pixel and the nearest position, so that a thumb stands, and a
// click finds, exactly where the desktop's does.
export function pixelOfPosition(minimum, maximum, position, span) {
  if (span <= 0 || position < minimum || maximum <= minimum) return 0;
  if (position > maximum) return span;
  const range = maximum - minimum;
  const p = position - minimum;
  if (range > span) return Math.floor((2 * p * span + range) / (2 * range));
  const div = Math.floor(span / range);
  const mod = span % range;
  return p * div + Math.floor((2 * p * mod + range) / (2 * range));
}

export function positionOfPixel(minimum, maximum, pixel, span) {
  if (span <= 0 || pixel <= 0) return minimum;
  if (pixel >= span) return maximum;
  const range = maximum - minimum;
  if (span > range) return minimum + Math.floor((2 * pixel * range + span) / (2 * span));
  const div = Math.floor(range / span);
  const mod = range % span;
  return minimum + pixel * div + Math.floor((2 * pixel * mod + span) / (2 * span));
}

const WHEEL_NOTCH = 120; // the toolkit's units of one notch
const WHEEL_LINES = 3; // single steps a notch
const LINE_UNITS = WHEEL_NOTCH / WHEEL_LINES;

// A wheel event in the desktop toolkit's terms: units of 1/120 notch, positive for a wheel
// turned away from the user (up) or to the left; page, for a page step a unit (Ctrl or Shift
// held, or a browser that counts in pages).
export function wheelTurn(event) {
  // Asked first, so that an engine that would turn lines into pixels for a page that reads the
  // deltas first keeps the lines.
  const mode = event.deltaMode;
  let x = event.deltaX;
  let y = event.deltaY;
  // Shift turns a vertical wheel sideways in the browser; the desktop keeps it vertical.
  if (event.shiftKey && y === 0) [x, y] = [0, x];
  const horizontal = Math.abs(x) > Math.abs(y);
  const delta = horizontal ? x : y;
  const page = event.ctrlKey || event.shiftKey || mode === WheelEvent.DOM_DELTA_PAGE;
  let units;
  if (mode === WheelEvent.DOM_DELTA_LINE) {
    units = -delta * LINE_UNITS;
  } else if (mode === WheelEvent.DOM_DELTA_PAGE) {
    units = -delta * WHEEL_NOTCH;
  } else {
    // Pixels: the engines that still give the old notch count give it in the toolkit's
    // units; otherwise a notch is taken as 120 pixels.
    const old = horizontal ? event.wheelDeltaX : event.wheelDeltaY;
    units = old && Math.sign(old) === -Math.sign(delta) ? old : -delta;
  }
  return { units, horizontal, page };
}

// The wheel as the desktop's sliders take it: three single steps a notch, never more than a
// page step at once, with the remainder of a touchpad's small turns kept for the next one and
// dropped when the direction changes or an end is reached. Up leads towards the minimum.
export class WheelSteps {
  constructor(entry, pageStep) {
    this.entry = entry;
    this.pageStep = pageStep;
    this.kept = 0;
  }

  // The position one turn leads to from the given one (also the same one, at an end or for a
  // page turn too small to count: the toolkit still reports a move then), or null where the
  // turn is kept for later or lost.
  target(units, page, position) {
    const offset = units / WHEEL_NOTCH;
    let steps;
    if (page) {
      steps = Math.trunc(Math.max(-this.pageStep, Math.min(this.pageStep, offset * this.pageStep)));
      this.kept = 0;
    } else {
      if (this.kept !== 0 && offset / this.kept < 0) this.kept = 0;
      this.kept += WHEEL_LINES * offset;
      steps = Math.max(-this.pageStep, Math.min(this.pageStep, Math.trunc(this.kept)));
      this.kept -= Math.trunc(this.kept);
      if (steps === 0) {
        // Less than a step: kept while there is room that way, dropped at an end.
        const room = this.kept < 0 ? position < this.entry.maximum : position > this.entry.minimum;
        if (!room) this.kept = 0;
        return null;
      }
    }
    const target = clampTo(this.entry, position - steps);
    if (target === position) this.kept = 0;
    return target;
  }
}

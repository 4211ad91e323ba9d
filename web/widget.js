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

// SPDX-License-Identifier: GPL-3.0-or-later
// The horizontal scroll bar: arrows, trough and a thumb drawn in HTML, moved by pointer, touch
// and keys. Each new position goes to the core as one move; a dragged thumb passes every
// position on the way.
import { clampTo, holdRepeat, localPoint, px, rangeElement } from './widget.js';

const SCROLL_THUMB_MIN = 16;

const SCROLL_KEYS = {
  ArrowLeft: -1, ArrowUp: -1, PageUp: -1, ArrowRight: 1, ArrowDown: 1, PageDown: 1,
};

// input: usable(m), whether the control takes input now; move(m, position), whether the core
// ran a handler for it.
export function makeScrollBar(entry, m, input) {
  const bar = rangeElement(entry, 'scrollbar', 'scrollbar', 'horizontal');
  if (entry.accessibleName) bar.setAttribute('aria-label', entry.accessibleName);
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

  m.setPosition = (position) => {
    m.position = position;
    thumb.style.left = px(thumbLeft(position));
    bar.setAttribute('aria-valuenow', position);
  };
  m.setPosition(entry.position);

  const clamp = (position) => clampTo(entry, position);
  // One move to a new position: a jump is reported once.
  const change = (position) => {
    position = clamp(position);
    return position !== m.position && input.move(m, position);
  };
  const dragTo = (position) => {
    position = clamp(position);
    const step = position > m.position ? 1 : -1;
    while (m.position !== position && input.usable(m)) {
      if (!change(m.position + step)) break;
    }
  };

  let stopRepeat = null;
  let drag = null;
  bar.addEventListener('pointerdown', (event) => {
    if (!input.usable(m) || event.button > 0) return;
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
    dragTo(entry.minimum + Math.round((along * range) / (trough - thumbLength)));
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
    if (!input.usable(m)) return;
    if (event.key in SCROLL_KEYS) change(m.position + SCROLL_KEYS[event.key]);
    else if (event.key === 'Home') change(entry.minimum);
    else if (event.key === 'End') change(entry.maximum);
    else return;
    event.preventDefault();
  });
  return bar;
}

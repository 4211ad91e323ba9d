// SPDX-License-Identifier: GPL-3.0-or-later
// The horizontal scroll bar: arrows, trough and a thumb drawn in HTML, moved by pointer, touch
// keys, the wheel and its context menu. Each new position goes to the core as one move; a
// dragged thumb passes every position on the way. Its parts have the desktop's sizes: arrows
// 14 pixels wide, a thumb of at least 26, placed by the desktop's arithmetic.
import { showContextMenu } from './context_menu.js';
import { WheelSteps, clampTo, holdRepeat, localPoint, part, pixelOfPosition, positionOfPixel, px, rangeElement, wheelTurn } from './widget.js';

const SCROLL_ARROW = 14;
const SCROLL_THUMB_MIN = 26;
const SCROLL_PAGE = 1;

const SCROLL_KEYS = {
  ArrowLeft: -1, ArrowUp: -1, PageUp: -1, ArrowRight: 1, ArrowDown: 1, PageDown: 1,
};

// input: usable(m), whether the control takes input now; move(m, position), whether the core
// ran a handler for it.
export function makeScrollBar(entry, m, input) {
  const bar = rangeElement(entry, 'scrollbar', 'scrollbar', 'horizontal');
  const down = part('arrow down');
  const up = part('arrow up');
  const thumb = part('thumb');
  bar.append(down, up, thumb);
  const arrow = SCROLL_ARROW;
  const trough = entry.width - 2 * arrow;
  const range = entry.maximum - entry.minimum;
  // The thumb's share of the trough is the page's share of the range and the page.
  const thumbLength = Math.min(trough, range === 0 ? trough
    : Math.max(SCROLL_THUMB_MIN, Math.floor((SCROLL_PAGE * trough) / (range + SCROLL_PAGE))));
  const travel = trough - thumbLength;
  down.style.left = '0px';
  down.style.width = px(arrow);
  up.style.left = px(entry.width - arrow);
  up.style.width = px(arrow);
  thumb.style.width = px(thumbLength);
  const thumbLeft = (position) => arrow + pixelOfPosition(entry.minimum, entry.maximum, position, travel);
  // The position whose thumb begins at a pixel of the bar.
  const positionAt = (x) => positionOfPixel(entry.minimum, entry.maximum, Math.floor(x) - arrow, travel);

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
  let fingerDown = false;
  bar.addEventListener('pointerdown', (event) => {
    fingerDown = event.pointerType === 'touch' || event.pointerType === 'pen';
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
    dragTo(positionAt(point.x - drag.grab));
  });
  const end = () => {
    fingerDown = false;
    if (stopRepeat) stopRepeat();
    stopRepeat = null;
    drag = null;
  };
  bar.addEventListener('pointerup', end);
  bar.addEventListener('pointercancel', end);
  bar.addEventListener('lostpointercapture', end);
  let keyboardMenu = false;
  bar.addEventListener('keydown', (event) => {
    keyboardMenu = event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey);
    if (!input.usable(m)) return;
    if (event.key in SCROLL_KEYS) change(m.position + SCROLL_KEYS[event.key]);
    else if (event.key === 'Home') change(entry.minimum);
    else if (event.key === 'End') change(entry.maximum);
    else return;
    event.preventDefault();
  });

  const wheel = new WheelSteps(entry, SCROLL_PAGE);
  bar.addEventListener('wheel', (event) => {
    event.preventDefault();
    if (!input.usable(m)) return;
    const turn = wheelTurn(event);
    const target = wheel.target(turn.units, turn.page, m.position);
    if (target !== null) change(target);
  }, { passive: false });

  // The desktop's menu of a horizontal scroll bar; "Hierher scrollen" puts the thumb's left
  // edge where the menu was asked for, the keyboard's menu asks at the middle.
  bar.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    // A finger held on an arrow repeats it, as on the desktop, and opens no menu.
    if (!input.usable(m) || fingerDown) return;
    const rect = bar.getBoundingClientRect();
    const outside = event.clientX < rect.left || event.clientX >= rect.right ||
      event.clientY < rect.top || event.clientY >= rect.bottom;
    const fromKeys = keyboardMenu || (event.button !== 2 && outside);
    keyboardMenu = false;
    const here = fromKeys ? entry.width / 2 : localPoint(bar, event).x;
    const x = fromKeys ? rect.left + rect.width / 2 : event.clientX;
    const y = fromKeys ? rect.top + rect.height / 2 : event.clientY;
    const step = (by) => () => { if (input.usable(m)) change(m.position + by); };
    showContextMenu([
      { text: 'Hierher scrollen', choose: () => { if (input.usable(m)) change(positionAt(here)); } },
      null,
      { text: 'Linker Rand', choose: () => { if (input.usable(m)) change(entry.minimum); } },
      { text: 'Rechter Rand', choose: () => { if (input.usable(m)) change(entry.maximum); } },
      null,
      { text: 'Eine Seite nach links', choose: step(-SCROLL_PAGE) },
      { text: 'Eine Seite nach rechts', choose: step(SCROLL_PAGE) },
      null,
      { text: 'Nach links scrollen', choose: step(-1) },
      { text: 'Nach rechts scrollen', choose: step(1) },
    ], x, y, bar);
  });
  return bar;
}

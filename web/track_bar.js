// SPDX-License-Identifier: GPL-3.0-or-later
// The vertical track bar: groove, ticks and thumb drawn in HTML, moved by pointer, touch and
// keys and the wheel. It notifies the core of every step and again at the end of a click, a
// drag or a key, also where the position stays; a notch of the wheel is one notification.
import { WheelSteps, clampTo, holdRepeat, localPoint, px, rangeElement, wheelTurn } from './widget.js';

const TRACK_THUMB = 20; // the thumb, along its groove
const TRACK_PAGE = 2;

const TRACK_KEYS = {
  ArrowUp: -1, ArrowLeft: -1, ArrowDown: 1, ArrowRight: 1, PageUp: -TRACK_PAGE, PageDown: TRACK_PAGE,
};
const NAVIGATION = [...Object.keys(TRACK_KEYS), 'Home', 'End'];

// input: usable(m), whether the control takes input now; move(m, position), whether the core
// ran a handler for it.
export function makeTrackBar(entry, m, input) {
  const track = rangeElement(entry, 'trackbar', 'slider', 'vertical');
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

  m.setPosition = (position) => {
    m.position = position;
    thumb.style.top = px(thumbTop(position));
    track.setAttribute('aria-valuenow', position);
  };
  m.setPosition(entry.position);

  const notify = (position) => input.move(m, clampTo(entry, position));

  let stopRepeat = null;
  let drag = null;
  let pressed = false;
  track.addEventListener('pointerdown', (event) => {
    if (!input.usable(m) || event.button > 0) return;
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
        return notify(m.position + towards * TRACK_PAGE);
      });
    }
  });
  track.addEventListener('pointermove', (event) => {
    if (drag === null) return;
    const point = localPoint(track, event);
    const position = clampTo(entry, entry.minimum + Math.round(((point.y - drag.grab) * range) / span));
    if (position !== m.position) notify(position);
  });
  const end = () => {
    if (!pressed) return;
    pressed = false;
    if (stopRepeat) stopRepeat();
    stopRepeat = null;
    drag = null;
    if (input.usable(m)) notify(m.position);
  };
  track.addEventListener('pointerup', end);
  track.addEventListener('pointercancel', end);
  let keyStepping = false;
  track.addEventListener('keydown', (event) => {
    if (!input.usable(m)) return;
    if (event.key in TRACK_KEYS) notify(m.position + TRACK_KEYS[event.key]);
    else if (event.key === 'Home') notify(entry.minimum);
    else if (event.key === 'End') notify(entry.maximum);
    else return;
    keyStepping = true;
    event.preventDefault();
  });
  track.addEventListener('keyup', (event) => {
    if (keyStepping && NAVIGATION.includes(event.key) && input.usable(m)) {
      keyStepping = false;
      notify(m.position);
    }
  });
  const wheel = new WheelSteps(entry, TRACK_PAGE);
  track.addEventListener('wheel', (event) => {
    event.preventDefault();
    if (!input.usable(m)) return;
    const turn = wheelTurn(event);
    // Sideways the desktop's vertical slider takes a turn to the right as one upwards.
    const units = turn.horizontal ? -turn.units : turn.units;
    const target = wheel.target(units, turn.page, m.position);
    if (target !== null) notify(target);
  }, { passive: false });
  return track;
}

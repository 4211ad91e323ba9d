// SPDX-License-Identifier: GPL-3.0-or-later
// The vertical track bar: groove, ticks and thumb drawn in HTML, moved by pointer, touch and
// keys and the wheel. It notifies the core of every step and again at the end of a click, a
// drag or a key, also where the position stays; a notch of the wheel is one notification.
import { WheelSteps, clampTo, holdRepeat, localPoint, part, pixelOfPosition, px, rangeElement, wheelTurn } from './widget.js';

const TRACK_THUMB = 20; // the thumb, along its groove
const TRACK_PAGE = 2;
const TRACK_CENTRE = 10;
const TRACK_TICKS = 25;

const TRACK_KEYS = {
  ArrowUp: -1, ArrowLeft: -1, ArrowDown: 1, ArrowRight: 1, PageUp: -TRACK_PAGE, PageDown: TRACK_PAGE,
};
const NAVIGATION = [...Object.keys(TRACK_KEYS), 'Home', 'End'];

// input: usable(m), whether the control takes input now; move(m, position), whether the core
// ran a handler for it.
export function makeTrackBar(entry, m, input) {
  const track = rangeElement(entry, 'trackbar', 'slider', 'vertical');
  const groove = part('groove');
  const fill = part('fill');
  const thumb = part('thumb');
  const focusFrame = part('focus');
  // The desktop style's places: the groove and the thumb centred on column 10, so that the
  // left columns that the panel cuts off take the thumb's left edge; ticks at column 25, each
  // level with the thumb's middle at its position.
  const hidden = Math.max(0, -entry.left);
  const range = entry.maximum - entry.minimum;
  const span = entry.height - TRACK_THUMB;
  const thumbTop = (position) => pixelOfPosition(entry.minimum, entry.maximum, position, span);
  groove.style.left = px(TRACK_CENTRE - 2);
  groove.style.top = '1px';
  groove.style.height = px(entry.height - 2);
  fill.style.left = groove.style.left;
  fill.style.top = groove.style.top;
  thumb.style.left = px(TRACK_CENTRE - 6);
  thumb.style.width = '13px';
  thumb.style.height = px(TRACK_THUMB - 2);
  // The bar cuts off what its panel covers itself, so that under a finger the panel can let the
  // bar's hit area reach beyond its edges and still show exactly the desktop's pixels.
  if (hidden > TRACK_CENTRE - 6) thumb.style.clipPath = `inset(-4px -4px -4px ${px(hidden - (TRACK_CENTRE - 6))})`;
  focusFrame.style.left = px(hidden);
  track.append(groove, fill);
  for (let p = entry.minimum; p <= entry.maximum; ++p) {
    const tick = part('tick');
    tick.style.left = px(TRACK_TICKS);
    tick.style.top = px(TRACK_THUMB / 2 + thumbTop(p));
    track.append(tick);
  }
  track.append(thumb, focusFrame);

  m.setPosition = (position) => {
    m.position = position;
    thumb.style.top = px(thumbTop(position) + 1);
    fill.style.height = px(thumbTop(position) + TRACK_THUMB / 2 - 1);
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

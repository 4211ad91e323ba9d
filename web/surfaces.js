// SPDX-License-Identifier: GPL-3.0-or-later
// The canvases that show the core's pixel surfaces, the scene's and the diagram's: each a view
// of the surface's own pixels in the core's memory (bytes R, G, B, A there), whose dirty areas
// are put on the canvas, whole pixels, unscaled; and the canvases of the layout's fixed
// pictures. Where the window is shown smaller than its pixels, each of them is shown through a
// reduced copy, area-averaged here rather than by the browser, so that every engine shows the
// same pixels.
import { px } from './widget.js';

// Everything shown through a reduced copy while the window is smaller than 1:1.
const reducible = [];

export function makeSurfaceCanvas(width, height) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.style.width = px(width);
  canvas.style.height = px(height);
  return canvas;
}

// One axis of an area-averaging reduction: target pixel i covers the source's stretch
// [i * step, (i + 1) * step), and each source pixel counts by its overlap with it.
function axisTaps(size, count) {
  const step = size / count;
  const most = Math.ceil(step) + 1;
  const first = new Int32Array(count);
  const taps = new Int32Array(count);
  const weights = new Float64Array(count * most);
  for (let i = 0; i < count; ++i) {
    const from = i * step;
    const to = Math.min(size, (i + 1) * step);
    const j0 = Math.floor(from);
    const j1 = Math.min(size, Math.ceil(to));
    first[i] = j0;
    taps[i] = j1 - j0;
    for (let j = j0; j < j1; ++j) {
      weights[i * most + j - j0] = (Math.min(to, j + 1) - Math.max(from, j)) / (to - from);
    }
  }
  return { size, count, step, most, first, taps, weights };
}

// The source's pixels reduced into the target over target columns [i0, i1) and rows [k0, k1).
function reduceInto(source, target, xs, ys, i0, i1, k0, k1) {
  const width = xs.size;
  const out = target.data;
  const columns = i1 - i0;
  const row = new Float64Array(columns * 3);
  const xFirst = xs.first;
  const xTaps = xs.taps;
  const xWeights = xs.weights;
  const xMost = xs.most;
  for (let k = k0; k < k1; ++k) {
    row.fill(0);
    const taps = ys.taps[k];
    for (let t = 0; t < taps; ++t) {
      const wy = ys.weights[k * ys.most + t];
      const line = (ys.first[k] + t) * width;
      for (let i = i0, r = 0; i < i1; ++i, r += 3) {
        let red = 0;
        let green = 0;
        let blue = 0;
        const n = xTaps[i];
        for (let u = 0, at = (line + xFirst[i]) * 4, w = i * xMost; u < n; ++u, at += 4, ++w) {
          const weight = xWeights[w];
          red += source[at] * weight;
          green += source[at + 1] * weight;
          blue += source[at + 2] * weight;
        }
        row[r] += red * wy;
        row[r + 1] += green * wy;
        row[r + 2] += blue * wy;
      }
    }
    for (let r = 0, at = (k * xs.count + i0) * 4; r < columns * 3; r += 3, at += 4) {
      out[at] = Math.round(row[r]);
      out[at + 1] = Math.round(row[r + 1]);
      out[at + 2] = Math.round(row[r + 2]);
      out[at + 3] = 255;
    }
  }
}

// The reduced copy of one canvas, a second canvas beside it in its holder, laid over it so that
// its pixels fall on whole device pixels; shown only while the factor is below 1.
class Reduced {
  // pixels(): the source's RGBA bytes, width x height, or null while it has none yet (the core
  // hands a surface over whole with its first changes); origin: the holder's place in the window.
  constructor(canvas, pixels, origin) {
    this.canvas = canvas;
    this.pixels = pixels;
    this.origin = origin;
    this.shown = null;
    this.context = null;
    this.image = null;
    this.xs = null;
    this.ys = null;
    this.factor = 1;
  }

  // factor: device pixels per window pixel; at: the window's top left in device pixels.
  show(factor, at) {
    const { width, height } = this.canvas;
    if (!(factor < 1)) {
      if (this.shown !== null) {
        this.shown.remove();
        this.shown = null;
        this.canvas.style.visibility = '';
      }
      this.factor = factor;
      return;
    }
    if (this.shown === null) {
      this.shown = document.createElement('canvas');
      this.shown.className = 'reduced';
      this.shown.setAttribute('aria-hidden', 'true');
      this.context = this.shown.getContext('2d', { alpha: false });
      this.canvas.after(this.shown);
      this.canvas.style.visibility = 'hidden';
    }
    const columns = Math.max(1, Math.round(width * factor));
    const rows = Math.max(1, Math.round(height * factor));
    if (this.factor !== factor || this.image === null) {
      this.factor = factor;
      this.xs = axisTaps(width, columns);
      this.ys = axisTaps(height, rows);
      this.shown.width = columns;
      this.shown.height = rows;
      this.image = new ImageData(columns, rows);
      const pixels = this.pixels();
      if (pixels !== null) {
        reduceInto(pixels, this.image, this.xs, this.ys, 0, columns, 0, rows);
        this.context.putImageData(this.image, 0, 0);
      }
    }
    // Each reduced pixel on one device pixel: the copy is as large in device pixels as it has
    // pixels, and moved by less than one of them onto the device's grid.
    const left = at.x + this.origin.x * factor;
    const top = at.y + this.origin.y * factor;
    this.shown.style.width = (columns / factor) + 'px';
    this.shown.style.height = (rows / factor) + 'px';
    this.shown.style.transform =
      `translate(${(Math.round(left) - left) / factor}px, ${(Math.round(top) - top) / factor}px)`;
  }

  // The source's areas changed, each {left, top, right, bottom}: each reduced anew, and put on
  // the copy in one call.
  update(areas) {
    if (this.shown === null || areas.length === 0) return;
    const xs = this.xs;
    const ys = this.ys;
    let left = xs.count;
    let top = ys.count;
    let right = 0;
    let bottom = 0;
    for (const a of areas) {
      const i0 = Math.floor(a.left / xs.step);
      const i1 = Math.min(xs.count, Math.ceil(a.right / xs.step));
      const k0 = Math.floor(a.top / ys.step);
      const k1 = Math.min(ys.count, Math.ceil(a.bottom / ys.step));
      if (i1 <= i0 || k1 <= k0) continue;
      reduceInto(this.pixels(), this.image, xs, ys, i0, i1, k0, k1);
      left = Math.min(left, i0);
      top = Math.min(top, k0);
      right = Math.max(right, i1);
      bottom = Math.max(bottom, k1);
    }
    if (right > left && bottom > top) {
      this.context.putImageData(this.image, 0, 0, left, top, right - left, bottom - top);
    }
  }
}

// Every canvas of the core's pixels shown at a factor of device pixels per window pixel, the
// window's top left at `at` in device pixels; below 1 through its reduced copy.
export function showAtFactor(factor, at) {
  for (const reduced of reducible) reduced.show(factor, at);
}

export class SurfaceView {
  // rgba: the export that gives the address of the surface's pixels, 0 until the core handed
  // them over; origin: the holder's top left in the window.
  constructor(core, canvas, rgba, origin) {
    this.core = core;
    this.canvas = canvas;
    this.context = canvas.getContext('2d', { alpha: false });
    this.rgba = rgba;
    this.width = canvas.width;
    this.height = canvas.height;
    this.image = null;
    this.buffer = null;
    this.pointer = 0;
    this.areas = []; // the changed areas, not yet on the canvas
    this.reduced = new Reduced(canvas, () => (this.rgba() === 0 ? null : this.view().data), origin);
    reducible.push(this.reduced);
  }

  // A view is dropped when the core's memory grows or the address changes: checked at each
  // paint.
  view() {
    const pointer = this.rgba();
    const memory = this.core.HEAPU8.buffer;
    if (this.image === null || this.buffer !== memory || this.pointer !== pointer) {
      this.image = new ImageData(
        new Uint8ClampedArray(memory, pointer, this.width * this.height * 4), this.width, this.height);
      this.buffer = memory;
      this.pointer = pointer;
    }
    return this.image;
  }

  // A changed area, put on the canvas by the next paint().
  add(left, top, width, height) {
    if (width > 0 && height > 0) this.areas.push({ left, top, right: left + width, bottom: top + height });
  }

  // The changed areas in one call, by their bounding box: a call costs more than its size in
  // some engines, and the pixels between the areas are the core's as well, unchanged.
  paint() {
    const areas = this.areas;
    if (areas.length === 0) return;
    this.areas = [];
    let { left, top, right, bottom } = areas[0];
    for (const a of areas) {
      left = Math.min(left, a.left);
      top = Math.min(top, a.top);
      right = Math.max(right, a.right);
      bottom = Math.max(bottom, a.bottom);
    }
    this.context.putImageData(this.view(), 0, 0, left, top, right - left, bottom - top);
    this.reduced.update(areas);
  }
}

// A picture of the layout's images (of the row), drawn once; origin: its holder's top left in
// the window.
export function makePictureCanvas(core, row, origin) {
  const pointer = core._sp_picture(row);
  const size = core._sp_picture_size() >> 2;
  const width = core.HEAP32[size];
  const height = core.HEAP32[size + 1];
  const canvas = makeSurfaceCanvas(width, height);
  if (pointer !== 0) {
    const pixels = new Uint8ClampedArray(core.HEAPU8.buffer, pointer, width * height * 4).slice();
    canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
    reducible.push(new Reduced(canvas, () => pixels, origin));
  }
  return canvas;
}

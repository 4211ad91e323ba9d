// SPDX-License-Identifier: GPL-3.0-or-later
// The canvases that show the core's pixel surfaces, the scene's and the diagram's: each a view
// of the surface's RGBA copy in the core's memory, onto which the dirty areas are put, whole
// pixels, unscaled; and the canvases of the layout's fixed pictures.
import { px } from './widget.js';

export function makeSurfaceCanvas(width, height) {
  const canvas = document.createElement('canvas');
  canvas.width = width;
  canvas.height = height;
  canvas.style.width = px(width);
  canvas.style.height = px(height);
  return canvas;
}

export class SurfaceView {
  // rgba: the export that gives the address of the surface's RGBA copy.
  constructor(core, canvas, rgba) {
    this.core = core;
    this.canvas = canvas;
    this.context = canvas.getContext('2d', { alpha: false });
    this.rgba = rgba;
    this.width = canvas.width;
    this.height = canvas.height;
    this.image = null;
    this.buffer = null;
    this.pointer = 0;
  }

  // The copy moves when the core's memory grows, and its view with it: checked at each paint.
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

  paint(left, top, width, height) {
    this.context.putImageData(this.view(), 0, 0, left, top, width, height);
  }
}

// A picture of the layout's images (of the row), drawn once.
export function makePictureCanvas(core, row) {
  const pointer = core._sp_picture(row);
  const size = core._sp_picture_size() >> 2;
  const width = core.HEAP32[size];
  const height = core.HEAP32[size + 1];
  const canvas = makeSurfaceCanvas(width, height);
  if (pointer !== 0) {
    const pixels = new Uint8ClampedArray(core.HEAPU8.buffer, pointer, width * height * 4).slice();
    canvas.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
  }
  return canvas;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// A plain script at the head of the page, run as the page is read: the core's WebAssembly,
// inline as base64 of its gzip form, is unpacked and compiled from here on, while the browser
// reads the styles, the fonts and the modules below, which find it compiled. The whole
// gzip text goes into the unpacking in one write; a Blob's stream would be read through the
// browser's process and wait a frame for it. Null where the browser lacks what it takes: the
// page then says so itself.
var sternpendelCoreModule = (function (packed) {
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.compile !== 'function' ||
      typeof DecompressionStream !== 'function' || typeof Response !== 'function') {
    return null;
  }
  var bytes;
  if (typeof Uint8Array.fromBase64 === 'function') {
    bytes = Uint8Array.fromBase64(packed);
  } else {
    var text = atob(packed);
    bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  }
  var unpacking = new DecompressionStream('gzip');
  var writer = unpacking.writable.getWriter();
  // A fault in the data fails the compilation, through the readable side; the writer's own
  // promises would only tell it a second time.
  writer.write(bytes).catch(function () {});
  writer.close().catch(function () {});
  var binary = new Response(unpacking.readable, { headers: { 'Content-Type': 'application/wasm' } });
  // Compiled as it is unpacked where the browser can.
  return typeof WebAssembly.compileStreaming === 'function'
    ? WebAssembly.compileStreaming(binary)
    : binary.arrayBuffer().then(function (unpacked) { return WebAssembly.compile(unpacked); });
}('@CORE_WASM@'));

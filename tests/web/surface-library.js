// The surface tests read the test page's canvas back.
mergeInto(LibraryManager.library, {
  // Copies the canvas into wasm memory as RGBA, width * height * 4 bytes.
  zellaro_read_canvas: function (out, width, height) {
    HEAPU8.set(Module.zellaroCanvas.getContext('2d').getImageData(0, 0, width, height).data, out);
  },
  zellaro_canvas_width: function () {
    return Module.zellaroCanvas.width;
  },
  zellaro_canvas_height: function () {
    return Module.zellaroCanvas.height;
  },
});

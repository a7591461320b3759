// The canvas side of web/surface/CanvasPaintArea.cpp: measuring text, and replaying a recorded
// drawing onto the board canvas the page puts in Module.zellaroCanvas. Measuring uses a canvas
// of its own, so it never disturbs a drawing.
mergeInto(LibraryManager.library, {
  zellaro_measure: function (face, faceLength, pixels, text, textLength, what) {
    if (!Module.zellaroMeasure) Module.zellaroMeasure = document.createElement('canvas').getContext('2d');
    const measure = Module.zellaroMeasure;
    measure.font = pixels + 'px ' + UTF8ToString(face, faceLength);
    const metrics = measure.measureText(what == 0 ? UTF8ToString(text, textLength) : 'Hg');
    if (what == 0) return Math.round(metrics.width);
    const ascent = Math.round(metrics.fontBoundingBoxAscent);
    return what == 1 ? ascent : ascent + Math.round(metrics.fontBoundingBoxDescent);
  },

  // On the background (0xRRGGBB), ops: 1 fill (left, top, width, height, rgb), 2 font (size in 1/1000 px, face offset and
  // length), 3 text (x and baseline in 1/1000 px, rgb, offset and length), all in device pixels.
  // The backing store is the canvas's box in device pixels where the page knows it
  // (Module.zellaroDeviceBox), so that the screen shows it without resampling; the few pixels it
  // differs from the drawing's own size fall in the board's white margin.
  zellaro_replay: function (ops, count, chars, width, height, background) {
    const canvas = Module.zellaroCanvas;
    if (!canvas) return;
    const box = Module.zellaroDeviceBox;
    if (box && box.width > 0 && box.height > 0) {
      width = box.width;
      height = box.height;
    }
    if (canvas.width != width) canvas.width = width;
    if (canvas.height != height) canvas.height = height;
    const context = canvas.getContext('2d', { alpha: false });
    context.setTransform(1, 0, 0, 1, 0, 0);
    context.fillStyle = '#' + (background | 0x1000000).toString(16).slice(1);
    context.fillRect(0, 0, width, height);
    context.textBaseline = 'alphabetic';
    context.textAlign = 'left';
    const op = HEAP32.subarray(ops >> 2, (ops >> 2) + count);
    // Setting a colour makes the canvas parse it, so only changes are passed on.
    let style = -1;
    const fill = function (rgb) {
      if (rgb != style) {
        style = rgb;
        context.fillStyle = '#' + (rgb | 0x1000000).toString(16).slice(1);
      }
    };
    for (let i = 0; i < count;) {
      if (op[i] == 1) {
        fill(op[i + 5]);
        context.fillRect(op[i + 1], op[i + 2], op[i + 3], op[i + 4]);
        i += 6;
      } else if (op[i] == 2) {
        context.font = op[i + 1] / 1000 + 'px ' + UTF8ToString(chars + op[i + 2], op[i + 3]);
        i += 4;
      } else {
        fill(op[i + 3]);
        context.fillText(UTF8ToString(chars + op[i + 4], op[i + 5]), op[i + 1] / 1000, op[i + 2] / 1000);
        i += 6;
      }
    }
  },
});

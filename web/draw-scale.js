// SDL sizes the canvas's drawing buffer as its CSS size times the device's pixel ratio. The
// page answers with its own drawing scale instead (Module.ttDrawScale, web/page.js), so that
// a phone's screen of many small pixels is not drawn pixel for pixel.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio__proxy: 'sync',
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    if (typeof Module.ttDrawScale == 'function') return Module.ttDrawScale();
    return (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
  },
});

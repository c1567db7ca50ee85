// How finely the page draws: drawn pixels per CSS pixel of the canvas, from what the browser
// says of its screen and its WebGL. A plain function of its inputs, so that a test runs it
// without a browser (web/draw-size-test.mjs).
(function (root) {
  'use strict';
  // The browser's WebGL drawn by the CPU: the unmasked renderer names the rasteriser.
  const SOFTWARE_RENDERER = /SwiftShader|llvmpipe|softpipe|Software/i;
  // A software rasteriser spends its frame on pixels: it draws this many, and the browser
  // scales the picture up to the canvas when it composites the page.
  const SOFTWARE_PIXELS = 640 * 360;
  // A GPU draws the device's pixels, but never more than two to a CSS pixel: at three (most
  // phones now) the eye at arm's length sees no sharper picture, and it costs 2.25 times the
  // pixels of two.
  const MOST_PER_CSS_PIXEL = 2;
  // The most that ?scale= may ask for.
  const MOST_ASKED = 4;

  function isSoftwareRenderer(renderer) {
    return SOFTWARE_RENDERER.test(renderer || '');
  }

  // width, height: the canvas in CSS pixels; ratio: devicePixelRatio; software: a software
  // rasteriser; scale, pixels: ?scale= and ?pixels=, 0 when not given.
  function drawScale({ width, height, ratio, software, scale = 0, pixels = 0 }) {
    if (scale > 0) return Math.min(scale, MOST_ASKED);
    const finest = Math.min(ratio > 0 ? ratio : 1, MOST_PER_CSS_PIXEL);
    const budget = pixels > 0 ? pixels : software ? SOFTWARE_PIXELS : Infinity;
    const area = Math.max(1, width * height);
    return Math.min(finest, Math.sqrt(budget / area));
  }

  root.ttDrawSize = { isSoftwareRenderer, drawScale };
})(globalThis);

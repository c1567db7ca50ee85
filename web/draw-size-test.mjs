// The page's drawing scale for the screens and rasterisers it meets (web/draw-size.js).
//   node web/draw-size-test.mjs
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { runInNewContext } from 'node:vm';

const sandbox = {};
sandbox.globalThis = sandbox;
runInNewContext(readFileSync(new URL('./draw-size.js', import.meta.url), 'utf8'), sandbox);
const { drawScale, isSoftwareRenderer } = sandbox.ttDrawSize;

const renderers = [
  ['ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)', true],
  ['llvmpipe (LLVM 15.0.6, 256 bits)', true],
  ['softpipe', true],
  ['Google SwiftShader', true],
  ['ANGLE (Microsoft, Microsoft Basic Render Driver (Software), Direct3D11)', true],
  ['ANGLE (Qualcomm, Adreno (TM) 650, OpenGL ES 3.2)', false],
  ['Apple GPU', false],
  ['Mali-G78', false],
  ['', false],
];
for (const [name, software] of renderers) assert.equal(isSoftwareRenderer(name), software, name);

// [CSS width, height, devicePixelRatio, software, ?scale, ?pixels] -> drawn width x height
const screens = [
  [1280, 720, 1, true, 0, 0, '640x360'],      // headless browser: a quarter of the pixels
  [800, 360, 3, true, 0, 0, '716x322'],       // a phone without a GPU driver
  [320, 180, 1, true, 0, 0, '320x180'],       // never finer than the device
  [1280, 720, 1, false, 0, 0, '1280x720'],    // a desktop GPU: every pixel
  [1280, 720, 1.5, false, 0, 0, '1920x1080'], // a laptop at 150 %
  [800, 360, 3, false, 0, 0, '1600x720'],     // a dense phone: two to a CSS pixel
  [800, 360, 2, false, 0, 0, '1600x720'],
  [1280, 720, 0, false, 0, 0, '1280x720'],    // no ratio known
  [1280, 720, 1, true, 1, 0, '1280x720'],     // ?scale=1 on a software rasteriser
  [800, 360, 3, false, 3, 0, '2400x1080'],    // ?scale=3: the phone's every pixel
  [100, 100, 1, false, 9, 0, '400x400'],      // ?scale is held to 4
  [1280, 720, 2, false, 0, 1280 * 720, '1280x720'], // ?pixels on a GPU
  [1280, 720, 1, true, 0, 1280 * 720 * 4, '1280x720'], // a budget above the device's pixels
  [0, 0, 1, true, 0, 0, '0x0'],               // a canvas not laid out yet
];
for (const [width, height, ratio, software, scale, pixels, want] of screens) {
  const s = drawScale({ width, height, ratio, software, scale, pixels });
  assert.ok(Number.isFinite(s) && s > 0, `scale ${s}`);
  const got = `${Math.round(width * s)}x${Math.round(height * s)}`;
  assert.equal(got, want, JSON.stringify({ width, height, ratio, software, scale, pixels }));
}
console.log(`${renderers.length} renderers and ${screens.length} screens: 1 passed, 0 failed`);

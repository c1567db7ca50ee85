// The page's smoke test in headless Chromium, through window.tentowns: the main menu, the map,
// the time of day, a drive of 20 s of game time with the autopilot, a picture that is not
// blank, and a volume set in the pause menu that is still there after a reload.
//   node web/smoke.mjs BUILD_DIR
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { launch } from './browser.mjs';
import { serve } from './server.mjs';

const dir = process.argv[2] || 'build-web';

async function open(browser, url) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  page.on('console', (m) => { if (m.type() === 'error' || process.env.TT_WEB_VERBOSE) console.error('page:', m.text()); });
  await page.goto(url);
  await started(page);
  return page;
}

async function started(page) {
  try {
    await page.waitForFunction('window.tentowns && window.tentowns.firstFrameMs !== null', { timeout: 120000 });
  } catch (e) {
    const status = await page.evaluate(() => document.getElementById('status').textContent + ' / ' +
      document.getElementById('failure-text').textContent).catch(() => 'no page');
    throw new Error(`the game did not start (${status}): ${e.message}`);
  }
}

const command = (page, c) => page.evaluate((line) => window.tentowns.command(line), JSON.stringify(c));

async function ok(page, c) {
  const reply = await command(page, c);
  assert.equal(reply.ok, true, `${JSON.stringify(c)}: ${reply.error}`);
  return reply;
}

// Distinct colours of the page's picture, counted on a coarse grid.
async function colours(page) {
  const shot = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = new OffscreenCanvas(img.width, img.height);
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, img.width, img.height).data;
    const seen = new Set();
    for (let y = 0; y < img.height; y += 8)
      for (let x = 0; x < img.width; x += 8) {
        const i = 4 * (y * img.width + x);
        seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | d[i + 2] >> 3);
      }
    return seen.size;
  }, shot);
}

// The manifest's icons are pictures of the sizes it says, among them the two a phone asks for,
// and the offline copy keeps each of them.
function checkIcons() {
  const manifest = JSON.parse(readFileSync(join(dir, 'manifest.webmanifest'), 'utf8'));
  const worker = readFileSync(join(dir, 'sw.js'), 'utf8');
  const sizes = manifest.icons.map((icon) => {
    const png = readFileSync(join(dir, icon.src));
    const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
    assert.equal(`${w}x${h}`, icon.sizes, `${icon.src} is ${w}x${h}`);
    assert.ok(worker.includes(`'${icon.src}'`), `the offline copy keeps ${icon.src}`);
    return icon.sizes;
  });
  for (const size of ['192x192', '512x512']) assert.ok(sizes.includes(size), `an icon of ${size}`);
}

// A page whose WebGL names a GPU draws the device's pixels, at most two to a CSS pixel, and
// the game keeps its anti-aliasing live.
async function onGpu() {
  const page = await browser.newPage();
  await page.setViewport({ width: 640, height: 360, deviceScaleFactor: 3 });
  await page.evaluateOnNewDocument(() => {
    const get = WebGL2RenderingContext.prototype.getParameter;
    WebGL2RenderingContext.prototype.getParameter = function (p) {
      return p === 0x9246 /* UNMASKED_RENDERER_WEBGL */ ? 'ANGLE (Qualcomm, Adreno (TM) 650, OpenGL ES 3.2)' : get.call(this, p);
    };
  });
  await page.goto(server.url + '?seed=1&mobile=0&offline=0');
  await started(page);
  const state = await ok(page, { cmd: 'state' });
  assert.deepEqual(state.graphics, { software: false, width: 1280, height: 720 });
  await page.close();
}

const server = await serve(dir);
const browser = await launch();
let failed = false;
try {
  checkIcons();
  const url = server.url + '?seed=1&mobile=0&offline=0';
  const page = await open(browser, url);
  const first = await ok(page, { cmd: 'state' });
  assert.equal(first.menu_state_name, 'MAIN');
  // SwiftShader: the game knows it is drawn in software, and draws a quarter of the pixels.
  assert.deepEqual(first.graphics, { software: true, width: 640, height: 360 });
  await ok(page, { cmd: 'tap', widget: 'button_main_start' });
  await ok(page, { cmd: 'tap', widget: 'button_map_drive' });
  await ok(page, { cmd: 'drag', widget: 'slider_time', value: 0.5 });
  await ok(page, { cmd: 'tap', widget: 'button_time_ok' });
  await ok(page, { cmd: 'until', canvas: 'canvas_game', timeout: 60 });
  await ok(page, { cmd: 'autopilot', on: true });
  await ok(page, { cmd: 'wait', seconds: 20 });
  const driven = await ok(page, { cmd: 'state' });
  assert.equal(driven.level.running, true, 'the level runs');
  assert.ok(driven.level.position > 50, `the car drove (${driven.level.position} m)`);
  await new Promise((r) => setTimeout(r, 500));  // a browser frame or two shows the picture
  const n = await colours(page);
  assert.ok(n > 20, `the picture is not blank (${n} colours)`);
  console.log(`drove ${driven.level.position.toFixed(0)} m in 20 s; the picture has ${n} colours`);

  await ok(page, { cmd: 'autopilot', on: false });
  await ok(page, { cmd: 'tap', widget: 'button_game_menu' });
  const volume = (await ok(page, { cmd: 'drag', widget: 'slider_menu_sound', value: 0.3 })).value;
  const set = (await ok(page, { cmd: 'state' })).prefs.sound;
  assert.ok(Math.abs(set - volume) < 1e-3, `the sound volume is stored (${set} for ${volume})`);
  await new Promise((r) => setTimeout(r, 1000));  // the copy to IndexedDB is under way
  await page.reload();
  await started(page);
  const after = await ok(page, { cmd: 'state' });
  assert.ok(Math.abs(after.prefs.sound - volume) < 1e-3,
    `the volume lasts a reload (${after.prefs.sound}, was ${volume})`);
  console.log(`the volume ${volume} lasted a reload; first frame ${page ? (await page.evaluate('window.tentowns.firstFrameMs')).toFixed(0) : '?'} ms after load`);
  await page.close();
  await onGpu();
} catch (e) {
  failed = true;
  console.error(e.message);
} finally {
  await browser.close();
  server.stop();
}
console.log(failed ? '0 passed, 1 failed' : '1 passed, 0 failed');
process.exit(failed ? 1 : 0);

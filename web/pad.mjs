// Game controllers in the page, through the browser's Gamepad API: headless Chromium has no
// pads, so the page gets a pad of the standard layout in place of navigator.getGamepads, and
// the test plays it as a browser reports one. A pad there at the start and one plugged in while
// driving both drive the car (the right trigger revs the engine, Start pauses), and one that is
// unplugged lets go of what it held.
//   node web/pad.mjs BUILD_DIR
import assert from 'node:assert/strict';
import { launch } from './browser.mjs';
import { serve } from './server.mjs';

const dir = process.argv[2] || 'build-web';
const RIGHT_TRIGGER = 7, START = 9;  // buttons of the standard layout

// Runs in the page before its scripts: a pad that the test presses through window.testPad.
function fakePad(presentAtStart) {
  const pad = {
    id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard', timestamp: 1,
    axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
  };
  let plugged = presentAtStart;
  navigator.getGamepads = () => [plugged ? pad : null, null, null, null];
  const announce = (type) => {
    const e = new Event(type);
    Object.defineProperty(e, 'gamepad', { value: pad });
    dispatchEvent(e);
  };
  window.testPad = {
    press(button, value) {
      pad.buttons[button] = { pressed: value > 0.5, touched: value > 0, value };
      pad.timestamp += 1;
    },
    plug() { plugged = true; pad.connected = true; announce('gamepadconnected'); },
    unplug() { plugged = false; pad.connected = false; announce('gamepaddisconnected'); },
  };
}

async function drive(browser, url, presentAtStart) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.evaluateOnNewDocument(fakePad, presentAtStart);
  await page.goto(url);
  await page.waitForFunction('window.tentowns && window.tentowns.firstFrameMs !== null', { timeout: 120000 });
  const command = async (c) => {
    const reply = await page.evaluate((line) => window.tentowns.command(line), JSON.stringify(c));
    assert.equal(reply.ok, true, `${JSON.stringify(c)}: ${reply.error}`);
    return reply;
  };
  const pad = (method, ...args) => page.evaluate((m, a) => window.testPad[m](...a), method, args);
  const rpm = async () => (await command({ cmd: 'state' })).car.rpm;
  await command({ cmd: 'until', canvas: 'canvas_game', timeout: 60 });
  if (!presentAtStart) await pad('plug');
  await command({ cmd: 'wait', seconds: 1 });
  const idle = await rpm();
  await pad('press', RIGHT_TRIGGER, 1);
  await command({ cmd: 'wait', seconds: 2 });
  const revved = await rpm();
  assert.ok(revved > idle + 1500, `the right trigger revs the engine: ${idle} -> ${revved} rpm`);
  // Unplugged with the trigger held: the engine falls back as if it were let go.
  await pad('unplug');
  await command({ cmd: 'wait', seconds: 3 });
  const after = await rpm();
  assert.ok(after < revved - 1500, `an unplugged pad lets go: ${revved} -> ${after} rpm`);
  await pad('press', RIGHT_TRIGGER, 0);
  await pad('plug');
  await command({ cmd: 'wait', seconds: 0.5 });
  const driving = (await command({ cmd: 'state' })).menu_state;
  await pad('press', START, 1);
  await command({ cmd: 'wait', seconds: 0.5 });
  await pad('press', START, 0);
  const paused = (await command({ cmd: 'wait', seconds: 0.5 })).menu_state;
  assert.notEqual(paused, driving, 'Start leaves the drive for the pause menu');
  console.log(`pad ${presentAtStart ? 'there at the start' : 'plugged in while driving'}: ` +
    `idle ${idle.toFixed(0)} rpm, trigger ${revved.toFixed(0)} rpm, unplugged ${after.toFixed(0)} rpm, ` +
    `Start: menu ${driving} -> ${paused}`);
  await page.close();
}

const server = await serve(dir);
const browser = await launch();
try {
  for (const presentAtStart of [true, false])
    await drive(browser, server.url + '?offline=0&mobile=0&level=0&seed=1', presentAtStart);
  console.log('1 passed');
} finally {
  await browser.close();
  server.stop();
}

// Measures the page in headless Chromium: the time from the page's load to its first menu
// frame (a fresh profile each time), and the frame times of an autopilot drive (browser frames,
// requestAnimationFrame to requestAnimationFrame).
//   node web/bench.mjs BUILD_DIR [--starts N] [--query 'level=6&time=0.95'] [--seconds S] [--size WxH]
import { launch, openDrive } from './browser.mjs';
import { serve } from './server.mjs';

const argv = process.argv.slice(2);
const dir = argv[0] || 'build-web';
const opt = (name, fallback) => {
  const i = argv.indexOf('--' + name);
  return i >= 0 ? argv[i + 1] : fallback;
};
const starts = Number(opt('starts', 5));
const query = opt('query', 'level=6&time=0.95&autopilot=1&seed=1&mobile=0');
const seconds = Number(opt('seconds', 30));
const [width, height] = opt('size', '1280x720').split('x').map(Number);
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];

const server = await serve(dir);
try {
  const firsts = [];
  for (let i = 0; i < starts; i++) {
    const browser = await launch();
    const page = await browser.newPage();
    await page.goto(server.url + '?offline=0&mobile=0');
    await page.waitForFunction('window.tentowns && window.tentowns.firstFrameMs !== null', { timeout: 120000 });
    firsts.push(await page.evaluate('window.tentowns.firstFrameMs'));
    await browser.close();
  }
  if (starts) console.log(`first menu frame: median ${median(firsts).toFixed(0)} ms of ${firsts.map((t) => t.toFixed(0)).join(', ')}`);

  if (seconds > 0) {
    const browser = await launch({ width, height });
    const page = await openDrive(browser, server.url, query);
    const times = await page.evaluate((s) => new Promise((resolve) => {
      const t = [];
      const step = (now) => {
        t.push(now);
        if (now - t[0] < s * 1000) requestAnimationFrame(step); else resolve(t);
      };
      requestAnimationFrame(step);
    }), seconds);
    const state = await page.evaluate(() => window.tentowns.command('{"cmd":"state"}'));
    const dts = times.slice(1).map((t, i) => t - times[i]).sort((a, b) => a - b);
    const span = (times[times.length - 1] - times[0]) / 1000;
    const p = (q) => dts[Math.min(dts.length - 1, Math.floor(q * dts.length))];
    console.log(`drive (${query}): ${(dts.length / span).toFixed(1)} fps over ${span.toFixed(1)} s, ` +
      `median ${p(0.5).toFixed(1)} ms, p99 ${p(0.99).toFixed(1)} ms, max ${dts[dts.length - 1].toFixed(1)} ms; ` +
      `at ${state.level.position.toFixed(0)} m of level ${state.level.index}, clock ${state.clock.state_name}`);
    await browser.close();
  }
} finally {
  server.stop();
}

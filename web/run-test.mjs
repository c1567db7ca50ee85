// ctest's emulator for the browser build's tests that need a page (GL, sound, input): serves
// the test's folder, runs the test's .js in headless Chromium with its arguments, prints what
// it prints, and exits with its exit code.
//   node web/run-test.mjs build-web/test_render.js [--gtest_filter=...]
import { basename, dirname, resolve } from 'node:path';
import { launch } from './browser.mjs';
import { serve } from './server.mjs';

const TIMEOUT_MS = 1750000;  // under ctest's own timeout for the test
const [file, ...args] = process.argv.slice(2);
if (!file) {
  console.error('usage: run-test.mjs TEST.js [ARGS...]');
  process.exit(2);
}
const server = await serve(dirname(resolve(file)));
const browser = await launch({ width: 640, height: 480 });
let code = 1;
try {
  const page = await browser.newPage();
  page.on('console', (m) => {
    const t = m.text();
    if (!t.startsWith('WebGL: INVALID_OPERATION: clientWaitSync')) console.log(t);
  });
  page.on('pageerror', (e) => console.log('page error: ' + (e.stack || e.message)));
  const query = new URLSearchParams({ js: basename(file), args: JSON.stringify(args) });
  await page.goto(`${server.url}test-host.html?${query}`);
  await page.waitForFunction('window.__exit !== undefined', { timeout: TIMEOUT_MS, polling: 200 });
  code = await page.evaluate('window.__exit');
} catch (e) {
  console.log('run-test: ' + e.message);
} finally {
  await browser.close();
  server.stop();
}
process.exit(code);

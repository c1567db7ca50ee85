// Starts the system's Chromium headless for the page's tests and the test runner: no network
// but this machine's, a fresh profile each time, software WebGL 2.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

export async function launch({ width = 1280, height = 720 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'tentowns-chromium-'));
  const args = [...(process.env.TT_WEB_DUMPIO ? ['--enable-logging=stderr'] : []),
    '--headless=new', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--autoplay-policy=no-user-gesture-required', `--window-size=${width},${height}`,
    // More flags for a measurement, e.g. TT_CHROMIUM_FLAGS='--disable-gpu-vsync'.
    ...(process.env.TT_CHROMIUM_FLAGS || '').split(' ').filter(Boolean),
  ];
  // Chromium refuses to run as root inside its sandbox.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: CHROMIUM, headless: true, args, defaultViewport: { width, height },
    protocolTimeout: 3600000, dumpio: !!process.env.TT_WEB_DUMPIO,
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens the page with the query and waits until the autopilot's drive is under way: the level
// built, the driving screen up and three seconds driven, so that what is measured next is the
// drive alone.
export async function openDrive(browser, url, query) {
  const page = await browser.newPage();
  await page.goto(url + '?offline=0&' + query);
  await page.waitForFunction('window.tentowns && window.tentowns.firstFrameMs !== null', { timeout: 120000 });
  await page.evaluate(() => window.tentowns.command('{"cmd":"until","canvas":"canvas_game","timeout":60}'));
  await new Promise((r) => setTimeout(r, 3000));
  return page;
}

// Where a frame's time goes in the page: a trace of a few seconds of the autopilot's drive,
// summed per process and thread (busy time per second), and the longest slices of the page's
// main thread and the GPU process.
//   node web/profile.mjs BUILD_DIR [--query 'level=6&time=0.95'] [--seconds S] [--size WxH]
//                        [--trace FILE.json]
import { readFileSync, writeFileSync } from 'node:fs';
import { launch, openDrive } from './browser.mjs';
import { serve } from './server.mjs';

const argv = process.argv.slice(2);
const dir = argv[0] || 'build-web';
const opt = (name, fallback) => {
  const i = argv.indexOf('--' + name);
  return i >= 0 ? argv[i + 1] : fallback;
};
const query = opt('query', 'level=6&time=0.95&autopilot=1&seed=1&mobile=0');
const seconds = Number(opt('seconds', 5));
const [width, height] = opt('size', '1280x720').split('x').map(Number);
const traceFile = opt('trace', null);

const server = await serve(dir);
let events;
try {
  const browser = await launch({ width, height });
  const page = await openDrive(browser, server.url, query);
  const path = traceFile || `${dir}/profile-trace.json`;
  await page.tracing.start({
    path,
    categories: ['toplevel', 'gpu', 'viz', 'cc', 'blink', 'v8', 'devtools.timeline',
      'disabled-by-default-devtools.timeline', 'benchmark'],
  });
  await new Promise((r) => setTimeout(r, seconds * 1000));
  await page.tracing.stop();
  await browser.close();
  events = JSON.parse(readFileSync(path, 'utf8')).traceEvents;
  if (!traceFile) writeFileSync(path, '');
} finally {
  server.stop();
}

// Names of processes and threads.
const procs = new Map(), threads = new Map();
for (const e of events) {
  if (e.ph !== 'M') continue;
  if (e.name === 'process_name') procs.set(e.pid, e.args.name);
  if (e.name === 'thread_name') threads.set(`${e.pid}:${e.tid}`, e.args.name);
}
// Busy time per thread: the union of its top-level complete slices ('X'), and its begin/end pairs.
const busy = new Map(), slices = new Map();
const add = (key, name, ts, dur) => {
  if (!busy.has(key)) busy.set(key, []);
  busy.get(key).push([ts, ts + dur]);
  const k = `${key}|${name}`;
  const s = slices.get(k) || { key, name, total: 0, count: 0 };
  s.total += dur; s.count += 1; slices.set(k, s);
};
const open = new Map();
let t0 = Infinity, t1 = -Infinity;
for (const e of events) {
  if (e.ts) { t0 = Math.min(t0, e.ts); t1 = Math.max(t1, e.ts); }
  const key = `${e.pid}:${e.tid}`;
  if (e.ph === 'X' && e.dur) add(key, e.name, e.ts, e.dur);
  if (e.ph === 'B') { if (!open.has(key)) open.set(key, []); open.get(key).push(e); }
  if (e.ph === 'E' && open.get(key)?.length) { const b = open.get(key).pop(); add(key, b.name, b.ts, e.ts - b.ts); }
}
const span = (t1 - t0) / 1e6;
const union = (iv) => {
  iv.sort((a, b) => a[0] - b[0]);
  let total = 0, end = -Infinity;
  for (const [a, b] of iv) {
    if (b <= end) continue;
    total += b - Math.max(a, end);
    end = b;
  }
  return total;
};
const label = (key) => {
  const [pid] = key.split(':');
  return `${procs.get(Number(pid)) || pid} / ${threads.get(key) || key}`;
};
console.log(`trace of ${span.toFixed(1)} s (${query}, ${width}x${height})`);
console.log('busy ms per second, by thread:');
const rows = [...busy.entries()].map(([key, iv]) => [key, union(iv) / 1000 / span]).sort((a, b) => b[1] - a[1]);
for (const [key, ms] of rows.slice(0, 14)) console.log(`  ${ms.toFixed(0).padStart(5)}  ${label(key)}`);
console.log('slices with the most time, per second:');
const top = [...slices.values()].sort((a, b) => b.total - a.total).slice(0, 30);
for (const s of top)
  console.log(`  ${(s.total / 1000 / span).toFixed(1).padStart(7)} ms  ${String(Math.round(s.count / span)).padStart(5)}/s  ${s.name}  [${label(s.key)}]`);

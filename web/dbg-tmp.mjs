import { launch } from '/work/wt/web/web/browser.mjs';
import { serve } from '/work/wt/web/web/server.mjs';
const s = await serve('/work/wt/web/build-web');
const b = await launch();
const steps = [[{cmd:'tap',widget:'button_main_start'}], []];
for (let i = 0; i < 2; i++) {
  const p = await b.newPage();
  p.on('console', m => { if (!m.text().includes('clientWait')) console.log(i, 'PAGE:', m.text()); });
  p.on('pageerror', e => console.log(i, 'ERR:', e.message)); p.on('error', e => console.log(i, 'CRASH:', e.message)); p.on('close', () => console.log(i, 'CLOSED'));
  await p.goto(s.url + '?offline=0');
  await new Promise(r => setTimeout(r, 5000));
  for (const c of steps[i]) console.log(JSON.stringify(await p.evaluate(l => window.tentowns.command(l), JSON.stringify(c))).slice(0,200));
  console.log(i, await p.evaluate(() => [window.tentowns.firstFrameMs, Module.calledRun, FS.readdir('/saves')]));
  await new Promise(r => setTimeout(r, 1000));
  await p.close();
}
await b.close(); s.stop();

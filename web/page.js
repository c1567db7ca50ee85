// The page around the game: the loading bar, the query string as the command line, the saves
// folder in IndexedDB, full screen and landscape on the first tap, sound that starts on a touch,
// the back gesture, tilt from the motion sensor, messages for what fails, the offline copy, and
// window.tentowns, which drives the game with lines of the --script protocol.
(function () {
  'use strict';
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const touch = matchMedia('(pointer: coarse)').matches || navigator.maxTouchPoints > 0;
  const MIN_SIDE = 64;  // the game's smallest window side

  function show(id, on) { $(id).classList.toggle('shown', on); }
  function banner(text) {
    $('banner').textContent = text || '';
    show('banner', !!text);
  }
  function fail(text) {
    $('failure-text').textContent = text;
    show('loading', false);
    show('failure', true);
  }
  $('reload').addEventListener('click', () => location.reload());

  // The options of the command line that make sense in a page, from ?level=0&autopilot=1&...
  function gameArguments() {
    const args = ['--data-dir', '/saves'];
    for (const k of ['level', 'driver', 'car', 'time', 'seed', 'steering', 'language', 'ads', 'fps'])
      if (params.has(k)) args.push('--' + k, params.get(k));
    if (params.get('autopilot') === '1') args.push('--autopilot');
    if (params.has('mobile') ? params.get('mobile') === '1' : touch) args.push('--mobile');
    const w = Math.max(MIN_SIDE, Math.round(innerWidth)), h = Math.max(MIN_SIDE, Math.round(innerHeight));
    args.push('--size', `${w}x${h}`);
    return args;
  }

  // [SECTION] Saves: the store's folder lives in IndexedDB; each commit is copied there.
  const saves = { persist: false, syncing: false, again: false };
  function mountSaves() {
    FS.mkdir('/saves');
    const readOnly = (why) => {
      saves.persist = false;
      try { FS.unmount('/saves'); } catch (e) { /* was never mounted */ }
      FS.chmod('/saves', 0o555);  // the store then says progress is not saved
      banner('This browser keeps no saves here (' + why + '): you can play, but progress is not saved.');
    };
    if (typeof indexedDB === 'undefined') { readOnly('no storage'); return; }
    try { FS.mount(IDBFS, {}, '/saves'); } catch (e) { readOnly(String(e)); return; }
    addRunDependency('saves');
    FS.syncfs(true, (err) => {
      if (err) readOnly(err.message || String(err)); else saves.persist = true;
      Module.ttSavesPersist = saves.persist;
      removeRunDependency('saves');
    });
  }
  function syncSaves() {
    if (!saves.persist) return;
    if (saves.syncing) { saves.again = true; return; }
    saves.syncing = true;
    FS.syncfs(false, (err) => {
      saves.syncing = false;
      if (err) banner('Progress could not be saved in this browser: ' + (err.message || err) + '. It is kept while this tab stays open.');
      else if (saves.failed) banner('');
      saves.failed = !!err;
      if (saves.again) { saves.again = false; syncSaves(); }
    });
  }

  // [SECTION] Loading
  let firstFrameMs = null, started = null;
  const startedPromise = new Promise((resolve) => { started = resolve; });
  function progress(text) {
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
    if (m) $('progress').value = Number(m[1]) / Number(m[2]);
    if (text) $('status').textContent = text.replace(/\s*\(.*\)$/, '') || 'Loading…';
  }

  const canvas = $('canvas');
  canvas.addEventListener('webglcontextlost', (e) => {
    e.preventDefault();
    fail('The graphics stopped working (the browser took the GPU away). Your progress is saved: reload to go on.');
  });

  // [SECTION] The drawing buffer (web/draw-size.js): the device's pixels on a GPU, a small
  // picture that the browser scales up on a software rasteriser. The renderer's name is read
  // once, from a context of its own: the game's is made after the canvas is sized.
  let gl = null;
  function graphics() {
    if (gl) return gl;
    let renderer = '';
    try {
      const probe = document.createElement('canvas').getContext('webgl2');
      if (probe) {
        const info = probe.getExtension('WEBGL_debug_renderer_info');
        renderer = String(probe.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : probe.RENDERER) || '');
        const lose = probe.getExtension('WEBGL_lose_context');
        if (lose) lose.loseContext();
      }
    } catch (e) { /* no WebGL 2: the game says so when it makes its own context */ }
    gl = { renderer, software: ttDrawSize.isSoftwareRenderer(renderer) };
    console.log(`WebGL: ${renderer || 'unknown renderer'}${gl.software ? ' (software)' : ''}`);
    return gl;
  }
  function drawScale() {
    return ttDrawSize.drawScale({
      width: canvas.clientWidth || innerWidth, height: canvas.clientHeight || innerHeight,
      ratio: devicePixelRatio, software: graphics().software,
      scale: Number(params.get('scale')) || 0, pixels: Number(params.get('pixels')) || 0,
    });
  }

  window.Module = {
    canvas,
    ttDrawScale: drawScale,
    ttSoftwareGl: () => graphics().software,
    arguments: gameArguments(),
    preRun: [mountSaves],
    setStatus: progress,
    monitorRunDependencies: (left) => { if (left === 0) progress('Starting…'); },
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    onAbort: (what) => fail('The game stopped: ' + what + '. Reload to start again; your progress is saved.'),
    ttSyncSaves: syncSaves,
    ttSavesPersist: false,
    ttStarted: () => {
      show('loading', false);
      requestAnimationFrame(() => {
        firstFrameMs = performance.now();
        started();
      });
    },
    ttEnded: (code) => fail('The game has ended (' + code + '). Reload to play again.'),
  };
  if (!self.crossOriginIsolated)
    console.warn('The page is not cross-origin isolated: serve it with make serve-web');

  // [SECTION] The first tap: full screen and landscape where allowed, the sound, the sensor.
  function unlockAudio() {
    const contexts = typeof AL !== 'undefined' && AL.contexts ? Object.values(AL.contexts) : [];
    for (const c of contexts) if (c && c.audioCtx && c.audioCtx.state === 'suspended') c.audioCtx.resume();
    setTimeout(() => {
      const silent = contexts.some((c) => c && c.audioCtx && c.audioCtx.state !== 'running');
      if (silent) banner('The browser keeps the sound off: tap the game again to hear it.');
      else if ($('banner').textContent.startsWith('The browser keeps the sound')) banner('');
    }, 2000);
  }
  async function firstTap() {
    if (touch) {
      try {
        if (!document.fullscreenElement && document.documentElement.requestFullscreen)
          await document.documentElement.requestFullscreen({ navigationUI: 'hide' });
        if (screen.orientation && screen.orientation.lock) await screen.orientation.lock('landscape');
      } catch (e) { /* the browser does not allow it: the page still fills the window */ }
    }
    if (typeof DeviceMotionEvent !== 'undefined' && typeof DeviceMotionEvent.requestPermission === 'function') {
      try {
        if (await DeviceMotionEvent.requestPermission() !== 'granted')
          banner('No motion sensor allowed: steer with the on-screen buttons (Settings → Controls).');
      } catch (e) {
        banner('No motion sensor allowed: steer with the on-screen buttons (Settings → Controls).');
      }
    }
  }
  let tapped = false;
  for (const type of ['pointerdown', 'keydown', 'touchend']) {
    addEventListener(type, () => {
      unlockAudio();
      if (!tapped) { tapped = true; firstTap(); }
    }, { capture: true });
  }

  // [SECTION] Tilt: the sensor along the screen's axes, in units of gravity, as the desktop reads it.
  const iOS = /iP(hone|ad|od)/.test(navigator.userAgent);
  addEventListener('devicemotion', (e) => {
    const a = e.accelerationIncludingGravity;
    if (!a || a.x === null || !Module._tt_tilt || !Module.calledRun) return;
    const angle = (screen.orientation ? screen.orientation.angle : window.orientation) || 0;
    const turn = { 0: [a.x, a.y], 90: [-a.y, a.x], 180: [-a.x, -a.y], 270: [a.y, -a.x], [-90]: [a.y, -a.x] }[angle] || [a.x, a.y];
    const s = (iOS ? -1 : 1) / 9.80665;
    Module._tt_tilt(turn[0] * s, turn[1] * s, (a.z || 0) * s);
  });

  // [SECTION] The back gesture is the game's back key; the page's own entry stays.
  history.pushState({ tentowns: true }, '');
  addEventListener('popstate', () => {
    history.pushState({ tentowns: true }, '');
    if (Module._tt_back && Module.calledRun) Module._tt_back();
  });

  // [SECTION] The page's driver: one line of the --script protocol at a time, in order.
  let queue = Promise.resolve();
  window.tentowns = {
    command(line) {
      const text = typeof line === 'string' ? line : JSON.stringify(line);
      const run = queue.then(() => startedPromise).then(() => new Promise((resolve) => {
        setTimeout(() => resolve(JSON.parse(Module.ccall('tt_command', 'string', ['string'], [text]))), 0);
      }));
      queue = run.catch(() => {});
      return run;
    },
    started: startedPromise,
    get firstFrameMs() { return firstFrameMs; },
  };

  // [SECTION] The offline copy.
  if ('serviceWorker' in navigator && params.get('offline') !== '0')
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no offline copy:', e));
})();

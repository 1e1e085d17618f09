// The browser game against a bare page painting the same start position and against a peer
// (Simon Tatham's puzzles' Fifteen, built by scripts/bench-web when its source can be had), side
// by side in one run of headless Chromium: time from navigation to the first frame that shows
// each page's board, the bytes and requests it took, a repeat visit of the game, the game's own
// main-thread time in a trace, and the processor time a drag move costs. Prints a table and
// writes it as JSON.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { launchBrowser, startServer, WebDir } from './browser.mjs';

const runs = Number(process.env.RUNS || 9);
const out = process.argv[2] || 'build/bench-web.json';
const bareDir = new URL('../../bench/web/', import.meta.url).pathname;
const peerDir = new URL('../../build/peer-fifteen/', import.meta.url).pathname;
// The game's entry, in its script, which the page may hold. The game's rows mark it, for the
// trace; the loader's row replaces it with the first-paint mark, so that no code of the game runs
// (the floor under the game's start-up: the same page and files, fetched, compiled and readied
// with the fonts as always; what the game adds to it is the part its own code decides).
const entry = /function callMain\(\w*\)\{/;
const atEntry = (code) => (path, bytes) => (['/', '/index.html', '/brisaque.js'].includes(path) && entry.test(String(bytes))
  ? Buffer.from(String(bytes).replace(entry, (found) => found + code))
  : bytes);
const gameDirs = { game: WebDir };
// Other builds of the game to time in the same run, as name=folder,...: an attempt against the
// build before it.
for (const v of (process.env.VARIANTS || '').split(',').filter(Boolean)) {
  const [name, dir] = v.split('=');
  gameDirs[name] = new URL(dir.replace(/\/?$/, '/'), new URL('../../', import.meta.url)).pathname;
}
const games = {};
for (const [name, dir] of Object.entries(gameDirs)) games[name] = await startServer(dir, atEntry("performance.mark('brisaque-main');"));
const game = games.game;
const bare = await startServer(bareDir);
const loader = await startServer(WebDir, atEntry("performance.mark('brisaque-first-paint');return;"));
const loaderFound = ['index.html', 'brisaque.js'].some((f) => existsSync(WebDir + f) && entry.test(readFileSync(WebDir + f, 'utf8')));
// The peer marks its first board when it first copies its drawing to the canvas on the page.
const peerDraw = 'function _js_canvas_end_draw(){';
const peerFound = existsSync(peerDir + 'fifteen.js') && readFileSync(peerDir + 'fifteen.js', 'utf8').includes(peerDraw);
const peer = peerFound && await startServer(peerDir, (path, bytes) => (path === '/fifteen.js'
  ? Buffer.from(String(bytes).replace(peerDraw, `${peerDraw}if(!self.peerPainted){self.peerPainted=1;performance.mark('peer-first-paint')}`))
  : bytes));

const pages = {
  ...Object.fromEntries(Object.keys(games).map((name) => [name, { server: games[name], path: '', mark: 'brisaque-first-paint' }])),
  ...(peer ? { peer: { server: peer, path: 'fifteen.html', mark: 'peer-first-paint' } } : {}),
  bare: { server: bare, path: 'bare.html', mark: 'bare-first-paint' },
  ...(loaderFound ? { loader: { server: loader, path: '', mark: 'brisaque-first-paint' } } : {}),
};
const browser = await launchBrowser();
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];

// Run in the page before its own scripts: when the page marks its board drawn, it marks
// 'board-frame' once the frame that shows it has been through the main thread (style, layout,
// paint and its hand-over to the compositor run as one task, so a message posted during the
// frame runs after it). A board drawn during a frame's animation callbacks is shown by that
// frame; one drawn in any other task by the next.
function watchBoardFrame(board) {
  const mark = performance.mark.bind(performance);
  const raf = window.requestAnimationFrame.bind(window);
  let inFrame = false, seen = false;
  window.requestAnimationFrame = (callback) => raf((t) => {
    inFrame = true;
    try { return callback(t); } finally { inFrame = false; }
  });
  const afterFrame = () => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => mark('board-frame');
    channel.port2.postMessage(0);
  };
  performance.mark = (name, options) => {
    const made = mark(name, options);
    if (name === board && !seen) {
      seen = true;
      if (inFrame) afterFrame(); else raf(afterFrame);
    }
    return made;
  };
}

// The times of the board's frame and of its drawing, and the paths of the page and of the files
// it asked for before that frame (not, for one, the service worker's script and what the worker
// fetches for itself once the board is shown).
async function load(page, url, board) {
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => performance.getEntriesByName('board-frame').length > 0);
  return page.evaluate((m) => {
    const frame = performance.getEntriesByName('board-frame')[0].startTime;
    const drawn = performance.getEntriesByName(m)[0].startTime;
    const painted = performance.getEntriesByType('paint')[0];
    return {
      frame,
      drawn,
      // A frame of the page painted before its board was drawn: a flash of a page without it.
      frameBefore: Boolean(painted && painted.startTime < drawn),
      asked: [location.pathname, ...performance.getEntriesByType('resource')
        .filter((e) => e.startTime < frame).map((e) => new URL(e.name).pathname)],
    };
  }, board);
}

// Closes a page's browser context once any service worker it registers is done installing, and
// gone: closing one while its worker installs has brought the whole browser down.
async function leave(page, context) {
  await page.evaluate(async () => {
    if (!navigator.serviceWorker || !document.querySelector('script:not([src])')?.textContent.includes('sw.js')) return;
    await Promise.race([navigator.serviceWorker.ready, new Promise((r) => setTimeout(r, 5000))]);
    for (const r of await navigator.serviceWorker.getRegistrations()) await r.unregister();
  });
  await page.goto('about:blank');
  await context.close();
}

async function newPage(context, board) {
  const page = await context.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.evaluateOnNewDocument(watchBoardFrame, board);
  return page;
}

// A first visit, in a fresh browser context: nothing cached from the run before. Also the
// paths the page asked for until its board was shown.
async function firstVisit({ server, path, mark }) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, mark);
  const t = await load(page, server.url + path, mark);
  await leave(page, context);
  return t;
}

// A second visit to the game, in one browser context: the first fills the service worker's
// cache, which the second is served from. The worker is stopped in between, as the browser stops
// it a while after a visit, so the second visit also waits for it to start.
async function repeatVisit({ server, path, mark }) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, mark);
  await load(page, server.url + path, mark);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await page.createCDPSession();
  await cdp.send('ServiceWorker.enable');
  await cdp.send('ServiceWorker.stopAllWorkers');
  await page.goto('about:blank');
  const t = await load(page, server.url + path, mark);
  const served = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter((e) => e.deliveryType === 'cache-storage').length);
  await cdp.detach();
  await leave(page, context);
  return { ...t, served };
}

// A page's own main-thread time, from the start of its code (the game's `main`, the bare page's
// script) to the end of the frame that shows its board, in a trace of a first visit at 1x: the
// time the page's main thread spent in tasks between the two marks, and the part of it before
// the board was drawn on the canvas; and the thread's own clock over the same tasks, which leaves
// out the time the system gave to other processes while a task ran.
async function ownTime(url, start, board) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, board);
  await page.tracing.start({ categories: ['toplevel', 'blink.user_timing', '__metadata'] });
  await load(page, url, board);
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
  await leave(page, context);
  const events = trace.traceEvents;
  const at = (name) => events.find((e) => e.name === name && e.cat.includes('blink.user_timing'));
  const main = at(start), drawn = at(board), frame = at('board-frame');
  if (!main || !drawn || !frame) return null;
  // The thread is busy wherever any traced event runs on it (a task, or microtasks run outside
  // of one): the union of their spans, clipped to the interval.
  const spans = events.filter((e) => e.ph === 'X' && e.pid === main.pid && e.tid === main.tid)
    .map((e) => ({ from: e.ts, to: e.ts + e.dur, cpu: e.tdur })).sort((a, b) => a.from - b.from || b.to - a.to);
  const busy = (from, to) => {
    let sum = 0, end = from;
    for (const { from: a, to: b } of spans) {
      const start = Math.max(a, end), stop = Math.min(b, to);
      if (stop > start) sum += stop - start;
      end = Math.max(end, Math.min(b, to));
    }
    return sum / 1000;
  };
  // The thread's clock is read at each outermost event's start and end: the part of it inside the
  // interval is taken in proportion to the event's wall time there.
  const cpu = (from, to) => {
    let sum = 0, end = -Infinity;
    for (const { from: a, to: b, cpu: c } of spans) {
      if (b <= end) continue;
      end = b;
      const inside = Math.min(b, to) - Math.max(a, from);
      if (inside > 0 && c !== undefined && b > a) sum += (c * inside) / (b - a);
    }
    return sum / 1000;
  };
  return {
    toFrameMs: busy(main.ts, frame.ts), toDrawnMs: busy(main.ts, drawn.ts), wallMs: (frame.ts - main.ts) / 1000,
    cpuToFrameMs: cpu(main.ts, frame.ts), cpuToDrawnMs: cpu(main.ts, drawn.ts),
  };
}

// Processor time of the page's main thread per move of a drag of the top disc.
async function dragCost(url, mark, moves = 300) {
  const context = await browser.createBrowserContext();
  const page = await newPage(context, mark);
  await load(page, url, mark);
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const taskTime = async () => (await cdp.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  await page.mouse.move(52, 20 + 141);
  await page.mouse.down();
  const before = await taskTime();
  for (let i = 0; i < moves; i++) {
    const x = 52 + 150 * Math.sin(i / 20), y = 20 + 100 + 40 * Math.cos(i / 15);
    await page.mouse.move(x, y);
  }
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  const after = await taskTime();
  await page.mouse.up();
  await cdp.detach();
  await leave(page, context);
  return ((after - before) * 1000) / moves;
}

const frames = Object.fromEntries(Object.keys(pages).map((k) => [k, []]));
const drawn = Object.fromEntries(Object.keys(pages).map((k) => [k, []]));
const asked = {};
const flashes = {};
const repeat = [];
const repeats = {};
let servedByWorker = 0;
for (let i = 0; i < runs; i++) {
  for (const [name, p] of Object.entries(pages)) {
    const v = await firstVisit(p);
    frames[name].push(v.frame);
    drawn[name].push(v.drawn);
    if (v.frameBefore) flashes[name] = (flashes[name] || 0) + 1;
    asked[name] ??= v.asked;
  }
  for (const name of Object.keys(games)) {
    const r = await repeatVisit(pages[name]);
    (repeats[name] ??= []).push(r.frame);
    if (name === 'game') {
      repeat.push(r.frame);
      servedByWorker = r.served;
    }
  }
}
// Traced visits of each build of the game taking turns, as the first visits do: the machine's
// load moves these by half from one minute to the next.
// The bare page beside them: what the browser itself costs a page that draws a board with text
// on a canvas, from its first line of script.
const own = Object.fromEntries([...Object.keys(games), 'bare'].map((k) => [k, []]));
for (let i = 0; i < 9; i++) {
  for (const [name, server] of Object.entries(games)) own[name].push(await ownTime(server.url, 'brisaque-main', 'brisaque-first-paint'));
  own.bare.push(await ownTime(bare.url + 'bare.html', 'bare-script', 'bare-first-paint'));
}
const drags = { game: [], bare: [] };
for (let i = 0; i < 3; i++) {
  drags.game.push(await dragCost(game.url, 'brisaque-first-paint'));
  drags.bare.push(await dragCost(bare.url + 'bare.html', 'bare-first-paint'));
}
await browser.close();
for (const p of Object.values(pages)) await p.server.close();

const dirOf = { ...gameDirs, peer: peerDir, bare: bareDir, loader: WebDir };
// The files a page was served (a browser's own ask for a missing favicon.ico is not one).
const filesOf = (name) => [...new Set(asked[name])].map((p) => (p.endsWith('/') ? p + 'index.html' : p).slice(1))
  .filter((f) => existsSync(dirOf[name] + f)).map((f) => {
  const data = readFileSync(dirOf[name] + f);
  return { file: f, bytes: data.length, gzip: gzipSync(data, { level: 9 }).length };
});
const rows = {};
for (const name of Object.keys(pages)) {
  const files = filesOf(name);
  rows[name] = {
    boardFrameMs: median(frames[name]),
    boardDrawnMs: median(drawn[name]),
    ratioToBare: median(frames[name]) / median(frames.bare),
    requests: files.length,
    visitsWithAFrameBeforeTheBoard: flashes[name] || 0,
    files,
    bytes: files.reduce((a, f) => a + f.bytes, 0),
    gzipBytes: files.reduce((a, f) => a + f.gzip, 0),
  };
}
const ownOf = (traces) => {
  const ok = traces.filter(Boolean);
  return ok.length ? {
    traces: ok.length,
    toBoardFrame: median(ok.map((o) => o.toFrameMs)),
    toBoardDrawn: median(ok.map((o) => o.toDrawnMs)),
    wall: median(ok.map((o) => o.wallMs)),
    cpuToBoardFrame: median(ok.map((o) => o.cpuToFrameMs)),
    cpuToBoardDrawn: median(ok.map((o) => o.cpuToDrawnMs)),
  } : null;
};
const result = {
  runs,
  rows,
  gameToPeer: rows.peer ? rows.game.boardFrameMs / rows.peer.boardFrameMs : null,
  // The game's second visit, served by its service worker, against the bare page's first.
  repeatVisitMs: median(repeat),
  repeatVisitRatio: median(repeat) / median(frames.bare),
  repeatVisitFilesFromWorker: servedByWorker,
  repeatVisitMsByBuild: Object.fromEntries(Object.entries(repeats).map(([k, v]) => [k, median(v)])),
  ownMainThreadMs: ownOf(own.game),
  ownMainThreadMsByBuild: Object.fromEntries(Object.keys(games).map((k) => [k, ownOf(own[k])])),
  // The same from the bare page's first line of script: the browser's own part of the figure.
  bareScriptMainThreadMs: ownOf(own.bare),
  dragMoveCpuMs: { game: median(drags.game), bare: median(drags.bare) },
  dragMoveRatio: median(drags.game) / median(drags.bare),
};
writeFileSync(out, JSON.stringify(result, null, 2) + '\n');

const f = (v) => v.toFixed(1);
const label = { game: 'Brisaque', peer: 'Fifteen, size-optimised', bare: 'bare canvas page', loader: 'Brisaque, none of its code run' };
console.log(`first frame showing the board, median of ${runs} alternating first visits (board drawn on the canvas):`);
for (const [name, r] of Object.entries(rows)) {
  console.log(`  ${(label[name] || `Brisaque, ${name}`).padEnd(32)} ${f(r.boardFrameMs).padStart(7)} ms (${f(r.boardDrawnMs).padStart(6)})  ` +
    `x${r.ratioToBare.toFixed(2)} bare  ${(r.gzipBytes / 1000).toFixed(1).padStart(6)} KB gzip  ${r.requests} requests  ` +
    `${r.visitsWithAFrameBeforeTheBoard} of ${runs} with a frame before the board`);
}
if (!rows.peer) console.log('  (the peer was not built: its row is skipped)');
if (result.gameToPeer !== null) console.log(`game / peer: ${result.gameToPeer.toFixed(2)} (goal <= 0.7); game / bare: ${rows.game.ratioToBare.toFixed(2)} (goal <= 1.6)`);
console.log(`repeat visit, ${servedByWorker} files from the service worker: ${f(result.repeatVisitMs)} ms, ` +
  `x${result.repeatVisitRatio.toFixed(2)} the bare page's first`);
for (const [name, ms] of Object.entries(result.repeatVisitMsByBuild)) {
  if (name !== 'game') console.log(`  repeat visit, Brisaque, ${name}: ${f(ms)} ms`);
}
if (result.ownMainThreadMs) {
  const o = result.ownMainThreadMs;
  console.log(`the game's main thread from main to its board frame, median of ${o.traces} alternating traces: ` +
    `${f(o.toBoardFrame)} ms (${f(o.toBoardDrawn)} ms until drawn; ${f(o.wall)} ms wall; by the thread's clock ` +
    `${f(o.cpuToBoardFrame)} and ${f(o.cpuToBoardDrawn)} ms) (goal <= 10)`);
}
const ownLine = (title, o) => console.log(`  ${title}: ${f(o.toBoardFrame)} ms (${f(o.toBoardDrawn)} ms until drawn; ` +
  `by the thread's clock ${f(o.cpuToBoardFrame)} and ${f(o.cpuToBoardDrawn)} ms)`);
for (const [name, o] of Object.entries(result.ownMainThreadMsByBuild)) {
  if (name !== 'game' && o) ownLine(`main thread, Brisaque, ${name}`, o);
}
if (result.bareScriptMainThreadMs) ownLine("main thread, bare page, from its script's start", result.bareScriptMainThreadMs);
console.log(`main-thread time per drag move: game ${result.dragMoveCpuMs.game.toFixed(2)} ms, bare page ` +
  `${result.dragMoveCpuMs.bare.toFixed(2)} ms, ratio ${result.dragMoveRatio.toFixed(2)}`);
for (const [name, r] of Object.entries(rows)) {
  if (name === 'loader') continue;
  for (const x of r.files) console.log(`  ${name.padEnd(5)} ${x.file.padEnd(30)} ${String(x.bytes).padStart(8)} B  ${String(x.gzip).padStart(8)} B gzip`);
}
console.log(`written to ${out}`);

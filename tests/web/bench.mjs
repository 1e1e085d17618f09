// The browser game against a bare page painting the same start position, side by side in one
// run of headless Chromium: time from navigation to the first painted board, the bytes the page
// loads, and the processor time a drag move costs. Prints a table and writes it as JSON.
import { readFileSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { launchBrowser, startServer, WebDir } from './browser.mjs';

const runs = Number(process.env.RUNS || 9);
const out = process.argv[2] || 'build/bench-web.json';
const bareDir = new URL('../../bench/web/', import.meta.url).pathname;
const game = await startServer(WebDir);
const bare = await startServer(bareDir);
// The floor under the game's start-up: the same page and files, fetched, compiled and readied
// with the fonts as always, but with the program's entry replaced by the first-paint mark, so
// that no code of the game runs. What the game adds to it is the part its own code decides.
const entry = 'callMain(args){';
const loader = await startServer(WebDir, (path, bytes) => (path === '/brisaque.js'
  ? Buffer.from(String(bytes).replace(entry, `${entry}performance.mark('brisaque-first-paint');return;`))
  : bytes));
const loaderFound = readFileSync(WebDir + 'brisaque.js', 'utf8').includes(entry);
const browser = await launchBrowser();

const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];

// A fresh browser context each time: nothing cached from the run before.
async function firstPaint(url, mark) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction((m) => performance.getEntriesByName(m).length > 0, {}, mark);
  const t = await page.evaluate((m) => performance.getEntriesByName(m)[0].startTime, mark);
  await context.close();
  return t;
}

// A second visit to the game, in one browser context: the first fills the service worker's
// cache, which the second is served from. The worker is stopped in between, as the browser stops
// it a while after a visit, so the second visit also waits for it to start.
async function repeatVisit(url, mark) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.goto(url, { waitUntil: 'load' });
  await page.evaluate(() => navigator.serviceWorker.ready);
  const cdp = await page.createCDPSession();
  await cdp.send('ServiceWorker.enable');
  await cdp.send('ServiceWorker.stopAllWorkers');
  await page.goto('about:blank');
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction((m) => performance.getEntriesByName(m).length > 0, {}, mark);
  const t = await page.evaluate((m) => performance.getEntriesByName(m)[0].startTime, mark);
  const served = await page.evaluate(() => performance.getEntriesByType('resource')
    .filter((e) => e.deliveryType === 'cache-storage').length);
  await cdp.detach();
  await context.close();
  return { t, served };
}

// Processor time of the page's main thread per move of a drag of the top disc.
async function dragCost(url, mark, moves = 300) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 800, height: 600 });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction((m) => performance.getEntriesByName(m).length > 0, {}, mark);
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
  await context.close();
  return ((after - before) * 1000) / moves;
}

const times = { game: [], bare: [], loader: [], repeat: [] };
let servedByWorker = 0;
const drags = { game: [], bare: [] };
for (let i = 0; i < runs; i++) {
  times.game.push(await firstPaint(game.url, 'brisaque-first-paint'));
  times.bare.push(await firstPaint(bare.url + 'bare.html', 'bare-first-paint'));
  if (loaderFound) times.loader.push(await firstPaint(loader.url, 'brisaque-first-paint'));
  const repeat = await repeatVisit(game.url, 'brisaque-first-paint');
  times.repeat.push(repeat.t);
  servedByWorker = repeat.served;
}
for (let i = 0; i < 3; i++) {
  drags.game.push(await dragCost(game.url, 'brisaque-first-paint'));
  drags.bare.push(await dragCost(bare.url + 'bare.html', 'bare-first-paint'));
}
const loaded = [...new Set(game.requests)].map((p) => (p === '/' ? 'index.html' : p.slice(1)));
const files = loaded.map((f) => {
  const data = readFileSync(WebDir + f);
  return { file: f, bytes: data.length, gzip: gzipSync(data, { level: 9 }).length };
});
await browser.close();
await game.close();
await bare.close();
await loader.close();

const result = {
  runs,
  firstPaintMs: { game: median(times.game), bare: median(times.bare) },
  firstPaintRatio: median(times.game) / median(times.bare),
  // Null when the script's entry could not be found to skip.
  loaderOnlyMs: loaderFound ? median(times.loader) : null,
  loaderOnlyRatio: loaderFound ? median(times.loader) / median(times.bare) : null,
  // The game's second visit, served by its service worker, against the bare page's first.
  repeatVisitMs: median(times.repeat),
  repeatVisitRatio: median(times.repeat) / median(times.bare),
  repeatVisitFilesFromWorker: servedByWorker,
  dragMoveCpuMs: { game: median(drags.game), bare: median(drags.bare) },
  dragMoveRatio: median(drags.game) / median(drags.bare),
  files,
  bytes: files.reduce((a, f) => a + f.bytes, 0),
  gzipBytes: files.reduce((a, f) => a + f.gzip, 0),
};
writeFileSync(out, JSON.stringify(result, null, 2) + '\n');
const f = (v) => v.toFixed(2);
console.log(`first painted board, median of ${runs}: game ${f(result.firstPaintMs.game)} ms, bare page ` +
  `${f(result.firstPaintMs.bare)} ms, ratio ${f(result.firstPaintRatio)} (goal <= 1.5)`);
console.log(loaderFound
  ? `the same page with none of the game's code run: ${f(result.loaderOnlyMs)} ms, ratio ` +
    `${f(result.loaderOnlyRatio)} to the bare page`
  : `the script's entry (${entry}) was not found: the row without the game's code is not measured`);
console.log(`repeat visit, served by the service worker (${servedByWorker} files): ${f(result.repeatVisitMs)} ms, ` +
  `ratio ${f(result.repeatVisitRatio)} to the bare page's first`);
console.log(`main-thread time per drag move: game ${f(result.dragMoveCpuMs.game)} ms, bare page ` +
  `${f(result.dragMoveCpuMs.bare)} ms, ratio ${f(result.dragMoveRatio)}`);
for (const x of files) console.log(`  ${x.file.padEnd(30)} ${String(x.bytes).padStart(8)} B  ${String(x.gzip).padStart(8)} B gzip`);
console.log(`bytes loaded: ${result.bytes} B, ${result.gzipBytes} B compressed (goal <= 256000)`);
console.log(`written to ${out}`);

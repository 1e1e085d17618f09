// What the browser tests and the benchmark share: a static server for build/web, Debian's
// Chromium started headless with a profile of its own, and ways to look at the page's pixels.
import { existsSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';
import puppeteer from 'puppeteer-core';
import { decodePng } from './png.mjs';

export const WebDir = new URL('../../build/web/', import.meta.url).pathname;
const Types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.woff2': 'font/woff2', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Serves `root` on 127.0.0.1 under the path `base` and notes every path asked for.
// `transform(path, bytes)` may change what a file serves, or hold it back (a promise of the
// bytes: the headers go at once, the body when it settles). `cut(true)` drops every request
// unanswered from then on, as when the network is gone, until `cut(false)`.
export async function startServer(root = WebDir, transform = (path, bytes) => bytes, base = '/') {
  const requests = [];
  let down = false;
  const server = createServer((req, res) => {
    if (down) {
      req.socket.destroy();
      return;
    }
    const full = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    requests.push(full);
    const path = full.startsWith(base) ? '/' + full.slice(base.length) : null;
    const file = path && normalize(join(root, path === '/' ? 'index.html' : path));
    if (!file || !file.startsWith(root) || !existsSync(file) || !statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': Types[extname(file)] || 'application/octet-stream' });
    Promise.resolve(transform(path, readFileSync(file))).then((body) => res.end(body));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}${base}`,
    requests,
    cut: (gone) => { down = gone; },
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// Debian's Chromium, never one downloaded: headless, quiet, with a fresh profile.
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'brisaque-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-renderer-backgrounding', '--disable-background-timer-throttling',
      '--disable-backgrounding-occluded-windows', '--font-render-hinting=none',
      // Every new window or browser context would otherwise load the address bar's two popup
      // pages in renderers of their own, a core's worth of work during the page's own load.
      '--disable-features=WebUIOmniboxPopup,WebUIOmniboxAimPopup'],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A fresh page with the game loaded and its first board painted. `init`, a function, runs in
// the page before any of the page's own scripts.
export async function openGame(browser, url, { width = 800, height = 600, dpr = 1, touch = false, init } = {}) {
  const page = await browser.newPage();
  // A touch screen only for the pages that use one: with it on every page, the service worker
  // the pages share has made the browser refuse a new page after fifteen or so.
  await page.setViewport({ width, height, deviceScaleFactor: dpr, hasTouch: touch });
  if (init) await page.evaluateOnNewDocument(init);
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForFunction(() => performance.getEntriesByName('brisaque-first-paint').length > 0);
  await settle(page);
  const origin = await page.evaluate(() => {
    const r = document.querySelector('canvas.board').getBoundingClientRect();
    return [r.left, r.top];
  });
  return { page, dpr, origin };
}

// Closes a game's page once the service worker it registers has settled: a page closed while
// its worker installs can take the browser's connection to its targets with it, and the next
// page then fails to open. A page that registers none is closed after five seconds at most.
export async function closeGame(game) {
  try {
    await game.page.evaluate(() => Promise.race([
      new Promise((resolve) => setTimeout(resolve, 5000)),
      'serviceWorker' in navigator ? navigator.serviceWorker.ready : Promise.resolve(),
    ]));
  } catch {
    // The page is gone already.
  }
  await game.page.close();
}

// Lets the page handle what has been sent and show it: two frames.
export async function settle(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

// Where a logical client point of the game is on the page, in CSS pixels.
export function at(game, x, y) {
  return [game.origin[0] + x, game.origin[1] + y];
}

export async function screenshot(game) {
  return decodePng(Buffer.from(await game.page.screenshot({ type: 'png' })));
}

export function pixelAt(image, x, y) {
  const o = (y * image.width + x) * 4;
  return [image.pixels[o], image.pixels[o + 1], image.pixels[o + 2]];
}

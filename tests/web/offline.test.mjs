// The browser game as an installed, offline web app, in Debian's headless Chromium: its web
// manifest passes the browser's installability check, its service worker keeps the game's files
// so that it plays with the network gone, a new build replaces the old one at the next visit,
// and without a service worker (a page opened from disk, a browser that has none) it plays all
// the same. Each case runs in a browser context of its own, so that nothing is kept between them.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync, unlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { launchBrowser, openGame, screenshot, settle, startServer, WebDir } from './browser.mjs';
import { boardMismatches, discsOn, startPegs } from './board.mjs';
import { decodePng } from './png.mjs';

const Root = new URL('../../', import.meta.url).pathname;
const Version = readFileSync(Root + 'CMakeLists.txt', 'utf8').match(/project\(\w+ VERSION ([\d.]+)/)[1];
// Where the folder is served: a site's root, and a folder of a site with others beside it.
const Bases = ['/', '/jeux/brisaque/'];

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

// A copy of the built folder, for a case that changes it or serves it without some file.
function copyOfBuild() {
  const dir = mkdtempSync(join(tmpdir(), 'brisaque-web-')) + '/';
  cpSync(WebDir, dir, { recursive: true });
  return dir;
}

// A page in a fresh browser context, with the game's first board painted. `beforeLoad` runs in
// the page before its own scripts.
async function visit(url, { beforeLoad, installable } = {}) {
  // The browser's own profile for a page that must be installable: it installs nothing from a
  // private one. Its server's port makes it an origin of its own all the same.
  const context = installable ? browser.defaultBrowserContext() : await browser.createBrowserContext();
  const game = await openGame({
    newPage: async () => {
      const page = await context.newPage();
      if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
      return page;
    },
  }, url);
  game.close = () => (installable ? game.page.close() : context.close());
  return game;
}

// What the page's origin stores: cache names and, for each, the paths it holds.
async function storedBy(page) {
  return page.evaluate(async () => {
    const found = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      found[name] = (await cache.keys()).map((r) => new URL(r.url).pathname + new URL(r.url).search).sort();
    }
    return found;
  });
}

// Waits until the page's service worker has filled its cache and controls the page.
async function whenKeptOffline(page) {
  await page.evaluate(async () => {
    const timeout = new Promise((_, reject) => setTimeout(() => reject(new Error('no service worker in 10 s')), 10000));
    await Promise.race([navigator.serviceWorker.ready, timeout]);
    if (!navigator.serviceWorker.controller) {
      await Promise.race([new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true })), timeout]);
    }
  });
  return storedBy(page);
}

// The start position to the pixel, and a disc moved by a drag of the mouse.
async function assertPlays(game, what) {
  const start = boardMismatches(await screenshot(game), game, discsOn(startPegs(4)));
  assert.equal(start.count, 0, `${what}: start position, first difference ${JSON.stringify(start.first)}`);
  const m = game.page.mouse;
  const [x, y] = game.origin;
  await m.move(x + 52, y + 201 - 17 * 4 + 8);
  await m.down();
  await m.move(x + 52, y + 60, { steps: 3 });
  await m.move(x + 372, y + 60, { steps: 3 });
  await m.move(x + 372, y + 150, { steps: 3 });
  await m.up();
  await settle(game.page);
  const moved = boardMismatches(await screenshot(game), game, discsOn([[0, 1, 2], [], [3]]));
  assert.equal(moved.count, 0, `${what}: after a move, first difference ${JSON.stringify(moved.first)}`);
  // The captions were measured and drawn with the game's own faces, not a fallback.
  const faces = await game.page.evaluate(() => [...document.fonts]
    .filter((f) => f.family.replace(/"/g, '') === 'Liberation Sans' && f.status === 'loaded').map((f) => f.weight).sort());
  assert.deepEqual(faces, ['400', '700'], `${what}: the game's faces`);
}

function pngSize(bytes) {
  const image = decodePng(bytes);
  return [image.width, image.height];
}

test('the web manifest: installable with no error, in French, standalone, its icons, the project version', async () => {
  for (const base of Bases) {
    const server = await startServer(WebDir, undefined, base);
    const game = await visit(server.url, { installable: true });
    try {
      const cdp = await game.page.createCDPSession();
      // The check needs the manifest and its icons fetched: asked until the browser has them.
      let errors;
      for (let i = 0; i < 20; i++) {
        ({ installabilityErrors: errors } = await cdp.send('Page.getInstallabilityErrors'));
        if (errors.length === 0) break;
        await new Promise((r) => setTimeout(r, 250));
      }
      assert.deepEqual(errors, [], `${base}: installability errors`);
      const { url, data } = await cdp.send('Page.getAppManifest');
      assert.equal(url, server.url + 'manifest.webmanifest');
      const manifest = JSON.parse(data);
      assert.deepEqual([manifest.lang, manifest.display, manifest.start_url, manifest.scope, manifest.version],
        ['fr', 'standalone', './', './', Version], base);
      assert.ok(manifest.name && manifest.short_name);
      // The window's grey and the title bars' blue.
      assert.deepEqual([manifest.background_color, manifest.theme_color], ['#c0c0c0', '#000080']);
      const icons = {};
      for (const icon of manifest.icons) {
        const bytes = await game.page.evaluate(async (src) => Array.from(new Uint8Array(await (await fetch(src)).arrayBuffer())), icon.src);
        const [w, h] = pngSize(Buffer.from(bytes));
        assert.equal(`${w}x${h}`, icon.sizes, icon.src);
        icons[icon.purpose] = [...(icons[icon.purpose] || []), icon.sizes];
      }
      assert.deepEqual(icons, { any: ['192x192', '512x512'], maskable: ['512x512'] });
      const { appId } = await cdp.send('Page.getAppId');
      // The app is the folder: named by its start page, which no "id" overrides, since a
      // manifest's id is taken from the root of the site.
      assert.equal(appId, server.url, `${base}: the app is the folder`);
    } finally {
      await game.close();
      await server.close();
    }
  }
});

test('after one visit the page reloads and plays with the network cut, from its own origin only', async () => {
  for (const base of Bases) {
    const server = await startServer(WebDir, undefined, base);
    const game = await visit(server.url);
    try {
      const kept = await whenKeptOffline(game.page);
      // One cache, for this build only, holding the page and the files it plays with.
      const names = Object.keys(kept);
      assert.equal(names.length, 1, JSON.stringify(names));
      assert.deepEqual(kept[names[0]].map((p) => p.replace(/\?v=[0-9a-f]{12}$/, '')), [
        'brisaque.js', 'brisaque.wasm', 'index.html',
      ].map((f) => base + f));

      const requested = [];
      game.page.on('request', (r) => requested.push(r.url()));
      server.cut(true);
      await game.page.reload({ waitUntil: 'load' });
      await game.page.waitForFunction(() => performance.getEntriesByName('brisaque-first-paint').length > 0);
      await settle(game.page);
      await assertPlays(game, `${base} offline`);
      assert.deepEqual(await storedBy(game.page), kept, 'nothing more stored');
      const own = new URL(server.url).origin;
      assert.deepEqual(requested.filter((u) => !u.startsWith(own + '/') && !u.startsWith('data:')), []);
    } finally {
      server.cut(false);
      await game.close();
      await server.close();
    }
  }
});

test('a new build with a changed file is shown at the first reload, and the old build\'s cache is gone', async () => {
  const dir = copyOfBuild();
  const restamp = () => execFileSync('python3', [Root + 'forms/web/stamp-offline', dir]);
  restamp();
  const server = await startServer(dir);
  const game = await visit(server.url);
  try {
    const before = Object.keys(await whenKeptOffline(game.page));
    assert.equal(before.length, 1);
    // A rebuilt WebAssembly: the same code, with a custom section that no code reads.
    const name = Buffer.from('rebuilt');
    appendFileSync(dir + 'brisaque.wasm', Buffer.concat([Buffer.from([0, 1 + name.length + 1, name.length]), name, Buffer.from([1])]));
    restamp();
    await game.page.reload({ waitUntil: 'load' });
    await game.page.waitForFunction(() => performance.getEntriesByName('brisaque-first-paint').length > 0);
    const wasm = readFileSync(dir + 'brisaque.wasm');
    const asked = await game.page.evaluate(() => performance.getEntriesByType('resource')
      .map((e) => new URL(e.name)).filter((u) => u.pathname.endsWith('/brisaque.wasm')).map((u) => u.search));
    assert.deepEqual(asked, [`?v=${createHash('sha256').update(wasm).digest('hex').slice(0, 12)}`],
      'the new WebAssembly at the first reload');
    await settle(game.page);
    await assertPlays(game, 'rebuilt');
    // The new worker takes over in the background: its cache, and nothing of the old one.
    let now;
    for (let i = 0; i < 40; i++) {
      now = await storedBy(game.page);
      if (!(before[0] in now) && Object.keys(now).length === 1) break;
      await new Promise((r) => setTimeout(r, 250));
    }
    assert.equal(Object.keys(now).length, 1, JSON.stringify(Object.keys(now)));
    assert.notEqual(Object.keys(now)[0], before[0]);
    const kept = await game.page.evaluate(async (name) => {
      const cache = await caches.open(name);
      const key = (await cache.keys()).find((r) => new URL(r.url).pathname.endsWith('/brisaque.wasm'));
      return Array.from(new Uint8Array(await (await cache.match(key)).arrayBuffer()));
    }, Object.keys(now)[0]);
    assert.ok(Buffer.from(kept).equals(wasm), 'the new WebAssembly is the one kept');
  } finally {
    await game.close();
    await server.close();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('without a service worker the game plays all the same: from disk, none in the browser, none served', async () => {
  const noWorker = copyOfBuild();
  unlinkSync(noWorker + 'sw.js');
  const server = await startServer(WebDir);
  const bare = await startServer(noWorker);
  const cases = [
    { what: 'a page opened from disk', url: 'file://' + WebDir + 'index.html' },
    {
      what: 'a browser with no service workers', url: server.url,
      beforeLoad: () => { delete Navigator.prototype.serviceWorker; },
    },
    { what: 'a server without the worker', url: bare.url },
  ];
  try {
    for (const c of cases) {
      const game = await visit(c.url, c);
      try {
        await settle(game.page);
        await assertPlays(game, c.what);
        if (!c.url.startsWith('file:')) {
          // Whatever became of the worker's registration, nothing was kept.
          await new Promise((r) => setTimeout(r, 500));
          assert.deepEqual(await storedBy(game.page), {}, c.what);
        }
      } finally {
        await game.close();
      }
    }
  } finally {
    await server.close();
    await bare.close();
    rmSync(noWorker, { recursive: true, force: true });
  }
});

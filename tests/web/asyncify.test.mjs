// Every wait of the browser game, played on the build with Asyncify's own checks
// (build/web-checked, made by scripts/test-web): a function on the stack of a wait that
// forms/web/asyncify-only.txt leaves out stops that page with "unreachable", and fails here,
// instead of a page that goes on with a lost frame.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { at, launchBrowser, openGame, settle, startServer, WebDir } from './browser.mjs';

const CheckedDir = WebDir.replace(/web\/$/, 'web-checked/');
let server, browser;
before(async () => {
  server = await startServer(CheckedDir);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const HiddenSpot = [446, 138];

async function clickButton(page, text) {
  const handle = await page.evaluateHandle((t) => [...document.querySelectorAll('button')]
    .find((b) => b.textContent === t), text);
  const box = await handle.boundingBox();
  assert.ok(box, `no button "${text}"`);
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await settle(page);
}

const dialogOpen = (page) => page.evaluate(() => [...document.querySelectorAll('dialog.form')].some((d) => d.open));

test('the replay, the steps, About and the help wait on a page with Asyncify\'s checks', async () => {
  const game = await openGame(browser, server.url);
  const { page } = game;
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  // A wait that stopped the page shows first as a step that did nothing: say why.
  const expect = async (shown, what) => assert.equal(await shown, true, `${what}; the page's errors: ${JSON.stringify(errors)}`);
  try {
    // The hidden spot unlocks the replay and the steps.
    const [left, top] = await page.evaluate(() => {
      const t = document.querySelector('textarea');
      const r = t.getBoundingClientRect();
      return [r.left + t.clientLeft, r.top + t.clientTop];
    });
    await page.mouse.click(left + HiddenSpot[0], top + HiddenSpot[1]);
    await settle(page);
    await clickButton(page, 'Pas à Pas');
    await clickButton(page, 'Solution');
    // Input during the replay waits for it.
    await page.keyboard.press('1');
    await clickButton(page, 'Remise à Zéro');
    await new Promise((r) => setTimeout(r, 1000));
    await settle(page);
    // The modal forms, shut every way there is, and opened from the menu and from a key.
    for (const close of ['OK', 'Enter', 'Escape']) {
      await clickButton(page, 'About');
      await expect(dialogOpen(page), `About open before ${close}`);
      if (close === 'OK') await clickButton(page, 'OK');
      else await page.keyboard.press(close);
      await settle(page);
      await expect(dialogOpen(page).then((open) => !open), `About shut by ${close}`);
    }
    await page.keyboard.press('F1');
    await settle(page);
    await expect(dialogOpen(page), 'the help open after F1');
    await page.keyboard.press('Escape');
    await settle(page);
    await expect(dialogOpen(page).then((open) => !open), 'the help shut by Escape');
    // The game still answers.
    await page.mouse.move(...at(game, 52, 201 - 17 * 4 + 8));
    await settle(page);
    assert.deepEqual(errors, []);
  } finally {
    await page.close();
  }
});

// The browser game in Debian's headless Chromium, played with real input events sent through
// the DevTools protocol (mouse, touch, keys) and judged by screenshots of the page.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { at, closeGame, launchBrowser, openGame, pixelAt, screenshot, settle, startServer } from './browser.mjs';
import { boardMismatches, discsOn, solve, startPegs } from './board.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function withGame(options, body) {
  const game = await openGame(browser, server.url, options);
  try {
    await body(game);
  } finally {
    await closeGame(game);
  }
}

// The top disc's centre of a peg holding `count` discs, and a peg's drop point.
const PegCentre = [52, 212, 372];
const topOf = (count) => 201 - 17 * count + 8;

// Up, across and down, as a player lifts a disc clear of the others: a disc that crosses a peg
// centred on it below its top line stops following the pointer, as the game's rules have it.
async function drag(game, from, to, steps = 3) {
  const m = game.page.mouse;
  await m.move(...at(game, ...from));
  await m.down();
  await m.move(...at(game, from[0], 60), { steps });
  await m.move(...at(game, to[0], 60), { steps });
  await m.move(...at(game, ...to), { steps });
  await m.up();
  await settle(game.page);
}

// Moves the top disc of peg `a` (holding `countA`) over peg `b`, grabbing it at its centre.
async function movePeg(game, a, countA, b) {
  await drag(game, [PegCentre[a], topOf(countA)], [PegCentre[b], 150]);
}

async function click(game, selectorOrText) {
  const handle = await game.page.evaluateHandle((text) => [...document.querySelectorAll('button')]
    .find((b) => b.textContent === text), selectorOrText);
  const box = await handle.boundingBox();
  assert.ok(box, `no button "${selectorOrText}"`);
  await game.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await settle(game.page);
}

// A press in the rules box at a point of its client area.
async function pressRules(game, x, y) {
  const [left, top] = await game.page.evaluate(() => {
    const t = document.querySelector('textarea');
    const r = t.getBoundingClientRect();
    return [r.left + t.clientLeft, r.top + t.clientTop];
  });
  await game.page.mouse.click(left + x, top + y);
  await settle(game.page);
}

const HiddenSpot = [446, 138];

// Whether the page shows `text` at logical (x, y) as a label of the game would: the same text
// drawn by the browser in the same font on the window's grey, compared pixel for pixel.
async function showsText(game, image, x, y, text, px, bold, color) {
  const s = game.dpr;
  const expected = await game.page.evaluate((text, size, bold, color) => {
    const c = document.createElement('canvas');
    const probe = c.getContext('2d');
    const font = (bold ? 'bold ' : '') + size + 'px "Liberation Sans", sans-serif';
    probe.font = font;
    const m = probe.measureText(text);
    const ascent = Math.round(m.fontBoundingBoxAscent);
    c.width = Math.floor(m.width);
    c.height = ascent + Math.round(m.fontBoundingBoxDescent);
    const ctx = c.getContext('2d', { alpha: false });
    ctx.fillStyle = '#c0c0c0';
    ctx.fillRect(0, 0, c.width, c.height);
    ctx.font = font;
    ctx.fillStyle = color;
    ctx.fillText(text, 0, ascent);
    return { width: c.width, height: c.height, data: Array.from(ctx.getImageData(0, 0, c.width, c.height).data) };
  }, text, Math.round(px * s), bold, color);
  const ox = Math.round((game.origin[0] + x) * s), oy = Math.round((game.origin[1] + y) * s);
  let differing = 0;
  for (let j = 0; j < expected.height; j++) {
    for (let i = 0; i < expected.width; i++) {
      const got = pixelAt(image, ox + i, oy + j), o = (j * expected.width + i) * 4;
      if (got[0] !== expected.data[o] || got[1] !== expected.data[o + 1] || got[2] !== expected.data[o + 2]) differing++;
    }
  }
  // Text in a place that shows something else differs in most of its pixels.
  return differing === 0 ? true : `${differing} of ${expected.width * expected.height} pixels differ`;
}

const counterShows = (game, image, text) => showsText(game, image, 256, 224, text, 24, true, '#ff0000');

function assertBoard(image, game, pegs, what, except) {
  const { count, first } = boardMismatches(image, game, discsOn(pegs), except);
  assert.equal(count, 0, `${what}: ${count} pixels differ, first ${JSON.stringify(first)}`);
}

// What the rules box is when the first board is drawn.
function noteRulesAtFirstPaint() {
  const mark = performance.mark.bind(performance);
  performance.mark = (name, options) => {
    if (name === 'brisaque-first-paint') window.rulesAtFirstPaint = document.querySelector('.textbox')?.tagName;
    return mark(name, options);
  };
}

test('start screen: pegs and discs to the pixel, counter, rules and buttons, at 1x, 1.5x, 2x, 3x', async () => {
  for (const dpr of [1, 1.5, 2, 3]) {
    await withGame({ dpr, init: noteRulesAtFirstPaint }, async (game) => {
      const image = await screenshot(game);
      assertBoard(image, game, startPegs(4), `${dpr}x`);
      assert.equal(await counterShows(game, image, '0'), true, `${dpr}x counter`);
      assert.equal(await showsText(game, image, 72, 224, 'Nombre de coup(s):', 19, false, '#000000'), true);
      const dom = await game.page.evaluate(() => ({
        title: document.title,
        menu: [...document.querySelectorAll('.menuitem')].map((b) => b.textContent),
        buttons: [...document.querySelectorAll('#form-main .surface > button')].map((b) => [b.textContent, b.disabled]),
        rules: document.querySelector('textarea').value,
        readOnly: document.querySelector('textarea').readOnly,
        canvas: [document.querySelector('canvas.board').width, document.querySelector('canvas.board').style.width],
        overflow: [getComputedStyle(document.querySelector('.client')).overflowX,
          getComputedStyle(document.querySelector('.client')).overflowY],
        faces: [...document.fonts].filter((f) => f.family.replace(/"/g, '') === 'Liberation Sans' &&
          f.status === 'loaded').map((f) => f.weight).sort(),
      }));
      // The page's own faces, made from the bytes its module carries, were in before the game
      // measured its captions: the pixels alone cannot tell, the machine has the same font.
      assert.deepEqual(dom.faces, ['400', '700'], `${dpr}x the game's faces`);
      // The layout fits the page: no scroll bars (headless Chromium hides them, so asked of the
      // style), and the top-aligned bevel spans the client as its 1-pixel line under the menu.
      assert.deepEqual(dom.overflow, ['hidden', 'hidden'], `${dpr}x scroll bars`);
      for (const x of [10, 400, 780]) {
        const [left, top] = at(game, x, 0);
        assert.deepEqual(pixelAt(image, Math.round(left * dpr), Math.round(top * dpr)), [128, 128, 128],
          `${dpr}x bevel at ${x}`);
      }
      assert.equal(dom.title, 'Vaudrenne');
      assert.deepEqual(dom.menu, ['About']);
      // In tab order.
      assert.deepEqual(dom.buttons, [['Remise à Zéro', false], ['Difficultée', false], ['Facilitée', false],
        ['Solution', true], ['Pas à Pas', true]]);
      assert.ok(dom.rules.startsWith('Vous devez déplacer tous les disques de la colonne1 \n   vers la colonne3\n'));
      assert.equal(dom.readOnly, true);
      // The canvas's own pixels follow the display's.
      assert.equal(dom.canvas[0], Math.round(parseInt(dom.canvas[1], 10) * dpr));
      // The first frame shows the rules box as plain text, the same to the pixel as the text area
      // that takes its place: put back, it changes nothing on the screen.
      assert.equal(await game.page.evaluate(() => window.rulesAtFirstPaint), 'DIV', `${dpr}x rules box at first`);
      await game.page.evaluate(() => {
        const box = document.querySelector('textarea.textbox');
        const plain = document.createElement('div');
        plain.className = box.className;
        plain.style.cssText = box.style.cssText;
        plain.textContent = box.value;
        box.replaceWith(plain);
      });
      await settle(game.page);
      assert.ok((await screenshot(game)).pixels.equals(image.pixels), `${dpr}x the plain rules box differs`);
    });
  }
});

// Counts the frames the page has until its first board is drawn (a frame that draws it too).
function countFramesBeforeBoard() {
  window.framesBeforeBoard = 0;
  const tick = () => {
    if (performance.getEntriesByName('brisaque-first-paint').length) return;
    window.framesBeforeBoard++;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

test('with its module late, the page has frames before its board and paints nothing in them', async () => {
  // The game's script then runs before the module is in, and no longer holds the browser's
  // frames: they show the blank of any page still loading, not an empty grey page.
  const late = await startServer(undefined, (path, bytes) => (path === '/brisaque.wasm'
    ? new Promise((resolve) => setTimeout(() => resolve(bytes), 400)) : bytes));
  const game = await openGame(browser, late.url, { init: countFramesBeforeBoard });
  try {
    // The browser reports a paint once its frame is on the screen.
    await game.page.waitForFunction(() => performance.getEntriesByType('paint').length > 0);
    const seen = await game.page.evaluate(() => ({
      frames: window.framesBeforeBoard,
      drawn: performance.getEntriesByName('brisaque-first-paint')[0].startTime,
      painted: performance.getEntriesByType('paint').map((p) => p.startTime),
    }));
    assert.ok(seen.frames > 1, `${seen.frames} frames before the board`);
    assert.ok(seen.painted.every((t) => t >= seen.drawn), `painted at ${seen.painted}, board drawn at ${seen.drawn}`);
    assertBoard(await screenshot(game), game, startPegs(4), 'the late board');
  } finally {
    await closeGame(game);
    await late.close();
  }
});

test('a legal drag puts the disc on the peg, an illegal drop sends it back; both count', async () => {
  await withGame({}, async (game) => {
    await movePeg(game, 0, 4, 2);
    let image = await screenshot(game);
    assertBoard(image, game, [[0, 1, 2], [], [3]], 'smallest disc on peg 3');
    assert.equal(await counterShows(game, image, '1'), true);
    // The 80 disc on the 70 one: refused.
    await movePeg(game, 0, 3, 2);
    image = await screenshot(game);
    assertBoard(image, game, [[0, 1, 2], [], [3]], 'wider disc sent home');
    assert.equal(await counterShows(game, image, '2'), true);
  });
});

test('a disc dragged below the board is drawn there, at 1x and 2x; let go there, it goes home and counts', async () => {
  for (const dpr of [1, 2]) {
    await withGame({ dpr }, async (game) => {
      const canvasSize = () => game.page.evaluate(() => {
        const c = document.querySelector('canvas.board');
        return [c.offsetWidth, c.offsetHeight];
      });
      const client = await game.page.evaluate(() => {
        const c = document.querySelector('#form-main .client');
        return [c.clientWidth, c.clientHeight];
      });
      // The canvas starts as large as what is painted on it (the third peg is its rightmost, the
      // counter's line its lowest); the bevel under the menu bar, on a canvas of its own, still
      // runs the whole width.
      const [width, height] = await canvasSize();
      assert.ok(width < 450 && height < 300, `${dpr}x canvas ${width} x ${height} at the start`);
      const start = await screenshot(game);
      const [bx, by] = at(game, client[0] - 10, 0);
      assert.deepEqual(pixelAt(start, Math.round(bx * dpr), Math.round(by * dpr)), [128, 128, 128], `${dpr}x bevel`);
      const m = game.page.mouse;
      await m.move(...at(game, PegCentre[0], topOf(4)));
      await m.down();
      // Right of the rules box and under the buttons: nothing but the form there.
      await m.move(...at(game, 660, 480), { steps: 8 });
      await settle(game.page);
      const image = await screenshot(game);
      const [x, y] = at(game, 660, 480);
      assert.deepEqual(pixelAt(image, Math.round(x * dpr), Math.round(y * dpr)), [255, 255, 0], `${dpr}x held disc`);
      assert.deepEqual(await canvasSize(), client, `${dpr}x canvas after the drag went further`);
      await m.move(...at(game, 700, 540), { steps: 2 });
      await m.up();
      await settle(game.page);
      const after = await screenshot(game);
      assertBoard(after, game, startPegs(4), `${dpr}x disc sent home`);
      assert.equal(await counterShows(game, after, '1'), true, `${dpr}x count`);
      assert.deepEqual(pixelAt(after, Math.round(x * dpr), Math.round(y * dpr)), [192, 192, 192], `${dpr}x no disc left`);
    });
  }
});

test('drop zones: a disc centre 1 ... 79 pixels right of a peg\'s left edge minus 40 is taken', async () => {
  await withGame({}, async (game) => {
    // The top disc, 70 wide at left 17, grabbed 35 pixels right of its left edge: its centre
    // follows the pointer. Peg 2 takes centres 161 ... 239.
    const cases = [[160, false], [161, true], [239, true], [240, false]];
    for (const [centre, taken] of cases) {
      await click(game, 'Remise à Zéro');
      await drag(game, [52, topOf(4)], [centre, 120]);
      const image = await screenshot(game);
      assertBoard(image, game, taken ? [[0, 1, 2], [3], []] : startPegs(4), `centre ${centre}`);
    }
  });
});

test('four discs solved in 15 moves show "15" and the win message', async () => {
  await withGame({}, async (game) => {
    const counts = [4, 0, 0];
    for (const [a, b] of solve(4, 0, 2)) {
      await movePeg(game, a, counts[a], b);
      counts[a]--;
      counts[b]++;
    }
    const image = await screenshot(game);
    // The win message paints its opaque background over the middle peg.
    assertBoard(image, game, [[], [], [0, 1, 2, 3]], 'solved', { left: 136, top: 80, right: 300, bottom: 104 });
    assert.equal(await counterShows(game, image, '15'), true);
    assert.equal(await showsText(game, image, 136, 80, 'GAGNE!!!!!', 19, true, '#ff0000'), true);
  });
});

test('the hidden spot in the rules box toggles "Solution" and "Pas à Pas"; its bounds do not', async () => {
  await withGame({}, async (game) => {
    const enabled = () => game.page.evaluate(() => [...document.querySelectorAll('#form-main .surface > button')]
      .filter((b) => ['Solution', 'Pas à Pas'].includes(b.textContent)).map((b) => !b.disabled));
    const captionPixel = async () => {
      const box = await (await game.page.evaluateHandle(() => [...document.querySelectorAll('button')]
        .find((b) => b.textContent === 'Solution'))).boundingBox();
      const image = await screenshot(game);
      // The darkest pixel of the caption: black when enabled, grey when not.
      let darkest = 255;
      for (let y = Math.floor(box.y) + 4; y < box.y + box.height - 4; y++) {
        for (let x = Math.floor(box.x) + 4; x < box.x + box.width - 4; x++) darkest = Math.min(darkest, pixelAt(image, x, y)[0]);
      }
      return darkest;
    };
    assert.deepEqual(await enabled(), [false, false]);
    assert.ok(await captionPixel() >= 128);
    for (const [x, y] of [[440, 138], [452, 138], [446, 132], [446, 144], [20, 20]]) await pressRules(game, x, y);
    assert.deepEqual(await enabled(), [false, false]);
    await pressRules(game, ...HiddenSpot);
    assert.deepEqual(await enabled(), [true, true]);
    assert.ok(await captionPixel() < 64);
    await pressRules(game, 441, 143);
    assert.deepEqual(await enabled(), [false, false]);
  });
});

test('"Solution" with 8 discs shows at least 250 boards, one per frame, and ends on "255*"', async (t) => {
  await withGame({}, async (game) => {
    for (let i = 0; i < 4; i++) await click(game, 'Difficultée');
    await pressRules(game, ...HiddenSpot);
    // Watches the board's pixels at every frame the page draws, from inside the page.
    await game.page.evaluate(() => {
      const canvas = document.querySelector('canvas.board');
      const ctx = canvas.getContext('2d');
      const s = canvas.width / parseInt(canvas.style.width, 10);
      window.boardsSeen = new Set();
      const look = () => {
        const d = ctx.getImageData(0, 0, Math.round(420 * s), Math.round(205 * s)).data;
        let h = 2166136261;
        for (let i = 0; i < d.length; i += 4) h = Math.imul(h ^ (d[i] + d[i + 2] * 7), 16777619);
        window.boardsSeen.add(h);
        if (!window.stopLooking) requestAnimationFrame(look);
      };
      requestAnimationFrame(look);
    });
    const started = Date.now();
    await click(game, 'Solution');
    await game.page.waitForFunction(() => document.querySelector('textarea') && window.boardsSeen.size >= 1, {});
    // 255 frames at 60 Hz take a little over four seconds.
    await game.page.waitForFunction(() => window.boardsSeen.size >= 256, { timeout: 30000 }).catch(() => {});
    await new Promise((r) => setTimeout(r, 500));
    const seen = await game.page.evaluate(() => { window.stopLooking = true; return window.boardsSeen.size; });
    const image = await screenshot(game);
    t.diagnostic(`${seen} distinct boards seen in ${Date.now() - started} ms`);
    assert.ok(seen >= 250, `only ${seen} distinct boards seen`);
    assertBoard(image, game, [[], [], [0, 1, 2, 3, 4, 5, 6, 7]], 'after the replay');
    assert.equal(await counterShows(game, image, '255*'), true);
    assert.ok(Date.now() - started > 255 * 1000 / 120, 'the replay took less than a frame per move');
    // Hand moves are ignored now.
    await movePeg(game, 2, 8, 0);
    assertBoard(await screenshot(game), game, [[], [], [0, 1, 2, 3, 4, 5, 6, 7]], 'drag after the replay');
  });
});

test('a click on "Remise à Zéro" during the replay runs after it: the board ends reset', async () => {
  await withGame({}, async (game) => {
    await pressRules(game, ...HiddenSpot);
    await click(game, 'Solution');
    await click(game, 'Remise à Zéro');
    await new Promise((r) => setTimeout(r, 800));
    await settle(game.page);
    const image = await screenshot(game);
    assertBoard(image, game, startPegs(4), 'reset after the replay');
    assert.equal(await counterShows(game, image, '0'), true);
  });
});

test('"Pas à Pas" shows the first move at once, then one move per click', async () => {
  await withGame({}, async (game) => {
    await pressRules(game, ...HiddenSpot);
    await click(game, 'Pas à Pas');
    let image = await screenshot(game);
    assertBoard(image, game, [[0, 1, 2], [3], []], 'first step');
    assert.equal(await counterShows(game, image, '1*'), true);
    await click(game, 'Pas à Pas');
    image = await screenshot(game);
    assertBoard(image, game, [[0, 1], [3], [2]], 'second step');
    assert.equal(await counterShows(game, image, '2*'), true);
  });
});

test('under a dialog\'s backdrop the board stays as sharp as without it, at 1.25x and 1.75x', async () => {
  // The backdrop darkens the page by a tenth; the board's canvas must not be resampled under it,
  // which a canvas whose edge ends between two display pixels is.
  for (const dpr of [1.25, 1.75]) {
    await withGame({ dpr }, async (game) => {
      const before = await screenshot(game);
      await click(game, 'About');
      await settle(game.page);
      const under = await screenshot(game);
      // Left of the dialog: the first peg and its discs.
      const [x0, y0] = at(game, 0, 0), [x1, y1] = at(game, 180, 230);
      let worst = 0;
      for (let y = Math.round(y0 * dpr); y < Math.round(y1 * dpr); y++) {
        for (let x = Math.round(x0 * dpr); x < Math.round(x1 * dpr); x++) {
          const a = pixelAt(before, x, y), b = pixelAt(under, x, y);
          for (let c = 0; c < 3; c++) worst = Math.max(worst, Math.abs(Math.round(a[c] * 0.9) - b[c]));
        }
      }
      assert.ok(worst <= 2, `${dpr}x: the board under the backdrop is off by ${worst}`);
    });
  }
});

test('About opens a modal dialog that OK, Enter, Escape and its close button shut; the board stays', async () => {
  await withGame({}, async (game) => {
    await movePeg(game, 0, 4, 1);
    const open = () => game.page.evaluate(() => document.querySelector('dialog.form')?.open === true);
    for (const close of ['OK', 'Enter', 'Escape', 'close']) {
      await click(game, 'About');
      assert.equal(await open(), true, `About open before ${close}`);
      const image = await screenshot(game);
      const box = await (await game.page.$('dialog.form')).boundingBox();
      // Its title bar, and its grey client area with the product's name on it.
      assert.deepEqual(pixelAt(image, Math.round(box.x + box.width / 2), Math.round(box.y + 8)), [0, 0, 128]);
      const text = await game.page.evaluate(() => document.querySelector('dialog.form canvas').width);
      assert.ok(text >= 298);
      // The board behind does not take the mouse.
      await drag(game, [PegCentre[0], topOf(3)], [PegCentre[2], 150]);
      if (close === 'OK') await click(game, 'OK');
      else if (close === 'close') await game.page.click('dialog.form .close');
      else await game.page.keyboard.press(close);
      await settle(game.page);
      assert.equal(await open(), false, `About still open after ${close}`);
    }
    const image = await screenshot(game);
    assertBoard(image, game, [[0, 1, 2], [3], []], 'board after About');
    assert.equal(await counterShows(game, image, '1'), true);
  });
});

test('keys: a held disc rises, a refused key move counts, 30 keys solve four discs, F1 shows help', async () => {
  await withGame({}, async (game) => {
    const k = game.page.keyboard;
    // Focus on a button: the peg keys act whatever has the focus.
    await game.page.focus('#form-main .surface > button');
    await k.press('1');
    await settle(game.page);
    let image = await screenshot(game);
    const raised = discsOn(startPegs(4));
    raised[3].top -= 17;
    const { count } = boardMismatches(image, game, raised);
    assert.equal(count, 0, 'the top disc raised by its height');
    await k.press('2');
    await k.press('1');
    await k.press('2');
    await settle(game.page);
    image = await screenshot(game);
    assertBoard(image, game, [[0, 1, 2], [3], []], 'refused on the smaller disc');
    assert.equal(await counterShows(game, image, '2'), true);

    await click(game, 'Remise à Zéro');
    // The keypad's keys and the main row's alike.
    const name = (peg, i) => (i % 2 === 0 ? String(peg + 1) : `Numpad${peg + 1}`);
    let presses = 0;
    for (const [i, [a, b]] of solve(4, 0, 2).entries()) {
      await k.press(name(a, i));
      await k.press(name(b, i + 1));
      presses += 2;
    }
    await settle(game.page);
    image = await screenshot(game);
    assert.equal(presses, 30);
    assertBoard(image, game, [[], [], [0, 1, 2, 3]], 'solved by keys', { left: 136, top: 80, right: 300, bottom: 104 });
    assert.equal(await counterShows(game, image, '15'), true);
    assert.equal(await showsText(game, image, 136, 80, 'GAGNE!!!!!', 19, true, '#ff0000'), true);

    await k.press('F1');
    await settle(game.page);
    const help = await game.page.evaluate(() => [...document.querySelectorAll('dialog.form')]
      .filter((d) => d.open).map((d) => d.querySelector('.title span').textContent));
    assert.deepEqual(help, ['Aide']);
    // Keys go to the help while it shows: a peg key moves nothing.
    await k.press('3');
    await k.press('Escape');
    await settle(game.page);
    assert.equal(await game.page.evaluate(() => [...document.querySelectorAll('dialog.form')].some((d) => d.open)), false);
    image = await screenshot(game);
    assertBoard(image, game, [[], [], [0, 1, 2, 3]], 'after the help', { left: 136, top: 80, right: 300, bottom: 104 });
    assert.equal(await counterShows(game, image, '15'), true);
  });
});

// The characters each face of the game's font was cut to: scripts/build-web keeps the lists
// beside the faces.
const FacesDir = new URL('../../build/web-cmake/faces/', import.meta.url);
const faceCharacters = (face) => new Set(readFileSync(new URL(`LiberationSans-${face}.txt`, FacesDir), 'utf8'));

// Notes every text drawn on a canvas, with its font, from before the page's own scripts run.
function noteCanvasTexts() {
  window.textsDrawn = [];
  const fillText = CanvasRenderingContext2D.prototype.fillText;
  CanvasRenderingContext2D.prototype.fillText = function (text, ...rest) {
    window.textsDrawn.push([this.font, String(text)]);
    return fillText.call(this, text, ...rest);
  };
}

// The texts of the page's elements written in the game's font and not transparent (the screen
// readers' stand-ins), with their weight: the menu, the buttons, the rules box, title bars.
const pageTexts = (game) => game.page.evaluate(() => {
  const shown = [];
  for (const el of document.querySelectorAll('body *')) {
    const style = getComputedStyle(el);
    if (!style.fontFamily.includes('Liberation Sans') || style.color === 'rgba(0, 0, 0, 0)') continue;
    const text = el instanceof HTMLTextAreaElement ? el.value
      : [...el.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE).map((n) => n.data).join('');
    if (text.trim()) shown.push([`${style.fontWeight} ${style.fontSize} Liberation Sans`, text]);
  }
  return shown;
});

test('every character the game shows in its font is in the face it is shown in', async () => {
  const faces = { Regular: faceCharacters('Regular'), Bold: faceCharacters('Bold') };
  await withGame({ init: noteCanvasTexts }, async (game) => {
    // Not even a text that only screen readers get is in another font: the browser would look
    // that font up on the system, in the time of the task right after the first frame.
    assert.deepEqual(await game.page.evaluate(() => [...document.querySelectorAll('body *')]
      .filter((el) => [...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.data.trim()))
      .filter((el) => !getComputedStyle(el).fontFamily.startsWith('"Liberation Sans"'))
      .map((el) => `${el.tagName}.${el.className}: ${getComputedStyle(el).fontFamily}`)), []);
    const shown = await pageTexts(game);
    const k = game.page.keyboard;
    // Every digit of the counter, and the win message: four discs solved by keys.
    await game.page.focus('#form-main .surface > button');
    for (const [a, b] of solve(4, 0, 2)) {
      await k.press(String(a + 1));
      await k.press(String(b + 1));
    }
    await settle(game.page);
    // The help and the About box: their title bars, texts and buttons.
    await k.press('F1');
    await settle(game.page);
    shown.push(...await pageTexts(game));
    await k.press('Escape');
    await settle(game.page);
    await click(game, 'About');
    shown.push(...await pageTexts(game));
    await k.press('Escape');
    await settle(game.page);
    // A step's number, with its star.
    await click(game, 'Remise à Zéro');
    await pressRules(game, ...HiddenSpot);
    await click(game, 'Pas à Pas');
    shown.push(...await pageTexts(game));
    const drawn = (await game.page.evaluate(() => window.textsDrawn))
      .filter(([font]) => font.includes('Liberation Sans'));

    const all = [...shown, ...drawn];
    const seen = (weight, pattern) => all.some(([font, text]) => weight.test(font) && pattern.test(text));
    const bold = /\bbold\b|\b[6-9]00\b/;
    const regular = /^(?!.*(\bbold\b|\b[6-9]00\b))/;
    assert.ok(seen(bold, /GAGNE/) && seen(bold, /^15$/) && seen(bold, /^1\*$/) && seen(bold, /^Aide$/) &&
      seen(bold, /disques/) && seen(regular, /Remise/) && seen(regular, /Échap/),
      'the texts looked at were shown in their weights');
    const missing = new Set();
    for (const [font, text] of all) {
      const face = bold.test(font) ? 'Bold' : 'Regular';
      for (const ch of text) {
        if (ch >= ' ' && !faces[face].has(ch)) missing.add(`${face} lacks ${JSON.stringify(ch)} of ${JSON.stringify(text)}`);
      }
    }
    assert.deepEqual([...missing], []);
  });
});

// A peg key held while another window takes the keyboard, and let go there: the page never
// hears of that release, yet the key's next press back in the page is a press.
test('a peg key let go in another window plays when pressed again', async () => {
  await withGame({}, async (game) => {
    const k = game.page.keyboard;
    await game.page.focus('#form-main .surface > button');
    await k.down('1');
    await game.page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    // puppeteer, which never saw the key go up, sends this one as a repeat.
    await k.down('1');
    await k.up('1');
    await settle(game.page);
    const image = await screenshot(game);
    assertBoard(image, game, startPegs(4), 'put back by the press after the keyboard came back');
    assert.equal(await counterShows(game, image, '1'), true);
  });
});

// A peg key held down as the keyboard repeats it: one press and five repeats take the disc up
// once, and it stays held, uncounted, as in the desktop games.
test('a held peg key takes the disc once: its repeats neither put it down nor count', async () => {
  await withGame({}, async (game) => {
    const k = game.page.keyboard;
    await game.page.focus('#form-main .surface > button');
    // puppeteer sends a second keydown of a key still down as an auto-repeat (repeat: true).
    for (let i = 0; i < 6; i++) await k.down('1');
    await k.up('1');
    await settle(game.page);
    const image = await screenshot(game);
    const raised = discsOn(startPegs(4));
    raised[3].top -= 17;
    const { count, first } = boardMismatches(image, game, raised);
    assert.equal(count, 0, `the top disc held up: ${count} pixels differ, first ${JSON.stringify(first)}`);
    assert.equal(await counterShows(game, image, '0'), true, 'a repeat counted a move');
    // The next press of the key is a press again: the disc goes back home, counted.
    await k.press('1');
    await settle(game.page);
    const home = await screenshot(game);
    assertBoard(home, game, startPegs(4), 'put back by the next press');
    assert.equal(await counterShows(game, home, '1'), true);
  });
});

test('a finger drags a disc; a second finger during the drag is ignored', async () => {
  await withGame({ touch: true }, async (game) => {
    const cdp = await game.page.createCDPSession();
    const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([id, x, y]) => ({ id, x: at(game, x, y)[0], y: at(game, x, y)[1] })),
    });
    await touch('touchStart', [[1, 52, topOf(4)]]);
    await touch('touchMove', [[1, 120, 120]]);
    // A second finger lands on the next disc and moves, then lifts.
    await touch('touchStart', [[1, 120, 120], [2, 52, topOf(3)]]);
    await touch('touchMove', [[1, 130, 120], [2, 300, 100]]);
    // The protocol names the points that lift.
    await touch('touchEnd', [[2, 300, 100]]);
    await touch('touchMove', [[1, 372, 150]]);
    await touch('touchEnd', [[1, 372, 150]]);
    await settle(game.page);
    const image = await screenshot(game);
    assertBoard(image, game, [[0, 1, 2], [], [3]], 'touch drag');
    assert.equal(await counterShows(game, image, '1'), true);
    // A touch the browser cancels ends the drag as a lost capture does on the desktop: the disc
    // gets its release where the pointer last was (here over the empty middle peg), counted, and
    // the next touch drags again.
    await touch('touchStart', [[1, 52, topOf(3)]]);
    await touch('touchMove', [[1, 212, 60]]);
    await touch('touchMove', [[1, 212, 150]]);
    await touch('touchCancel', []);
    await settle(game.page);
    let after = await screenshot(game);
    assertBoard(after, game, [[0, 1], [2], [3]], 'cancelled touch');
    assert.equal(await counterShows(game, after, '2'), true);
    await touch('touchStart', [[3, 372, topOf(1)]]);
    await touch('touchMove', [[3, 372, 60]]);
    await touch('touchMove', [[3, 52, 100]]);
    await touch('touchEnd', [[3, 52, 100]]);
    await settle(game.page);
    after = await screenshot(game);
    assertBoard(after, game, [[0, 1, 3], [2], []], 'touch after the cancel');
    assert.equal(await counterShows(game, after, '3'), true);
    // Its own session, let go before the page closes: one left to close with it has made the
    // browser refuse the next page.
    await cdp.detach();
  });
});

test('a pen drags a disc as a mouse does', async () => {
  await withGame({}, async (game) => {
    const cdp = await game.page.createCDPSession();
    const pen = (type, x, y, buttons) => cdp.send('Input.dispatchMouseEvent', {
      type, x: at(game, x, y)[0], y: at(game, x, y)[1], button: type === 'mouseMoved' ? 'none' : 'left',
      buttons, clickCount: 1, pointerType: 'pen',
    });
    await game.page.evaluate(() => document.addEventListener('pointerdown', (e) => { window.pressedWith = e.pointerType; }));
    await pen('mouseMoved', 52, topOf(4), 0);
    await pen('mousePressed', 52, topOf(4), 1);
    for (const [x, y] of [[52, 60], [212, 60], [212, 150]]) await pen('mouseMoved', x, y, 1);
    await pen('mouseReleased', 212, 150, 0);
    await settle(game.page);
    const image = await screenshot(game);
    assert.equal(await game.page.evaluate(() => window.pressedWith), 'pen');
    assertBoard(image, game, [[0, 1, 2], [3], []], 'pen drag');
    assert.equal(await counterShows(game, image, '1'), true);
    await cdp.detach();
  });
});

test('another mouse button during a drag is ignored, whichever is let go first', async () => {
  await withGame({}, async (game) => {
    const m = game.page.mouse;
    // The right button pressed and let go in the middle of a drag.
    await m.move(...at(game, 52, topOf(4)));
    await m.down();
    await m.move(...at(game, 52, 60), { steps: 2 });
    await m.down({ button: 'right' });
    await m.move(...at(game, 372, 60), { steps: 2 });
    await m.up({ button: 'right' });
    await m.move(...at(game, 372, 150), { steps: 2 });
    await m.up();
    await settle(game.page);
    let image = await screenshot(game);
    assertBoard(image, game, [[0, 1, 2], [], [3]], 'right button during the drag');
    assert.equal(await counterShows(game, image, '1'), true);
    // The left button let go while the right one is still down: the drag ends there.
    await m.move(...at(game, 52, topOf(3)));
    await m.down();
    await m.move(...at(game, 52, 60), { steps: 2 });
    await m.move(...at(game, 212, 150), { steps: 2 });
    await m.down({ button: 'right' });
    await m.up();
    await m.move(...at(game, 300, 100), { steps: 2 });
    await m.up({ button: 'right' });
    await settle(game.page);
    image = await screenshot(game);
    assertBoard(image, game, [[0, 1], [2], [3]], 'left let go first');
    assert.equal(await counterShows(game, image, '2'), true);
  });
});

test('a page smaller than the layout scrolls, and the board still plays where it is shown', async () => {
  await withGame({ width: 400, height: 300 }, async (game) => {
    const bars = await game.page.evaluate(() => {
      const c = document.querySelector('.client');
      return [getComputedStyle(c).overflowX, getComputedStyle(c).overflowY, c.scrollWidth, c.clientWidth];
    });
    assert.deepEqual(bars.slice(0, 2), ['scroll', 'scroll']);
    // The whole layout can be scrolled to (the bars may be overlays, taking no room).
    assert.ok(bars[2] >= 592 && bars[3] <= 400, JSON.stringify(bars));
    await game.page.mouse.move(200, 150);
    await game.page.mouse.wheel({ deltaX: 30, deltaY: 30 });
    await game.page.waitForFunction(() => document.querySelector('.client').scrollLeft > 0);
    await settle(game.page);
    const origin = await game.page.evaluate(() => {
      const r = document.querySelector('canvas.board').getBoundingClientRect();
      return [r.left, r.top];
    });
    assert.ok(origin[0] < 0, 'the board moved left');
    const scrolled = { ...game, origin };
    await drag(scrolled, [PegCentre[0], topOf(4)], [PegCentre[1], 150]);
    const image = await screenshot(scrolled);
    // Only what shows of the board can be judged: the pegs right of the fold.
    const peg2 = at(scrolled, 212, 192);
    assert.deepEqual(pixelAt(image, Math.round(peg2[0]), Math.round(peg2[1])), [255, 255, 0]);
    const empty = at(scrolled, 212, 170);
    assert.deepEqual(pixelAt(image, Math.round(empty[0]), Math.round(empty[1])), [0, 255, 0]);
  });
});

test('the page fetches only its own files, nothing once loaded, and stores nothing but its offline copy', async () => {
  await withGame({}, async (game) => {
    // Once the service worker has kept the game's files (tests/web/offline.test.mjs tries it),
    // playing, the dialogs and the replay ask the server for nothing.
    // The browser's own checks for a new worker script (after a page loads, and at times) are
    // not the game asking for anything.
    await game.page.evaluate(() => navigator.serviceWorker.ready);
    const gameAsked = () => server.requests.filter((p) => p !== '/sw.js').length;
    const asked = gameAsked();
    await game.page.setOfflineMode(true);
    await movePeg(game, 0, 4, 2);
    await click(game, 'About');
    await game.page.keyboard.press('Escape');
    await pressRules(game, ...HiddenSpot);
    await click(game, 'Pas à Pas');
    await game.page.setOfflineMode(false);
    assert.equal(gameAsked(), asked);
    assertBoard(await screenshot(game), game, [[0, 1, 2], [3], []], 'played offline');
    const stored = await game.page.evaluate(async () => [document.cookie, localStorage.length, sessionStorage.length,
      (await indexedDB.databases()).length]);
    assert.deepEqual(stored, ['', 0, 0, 0]);
    // The one cache of the service worker, holding the page and its files and nothing else.
    const kept = await game.page.evaluate(async () => {
      const names = await caches.keys();
      const cache = await caches.open(names[0]);
      return [names.length, (await cache.keys()).map((r) => new URL(r.url).pathname).sort()];
    });
    assert.deepEqual(kept, [1, ['/brisaque.js', '/brisaque.wasm', '/index.html']]);
    const files = [...new Set(server.requests)].sort();
    for (const f of files) {
      assert.match(f, /^\/(index\.html|brisaque\.(js|wasm)|sw\.js|manifest\.webmanifest|icon-(192|512|maskable-512)\.png)?$/);
    }
    const external = await game.page.evaluate(() => performance.getEntriesByType('resource')
      .map((e) => e.name).filter((n) => !n.startsWith(location.origin) && !n.startsWith('data:')));
    assert.deepEqual(external, []);
  });
});


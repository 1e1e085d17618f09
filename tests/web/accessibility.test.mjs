// What a screen reader gets of the browser game, read as Chromium hands it to one: the page's
// accessibility tree through the DevTools protocol (roles, names, states), and every sentence
// written to the live region, while keys, a finger, the mouse and a screen reader's own
// "activate" play.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { at, closeGame, launchBrowser, openGame, screenshot, settle, startServer } from './browser.mjs';
import { boardMismatches, discsOn, solve } from './board.mjs';

let server, browser;
before(async () => {
  server = await startServer();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// A game whose live region's every change is logged from inside the page, with the tree.
async function withGame(body, options = {}) {
  const game = await openGame(browser, server.url, options);
  try {
    game.cdp = await game.page.createCDPSession();
    await game.cdp.send('Accessibility.enable');
    await game.page.evaluate(() => {
      window.spoken = [];
      const live = document.querySelector('[aria-live]');
      new MutationObserver(() => window.spoken.push(live.textContent))
        .observe(live, { childList: true, characterData: true, subtree: true });
    });
    game.heard = 0;
    await body(game);
  } finally {
    await closeGame(game);
  }
}

// The tree's nodes that are not ignored, with their names, properties and text below them.
async function tree(game) {
  const { nodes } = await game.cdp.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const text = (n) => (n.role?.value === 'StaticText' ? n.name.value
    : (n.childIds || []).map((c) => byId.get(c)).filter((c) => c && !c.ignored).map(text).join(''));
  return nodes.filter((n) => !n.ignored).map((n) => ({
    role: n.role?.value,
    name: n.name?.value ?? '',
    description: n.description?.value ?? '',
    props: Object.fromEntries((n.properties || []).map((p) => [p.name, p.value.value])),
    children: () => (n.childIds || []).map((c) => byId.get(c)).filter((c) => c && !c.ignored)
      .map((c) => ({ role: c.role?.value, name: c.name?.value ?? '' })),
    text: () => text(n),
    backendId: n.backendDOMNodeId,
  }));
}

const one = (nodes, what, pred) => {
  const found = nodes.filter(pred);
  assert.equal(found.length, 1, `${what}: ${found.length} found`);
  return found[0];
};
const board = (nodes) => one(nodes, 'board', (n) => n.role === 'application');
const pegNames = (nodes) => board(nodes).children().filter((c) => c.role === 'button').map((c) => c.name);
const liveText = (nodes) => one(nodes, 'live region', (n) => n.props.live === 'polite').text();
const staticTexts = (nodes) => nodes.filter((n) => n.role === 'StaticText').map((n) => n.name);

// The sentences written since the last call, as they were said, the no-break space that makes a
// repeated sentence a change taken off.
async function said(game) {
  await settle(game.page);
  const all = await game.page.evaluate(() => window.spoken);
  const fresh = all.slice(game.heard);
  game.heard = all.length;
  return fresh.map((s) => s.replace(/\u00a0$/, ''));
}

// What one event says is one utterance: the win comes with the move that made it.
const utterance = (sentences) => (sentences.length ? [sentences.join(' ')] : []);

// The board of a game played by the rules: the sentences each peg key says and the names the
// pegs then carry.
class Model {
  constructor(discs) {
    this.pegs = [[...Array(discs).keys()].map((i) => discs - i), [], []];
    this.held = 0;
    this.moves = 0;
  }
  key(n) {
    const p = n - 1;
    if (!this.held) {
      if (this.pegs[p].length === 0) return [];
      this.held = n;
      return [`Disque ${this.top(p)} soulevé de la colonne ${n}.`];
    }
    const from = this.held - 1, disc = this.top(from);
    this.held = 0;
    this.moves++;
    if (p === from) return [`Disque ${disc} remis sur la colonne ${n}. Coup ${this.moves}.`];
    if (this.pegs[p].length && this.top(p) < disc) {
      return [`Refusé : la colonne ${n} porte le disque ${this.top(p)}, plus petit. Disque ${disc} remis sur la colonne ${from + 1}. Coup ${this.moves}.`];
    }
    this.pegs[p].push(this.pegs[from].pop());
    const placed = [`Disque ${disc} posé sur la colonne ${n}. Coup ${this.moves}.`];
    return this.pegs[0].length + this.pegs[1].length === 0 ? [...placed, 'GAGNE!!!!!####'] : placed;
  }
  top(p) {
    return this.pegs[p][this.pegs[p].length - 1];
  }
  names() {
    return this.pegs.map((discs, p) => {
      let name = `colonne ${p + 1} : ${discs.length === 0 ? 'vide' : discs.length === 1 ? `disque ${discs[0]}` : `disques ${discs.join(', ')}`}`;
      if (this.held === p + 1) name += `, disque ${this.top(p)} soulevé`;
      return name;
    });
  }
}

const solutionKeys = (n) => solve(n, 0, 2).flatMap(([a, b]) => [a + 1, b + 1]);

async function clickButton(game, name) {
  const handle = await game.page.evaluateHandle((text) => [...document.querySelectorAll('button')]
    .find((b) => b.textContent === text), name);
  const box = await handle.boundingBox();
  await game.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await settle(game.page);
}

test('the tree: the page in French, buttons, the rules, the counter, the board and its pegs; the canvas hidden', async () => {
  await withGame(async (game) => {
    const nodes = await tree(game);
    assert.equal(await game.page.evaluate(() => document.documentElement.lang), 'fr');
    const buttons = nodes.filter((n) => n.role === 'button' && !board(nodes).children().some((c) => c.name === n.name))
      .map((n) => [n.name, n.props.disabled === true]);
    assert.deepEqual(buttons, [['Remise à Zéro', false], ['Difficultée', false], ['Facilitée', false],
      ['Solution', true], ['Pas à Pas', true]]);
    const rules = one(nodes, 'rules', (n) => n.role === 'textbox');
    assert.equal(rules.name, 'Règles du jeu');
    assert.equal(rules.props.readonly, true);
    assert.equal(rules.props.multiline, true);
    assert.match(rules.text(), /^Vous devez déplacer tous les disques de la colonne1/);
    // The counter is read as its sentence, once: neither its caption nor its number alone.
    const texts = staticTexts(nodes);
    assert.equal(texts.filter((t) => t === 'Nombre de coup(s): 0').length, 1, JSON.stringify(texts));
    assert.ok(!texts.includes('Nombre de coup(s):') && !texts.includes('0'), JSON.stringify(texts));
    assert.ok(!texts.some((t) => t.startsWith('GAGNE')), 'no win message before the win');
    const b = board(nodes);
    assert.equal(b.name, 'Plateau');
    assert.equal(b.props.roledescription, 'plateau de jeu');
    assert.equal(b.props.focusable, true);
    assert.match(b.description, /^Touches 1, 2 et 3 : .* P : lire le plateau\.$/);
    assert.deepEqual(pegNames(nodes), new Model(4).names());
    // The canvas and everything painted on it stay out of the tree.
    const canvas = await game.page.evaluate(() => document.querySelector('canvas.board').getAttribute('aria-hidden'));
    assert.equal(canvas, 'true');
    assert.ok(!nodes.some((n) => ['canvas', 'img', 'image'].includes(n.role)), 'something painted is in the tree');
    // One polite, atomic live region, in the tree though it takes no room on the screen.
    const live = one(nodes, 'live region', (n) => n.props.live);
    assert.deepEqual([live.props.live, live.props.atomic], ['polite', true]);
    const box = await game.page.evaluate(() => {
      const r = document.querySelector('[aria-live]').getBoundingClientRect();
      return [r.width, r.height];
    });
    assert.ok(box[0] <= 1 && box[1] <= 1, JSON.stringify(box));
    assert.equal(liveText(nodes), '');
  });
});

test('what screen readers are shown changes no pixel: the board, the counter, the win and the dialogs at 1x, 1.5x, 2x, 3x', async () => {
  for (const dpr of [1, 1.5, 2, 3]) {
    await withGame(async (game) => {
      // The same page with the layer for screen readers taken out.
      const compare = async (what) => {
        const shown = await game.page.screenshot({ type: 'png', encoding: 'base64' });
        await game.page.evaluate(() => document.querySelectorAll('.a11y-layer').forEach((l) => { l.style.display = 'none'; }));
        await settle(game.page);
        const without = await game.page.screenshot({ type: 'png', encoding: 'base64' });
        await game.page.evaluate(() => document.querySelectorAll('.a11y-layer').forEach((l) => { l.style.display = ''; }));
        await settle(game.page);
        assert.ok(shown === without, `${dpr}x ${what}: the page differs with the layer`);
      };
      await compare('start');
      // A disc held, then the three-disc game won: the win message shows.
      await game.page.keyboard.press('1');
      await settle(game.page);
      await compare('a disc held');
      await game.page.keyboard.press('Escape');
      await clickButton(game, 'Facilitée');
      for (const peg of solutionKeys(3)) await game.page.keyboard.press(String(peg));
      await settle(game.page);
      await compare('won');
      await game.page.keyboard.press('F1');
      await settle(game.page);
      await compare('help');
      await game.page.keyboard.press('Escape');
      await clickButton(game, 'About');
      await compare('About');
    }, { dpr });
  }
});

test('the dialogs are named by their title and read with their texts and OK button', async () => {
  await withGame(async (game) => {
    const cases = [
      { open: () => clickButton(game, 'About'), name: 'A propos', texts: ['Produit: Brisaque', 'Écrit par l\'auteur du jeu'] },
      { open: () => game.page.keyboard.press('F1'), name: 'Aide', texts: ['À la souris : faites glisser', 'Au clavier : 1, 2 ou 3'] },
    ];
    for (const c of cases) {
      await c.open();
      await settle(game.page);
      const nodes = await tree(game);
      const dialog = one(nodes, c.name, (n) => n.role === 'dialog');
      assert.equal(dialog.name, c.name);
      const inside = dialog.text();
      for (const t of c.texts) assert.ok(inside.includes(t), `${c.name}: "${t}" not in "${inside}"`);
      assert.ok(nodes.some((n) => n.role === 'button' && n.name === 'OK'), `${c.name}: no OK button`);
      await game.page.keyboard.press('Escape');
      await settle(game.page);
    }
  });
});

test('a three-disc game played by keys to the win: every sentence once, in order, and the names that follow', async () => {
  await withGame(async (game) => {
    await clickButton(game, 'Facilitée');
    assert.deepEqual(await said(game), ['3 disques sur la colonne 1.']);
    const model = new Model(3);
    const k = game.page.keyboard;
    // A disc taken and put back with its own key, then with Escape.
    for (const [key, peg] of [['1', 1], ['1', 1], ['1', 1], ['Escape', 1]]) {
      await k.press(key);
      assert.deepEqual(await said(game), utterance(model.key(peg)), `key ${key}`);
    }
    for (const peg of solutionKeys(3)) {
      const expected = model.key(peg);
      await k.press(String(peg));
      assert.deepEqual(await said(game), utterance(expected), `key ${peg}`);
      const nodes = await tree(game);
      assert.deepEqual(pegNames(nodes), model.names(), `names after key ${peg}`);
      assert.equal(liveText(nodes).replace(/\u00a0$/, ''), expected.join(' '));
      assert.ok(staticTexts(nodes).includes(`Nombre de coup(s): ${model.moves}`), `counter after key ${peg}`);
    }
    const nodes = await tree(game);
    assert.ok(staticTexts(nodes).includes('GAGNE!!!!!####'), 'the win message is in the tree');
    // P reads the whole board, twice in a row: the same sentence, written so that the region
    // changes each time, and is read again.
    const raw = [];
    for (let i = 0; i < 2; i++) {
      await k.press('p');
      assert.deepEqual(await said(game), ['colonne 1 : vide. colonne 2 : vide. colonne 3 : disques 3, 2, 1. Nombre de coup(s): 9.']);
      raw.push(await game.page.evaluate(() => document.querySelector('[aria-live]').textContent));
    }
    assert.notEqual(raw[0], raw[1]);
  });
});

test('a finger\'s drag and a refused mouse drag say what happened at each step, nothing while moving', async () => {
  await withGame(async (game) => {
    const touch = (type, points) => game.cdp.send('Input.dispatchTouchEvent', {
      type, touchPoints: points.map(([x, y]) => ({ id: 1, x: at(game, x, y)[0], y: at(game, x, y)[1] })),
    });
    const steps = [
      [() => touch('touchStart', [[52, 201 - 17 * 4 + 8]]), ['Disque 1 soulevé de la colonne 1.']],
      [() => touch('touchMove', [[52, 60]]), []],
      [() => touch('touchMove', [[372, 60]]), []],
      [() => touch('touchMove', [[372, 150]]), []],
      [() => touch('touchEnd', [[372, 150]]), ['Disque 1 posé sur la colonne 3. Coup 1.']],
      [() => game.page.mouse.move(...at(game, 52, 201 - 17 * 3 + 8)), []],
      [() => game.page.mouse.down(), ['Disque 2 soulevé de la colonne 1.']],
      [() => game.page.mouse.move(...at(game, 52, 60), { steps: 3 }), []],
      [() => game.page.mouse.move(...at(game, 372, 60), { steps: 3 }), []],
      [() => game.page.mouse.move(...at(game, 372, 150), { steps: 3 }), []],
      [() => game.page.mouse.up(),
        ['Refusé : la colonne 3 porte le disque 1, plus petit. Disque 2 remis sur la colonne 1. Coup 2.']],
    ];
    for (const [i, [act, expected]] of steps.entries()) {
      await act();
      assert.deepEqual(await said(game), expected, `step ${i}`);
    }
    const nodes = await tree(game);
    assert.deepEqual(pegNames(nodes), ['colonne 1 : disques 4, 3, 2', 'colonne 2 : vide', 'colonne 3 : disque 1']);
    assert.ok(staticTexts(nodes).includes('Nombre de coup(s): 2'));
  }, { touch: true });
});

test('a screen reader\'s "activate" on a peg acts as its key; the board is one Tab stop with a visible ring', async () => {
  await withGame(async (game) => {
    // A screen reader's default action clicks the element; in focus mode, Enter or Space on
    // the peg it has focused does.
    const pegs = '[role=application] button';
    const ways = {
      activate: (i) => game.page.evaluate((sel, n) => document.querySelectorAll(sel)[n].click(), pegs, i),
      Enter: async (i) => {
        await game.page.evaluate((sel, n) => document.querySelectorAll(sel)[n].focus(), pegs, i);
        await game.page.keyboard.press('Enter');
      },
      Space: async (i) => {
        await game.page.evaluate((sel, n) => document.querySelectorAll(sel)[n].focus(), pegs, i);
        await game.page.keyboard.press('Space');
      },
    };
    const cases = [
      ['activate', 1, ['Disque 1 soulevé de la colonne 1.']],
      ['activate', 2, ['Disque 1 posé sur la colonne 2. Coup 1.']],
      // Nothing to take from an empty peg.
      ['activate', 3, []],
      ['Enter', 1, ['Disque 2 soulevé de la colonne 1.']],
      ['Space', 1, ['Disque 2 remis sur la colonne 1. Coup 2.']],
    ];
    for (const [way, peg, expected] of cases) {
      await ways[way](peg - 1);
      assert.deepEqual(await said(game), expected, `${way} on peg ${peg}`);
    }
    assert.deepEqual(pegNames(await tree(game)), ['colonne 1 : disques 4, 3, 2', 'colonne 2 : disque 1', 'colonne 3 : vide']);
    await game.page.evaluate(() => document.activeElement.blur());
    const plain = await screenshot(game);

    // From the menu, Tab reaches the board first; its keys play it.
    await game.page.focus('.menuitem');
    await game.page.keyboard.press('Tab');
    await settle(game.page);
    assert.equal(board(await tree(game)).props.focused, true, 'the board has the focus');
    await game.page.keyboard.press('Tab');
    assert.equal(await game.page.evaluate(() => document.activeElement.textContent), 'Remise à Zéro');
    await game.page.keyboard.down('Shift');
    await game.page.keyboard.press('Tab');
    await game.page.keyboard.up('Shift');
    await settle(game.page);
    const ringed = await screenshot(game);
    // The ring, dotted, one pixel outside the board's columns (2 ... 422, 16 ... 201): no other
    // pixel changes, the pegs and discs least of all.
    const ring = { left: 0, top: 14, right: 423, bottom: 202 };
    let changed = 0;
    for (let y = 0; y < plain.height; y++) {
      for (let x = 0; x < plain.width; x++) {
        const o = (y * plain.width + x) * 4;
        if (plain.pixels[o] === ringed.pixels[o] && plain.pixels[o + 1] === ringed.pixels[o + 1]
            && plain.pixels[o + 2] === ringed.pixels[o + 2]) continue;
        changed++;
        const lx = x - game.origin[0], ly = y - game.origin[1];
        const onRing = ((lx === ring.left || lx === ring.right) && ly >= ring.top && ly <= ring.bottom)
          || ((ly === ring.top || ly === ring.bottom) && lx >= ring.left && lx <= ring.right);
        assert.ok(onRing, `pixel (${lx}, ${ly}) changed off the ring`);
      }
    }
    assert.ok(changed > 400, `only ${changed} pixels show the focus`);
  });
});

test('"Solution" speaks when it starts and when it ends, not at each of its frames; each "Pas à Pas" step speaks', async () => {
  await withGame(async (game) => {
    await clickButton(game, 'Facilitée');
    // The hidden spot in the rules box makes the two buttons available.
    const rules = await (await game.page.$('textarea')).boundingBox();
    await game.page.mouse.click(rules.x + 2 + 446, rules.y + 2 + 138);
    await settle(game.page);
    await said(game);
    await clickButton(game, 'Solution');
    await game.page.waitForFunction((n) => window.spoken.length >= n + 2, { timeout: 10000 }, game.heard);
    await new Promise((r) => setTimeout(r, 200));
    assert.deepEqual(await said(game), ['Solution en 7 coups.',
      'Solution jouée en 7 coups : tous les disques sont sur la colonne 3.']);
    assert.ok(staticTexts(await tree(game)).includes('Nombre de coup(s): 7*'));
    await game.page.keyboard.press('3');
    assert.deepEqual(await said(game), ['Plateau bloqué par la solution : Remise à Zéro pour rejouer.']);
    await clickButton(game, 'Remise à Zéro');
    assert.deepEqual(await said(game), ['3 disques sur la colonne 1.']);
    const steps = ['Pas 1 sur 7 : disque 1 de la colonne 1 à la colonne 3.',
      'Pas 2 sur 7 : disque 2 de la colonne 1 à la colonne 2.'];
    for (const step of steps) {
      await clickButton(game, 'Pas à Pas');
      assert.deepEqual(await said(game), [step]);
    }
  });
});

test('a flood of key presses: every move made, every sentence said once, in order', async () => {
  await withGame(async (game) => {
    await clickButton(game, 'Facilitée');
    await said(game);
    const model = new Model(3);
    // Keys that do nothing or are refused among those that solve, all sent without waiting.
    const keys = [2, 3, 1, 1, 1, 3, 1, 3, 3, 1, 3, ...solutionKeys(3)];
    const expected = keys.flatMap((k) => model.key(k));
    for (const key of keys) await game.page.keyboard.press(String(key));
    await new Promise((r) => setTimeout(r, 300));
    const heard = await said(game);
    assert.equal(heard.join(' '), expected.join(' '));
    const nodes = await tree(game);
    assert.deepEqual(pegNames(nodes), model.names());
    assert.ok(staticTexts(nodes).includes(`Nombre de coup(s): ${model.moves}`));
    assertSolved(await screenshot(game), game);
  });
});

function assertSolved(image, game) {
  const { count } = boardMismatches(image, game, discsOn([[], [], [0, 1, 2]]),
    { left: 136, top: 80, right: 300, bottom: 104 });
  assert.equal(count, 0, 'the board is not solved on the screen');
}

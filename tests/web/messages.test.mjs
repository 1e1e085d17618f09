// The numbers the browser back end's two sides send each other, named once on each side: the
// C++ enums and constants (forms/web/dom.h and the core's headers) and FormsWeb's tables in
// forms/web/library.js must give every name the same value. Needs no browser: node reads both.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { test } from 'node:test';
import vm from 'node:vm';

const root = new URL('../../', import.meta.url);
const source = (path) => readFileSync(new URL(path, root), 'utf8').replace(/\/\/.*$/gm, '');

// FormsWeb as library.js defines it, run with stand-ins for Emscripten's library helpers.
function pageTables() {
  const context = { autoAddDeps: () => {}, mergeInto: () => {}, LibraryManager: { library: {} } };
  vm.runInNewContext(`${source('forms/web/library.js')}\nthis.FormsWeb = FormsWebLibrary.$FormsWeb;`,
    context);
  return context.FormsWeb;
}

// `Name = value` pairs in a C++ text (an enum's body or a constants' declaration).
function assignments(text) {
  const values = {};
  for (const [, name, value] of text.matchAll(/(\w+)\s*=\s*(0x[0-9A-Fa-f]+|\d+)/g)) values[name] = Number(value);
  return values;
}

function cppEnum(path, name) {
  const match = new RegExp(`enum class ${name}\\s*:\\s*int\\s*\\{([^}]*)\\}`).exec(source(path));
  assert.ok(match, `no enum ${name} in ${path}`);
  return assignments(match[1]);
}

function cppNamespace(path, name) {
  const match = new RegExp(`namespace ${name} \\{([\\s\\S]*?)\\}`).exec(source(path));
  assert.ok(match, `no namespace ${name} in ${path}`);
  return assignments(match[1]);
}

test('both sides give every message number the same name and value', () => {
  const page = pageTables();
  const pairs = [
    ['PointerEvent', cppEnum('forms/web/dom.h', 'PointerEvent')],
    ['ElementKind', cppEnum('forms/web/dom.h', 'ElementKind')],
    ['MemoKey', cppEnum('forms/memo.h', 'MemoKey')],
    ['Shift', cppNamespace('forms/control.h', 'shift')],
  ];
  for (const [table, cpp] of pairs) {
    assert.ok(Object.keys(cpp).length > 1, `${table}: nothing read from the C++ side`);
    assert.deepEqual({ ...page[table] }, cpp, table);
  }
  // The page needs only some of the core's key codes, but each under the core's name and value.
  const keys = cppNamespace('forms/keyboard.h', 'keys');
  assert.ok(Object.keys(page.Keys).length > 10);
  for (const [name, value] of Object.entries(page.Keys)) assert.equal(value, keys[name], `Keys.${name}`);
});

test('the page turns KeyboardEvent.code into the core\'s key codes', () => {
  const page = pageTables();
  const keys = cppNamespace('forms/keyboard.h', 'keys');
  const cases = [['Digit1', keys.Digit0 + 1], ['Numpad3', keys.Numpad0 + 3], ['KeyC', keys.A + 2],
    ['F1', keys.F1], ['F12', keys.F12], ['F13', 0], ['Enter', keys.Return], ['NumpadEnter', keys.Return],
    ['Home', keys.Home], ['PageDown', keys.PageDown], ['ArrowLeft', keys.Left], ['Insert', keys.Insert],
    ['ShiftLeft', 0], ['Backquote', 0]];
  for (const [code, key] of cases) assert.equal(page.keyCode(code), key, code);
});

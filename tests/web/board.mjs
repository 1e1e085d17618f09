// The board as the game's layout places it, painted the way a canvas with whole-pixel edges
// shows it at a display scale: what a screenshot of the pegs and discs must be, pixel for pixel.
export const Face = [192, 192, 192];
const Lime = [0, 255, 0], Yellow = [255, 255, 0], Black = [0, 0, 0];
const PegLefts = [40, 200, 360], PegTop = 16, PegWidth = 25, PegHeight = 185, Bottom = 201;
const DiscHeight = 17;
// The part of the client area that only the pegs and discs paint on.
export const BoardArea = { left: 0, top: 1, right: 420, bottom: 205 };

// `pegs` lists, for each peg, its discs from the bottom up by index (0 is the widest).
export function discsOn(pegs) {
  const discs = [];
  pegs.forEach((stack, p) => stack.forEach((index, k) => {
    const width = 100 - 10 * index;
    discs.push({ index, width, left: PegLefts[p] - Math.trunc(width / 2) + 12, top: Bottom - DiscHeight * (k + 1) });
  }));
  return discs.sort((a, b) => a.index - b.index);
}

export function startPegs(count) {
  return [[...Array(count).keys()], [], []];
}

// The shortest solution's moves of `n` discs from peg `a` to peg `b`, as [from, to] pairs.
export const solve = (n, a, b) => (n === 0 ? [] : [...solve(n - 1, a, 3 - a - b), [a, b], ...solve(n - 1, 3 - a - b, b)]);

const scaled = (v, s) => Math.round(v * s);

function paintShape(raster, s, r, fill) {
  const strips = [
    [r.left, r.top, r.width, r.height, fill],
    [r.left, r.top, r.width, 1, Black],
    [r.left, r.top + r.height - 1, r.width, 1, Black],
    [r.left, r.top + 1, 1, r.height - 2, Black],
    [r.left + r.width - 1, r.top + 1, 1, r.height - 2, Black],
  ];
  for (const [l, t, w, h, c] of strips) {
    const x0 = scaled(l, s), x1 = scaled(l + w, s), y0 = scaled(t, s), y1 = scaled(t + h, s);
    for (let y = Math.max(y0, raster.y0); y < Math.min(y1, raster.y1); y++) {
      for (let x = Math.max(x0, raster.x0); x < Math.min(x1, raster.x1); x++) {
        raster.set(x, y, c);
      }
    }
  }
}

function expectedRaster(discs, s) {
  const a = BoardArea;
  const raster = {
    x0: scaled(a.left, s), x1: scaled(a.right, s), y0: scaled(a.top, s), y1: scaled(a.bottom, s),
    data: new Map(),
    set(x, y, c) { this.data.set(y * 100000 + x, c); },
    get(x, y) { return this.data.get(y * 100000 + x) || Face; },
  };
  for (const left of PegLefts) paintShape(raster, s, { left, top: PegTop, width: PegWidth, height: PegHeight }, Lime);
  for (const d of discs) paintShape(raster, s, { left: d.left, top: d.top, width: d.width, height: DiscHeight }, Yellow);
  return raster;
}

// How many screen pixels of the board area differ from the board with `discs`, and the first.
// Pixels inside `except` (a logical rectangle) are not judged.
export function boardMismatches(image, game, discs, except) {
  const s = game.dpr;
  const raster = expectedRaster(discs, s);
  const ox = Math.round(game.origin[0] * s), oy = Math.round(game.origin[1] * s);
  let count = 0, first = null;
  for (let y = raster.y0; y < raster.y1; y++) {
    for (let x = raster.x0; x < raster.x1; x++) {
      if (except && x >= except.left * s && x < except.right * s && y >= except.top * s && y < except.bottom * s) continue;
      const o = ((oy + y) * image.width + ox + x) * 4;
      const want = raster.get(x, y);
      if (image.pixels[o] !== want[0] || image.pixels[o + 1] !== want[1] || image.pixels[o + 2] !== want[2]) {
        if (!first) first = { x: x / s, y: y / s, got: [...image.pixels.subarray(o, o + 3)], want };
        count++;
      }
    }
  }
  return { count, first };
}

#!/bin/sh
# Plays the Windows game under Wine on a private X server through its accessible objects, as a
# screen reader would from another process: the probe reads the tree and wins, a second probe
# dies in the middle of a game with a disc in hand, a third finds that game and wins it, and a
# fourth floods the game with requests and default actions, wins again and closes it. The game
# must keep every move through all of this and exit with status 0.
# Usage: accessibility_test.sh GAME.exe PROBE.exe
set -u
game=$1
probe=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
wine_run="$root/scripts/wine-run"
work=$(mktemp -d "${TMPDIR:-/tmp}/brisaque-a11y.XXXXXX")
xvfb_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

"$wine_run" "$game" >"$work/game.log" 2>&1 &
game_pid=$!

status=0
run_probe() {
  expected=$1
  shift
  echo "== probe $*"
  "$wine_run" "$probe" "$@"
  got=$?
  if [ "$got" -ne "$expected" ]; then
    echo "probe $* exited with $got, expected $expected" >&2
    status=1
  fi
}
run_probe 0 play
# Dies on purpose (status 3) after three moves and a disc lifted.
run_probe 3 die 3
run_probe 0 resume 3
run_probe 0 flood

# The flood's probe closed the window: the game ends by itself, with status 0.
for _ in $(seq 300); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
  echo "the game is still running after its window was closed" >&2
  status=1
else
  wait "$game_pid"
  game_status=$?
  game_pid=
  if [ "$game_status" -ne 0 ]; then
    echo "the game exited with status $game_status" >&2
    status=1
  fi
fi
if [ "$status" -ne 0 ]; then
  echo "== the game's output" >&2
  cat "$work/game.log" >&2
fi
exit "$status"

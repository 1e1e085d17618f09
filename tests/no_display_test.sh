#!/bin/sh
# Started where there is no X server, the game must say so in one line and fail, not crash.
game="$1"
for display in "" ":987"; do
  out=$(env -u DISPLAY ${display:+DISPLAY=$display} "$game" 2>&1)
  rc=$?
  lines=$(printf '%s\n' "$out" | wc -l)
  if [ "$rc" -ne 1 ] || [ "$lines" -ne 1 ] || ! printf '%s' "$out" | grep -q "Xvfb"; then
    echo "DISPLAY='$display': exit $rc, $lines line(s):"
    printf '%s\n' "$out"
    exit 1
  fi
  echo "DISPLAY='$display': exit $rc: $out"
done

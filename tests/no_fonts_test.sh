#!/bin/sh
# With no font at all (a font configuration that names no folder), the game must say in one
# French line what to install and fail, not stop with the toolkit's message in English.
game="$1"
folder=$(mktemp -d "${TMPDIR:-/tmp}/brisaque-nofonts.XXXXXX")
server=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null
  rm -rf "$folder"
}
trap cleanup EXIT
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$folder/fonts.conf"
# The server writes its display number once it takes connections.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$folder/display" 2>"$folder/xvfb.log" &
server=$!
tries=0
while [ ! -s "$folder/display" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 150 ]; then
    echo "Xvfb did not start"
    cat "$folder/xvfb.log"
    exit 1
  fi
  sleep 0.1
done
display=":$(head -n 1 "$folder/display")"
out=$(env DISPLAY="$display" FONTCONFIG_FILE="$folder/fonts.conf" XDG_CACHE_HOME="$folder/cache" \
  timeout 20 "$game" 2>&1)
rc=$?
lines=$(printf '%s\n' "$out" | wc -l)
if [ "$rc" -ne 1 ] || [ "$lines" -ne 1 ] || ! printf '%s' "$out" | grep -q "apt-get install fonts-"; then
  echo "exit $rc, $lines line(s):"
  printf '%s\n' "$out"
  exit 1
fi
echo "exit $rc: $out"

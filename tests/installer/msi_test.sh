#!/usr/bin/env bash
# The Windows installer as a school's administrators use it, under Wine in a fresh prefix of
# its own: the MSI's tables, a silent installation (files, Start menu shortcut, the entry in
# "Add or remove programs"), the game started from the shortcut's target showing the start
# position, the same version installed again and rebuilt, a newer version over it, a silent
# removal that leaves nothing, and the bad cases: an older version over a newer one, a second
# removal, a folder with spaces and accents, and a removal while the game is open.
#
#   msi_test.sh VERSION WINDOWS_BUILD WINDOW_TESTS OUTPUT_DIR
#
# VERSION is the project's; WINDOWS_BUILD a Windows test build folder (brisaque.exe and
# brisaque-VERSION.msi, and in installer-test/ the same version rebuilt and the next version);
# WINDOW_TESTS the real-window scenarios' program, which plays the installed game; OUTPUT_DIR
# gets the logs and the scenario's screenshots.
set -euo pipefail
if [ $# -ne 4 ]; then
  echo "usage: $0 VERSION WINDOWS_BUILD WINDOW_TESTS OUTPUT_DIR" >&2
  exit 2
fi
version=$1
build=$(cd "$2" && pwd)
window_tests=$3
output=$4
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/../.." && pwd)

fail() {
  echo "FAILED: $*" >&2
  exit 1
}
step() { echo "== [${SECONDS}s] $*"; }

release_msi=$build/brisaque-$version.msi
release_exe=$build/brisaque.exe
rebuilt_msi=$build/installer-test/rebuilt/brisaque-$version.msi
next_exe=$build/installer-test/next/brisaque.exe
next_msi=$(find "$build/installer-test/next" -name 'brisaque-*.msi' | head -n1)
icon=$source_dir/resources/windows/brisaque.ico
for path in "$release_msi" "$release_exe" "$rebuilt_msi" "$next_exe" "$next_msi" "$window_tests"; do
  [ -f "$path" ] || fail "missing $path (build the Windows test build first)"
done
next_version=$(basename "$next_msi" .msi)
next_version=${next_version#brisaque-}
for tool in wine wineserver msiinfo Xvfb xwininfo python3 iconv; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done

rm -rf "$output"
mkdir -p "$output"
work=$(mktemp -d "${TMPDIR:-/tmp}/brisaque-msi-test.XXXXXX")
game_pid=""
xvfb_pid=""
cleanup() {
  local pid
  for pid in $game_pid $xvfb_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM
export WINEPREFIX=$work/prefix
# Wine's server keeps its socket in a folder under TMPDIR that it never removes.
export TMPDIR=$work
# No Mono or Gecko prompt; and no winemenubuilder, which would copy the Start menu shortcut
# into this machine's own desktop menus and icons, outside the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEDEBUG=-all
# Wine names Unix files and reads arguments in the locale's character set: UTF-8, so that
# "Jeux éducatifs" is the same folder on both sides.
export LC_ALL=C.UTF-8
unset DISPLAY
drive_c=$WINEPREFIX/drive_c

# --- the package's tables ------------------------------------------------------------------
step "msiinfo: the tables of the three packages"
# PACKAGE TABLE COLUMN VALUE OUT: the rows of TABLE whose COLUMN (1-based) is VALUE, tab
# separated, without the three header lines msiinfo writes.
# Each table is exported once per package.
table_rows() {
  local cache
  cache=$work/tables/$(basename "$(dirname "$1")")-$(basename "$1")-$2
  if [ ! -f "$cache" ]; then
    mkdir -p "$work/tables"
    msiinfo export "$1" "$2" | tr -d '\r' >"$cache"
  fi
  awk -F'\t' -v c="$3" -v v="$4" 'NR > 3 && $c == v' "$cache"
}
property() { table_rows "$1" Property 1 "$2" | cut -f2; }
upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/{\1}/p' \
  "$source_dir/resources/windows/brisaque.wxs" | head -n1)
[ -n "$upgrade_code" ] || fail "no UpgradeCode in resources/windows/brisaque.wxs"
product_codes=()
for msi in "$release_msi" "$rebuilt_msi" "$next_msi"; do
  name=${msi#"$build"/}
  msiinfo tables "$msi" >"$work/tables.txt" 2>"$work/msiinfo.err" ||
    fail "$name: msiinfo tables: $(cat "$work/msiinfo.err")"
  [ ! -s "$work/msiinfo.err" ] || fail "$name: msiinfo says: $(cat "$work/msiinfo.err")"
  expected_version=$version
  [ "$msi" != "$next_msi" ] || expected_version=$next_version
  [ "$(property "$msi" ProductVersion)" = "$expected_version" ] ||
    fail "$name: ProductVersion $(property "$msi" ProductVersion), expected $expected_version"
  [ "$(property "$msi" UpgradeCode)" = "$upgrade_code" ] ||
    fail "$name: UpgradeCode $(property "$msi" UpgradeCode), not the stable $upgrade_code"
  [ "$(property "$msi" ProductName)" = Brisaque ] || fail "$name: ProductName"
  [ -n "$(property "$msi" Manufacturer)" ] || fail "$name: no Manufacturer (the publisher)"
  [ "$(property "$msi" ALLUSERS)" = 1 ] || fail "$name: not a per-machine package (ALLUSERS)"
  icon_id=$(property "$msi" ARPPRODUCTICON)
  [ -n "$icon_id" ] && [ -n "$(table_rows "$msi" Icon 1 "$icon_id")" ] ||
    fail "$name: ARPPRODUCTICON '$icon_id' names no icon of the Icon table"
  product_codes+=("$(property "$msi" ProductCode)")
  # Everything up to this version is replaced, the version itself included (a rebuild);
  # a newer one is only detected, and stops the installation.
  replaced=$(table_rows "$msi" Upgrade 7 REPLACED_PRODUCTS)
  [ "$(cut -f3 <<<"$replaced")" = "$expected_version" ] &&
    [ $(($(cut -f5 <<<"$replaced") & 0x200)) -ne 0 ] ||
    fail "$name: the Upgrade row that replaces older builds does not include $expected_version: $replaced"
  newer=$(table_rows "$msi" Upgrade 7 NEWER_PRODUCT)
  [ "$(cut -f2 <<<"$newer")" = "$expected_version" ] && [ $(($(cut -f5 <<<"$newer") & 0x2)) -ne 0 ] ||
    fail "$name: no detect-only Upgrade row for newer versions: $newer"
  [ -n "$(table_rows "$msi" LaunchCondition 1 "NOT NEWER_PRODUCT")" ] ||
    fail "$name: no launch condition stops a downgrade"
  for file in brisaque.exe LICENSE.txt LISEZMOI.txt README.txt; do
    [ -n "$(table_rows "$msi" File 3 "$file")" ] || fail "$name: $file is not in the File table"
  done
  shortcut=$(table_rows "$msi" Shortcut 2 ProgramMenuFolder)
  [ -n "$(cut -f7 <<<"$shortcut")" ] && [ "$(cut -f9 <<<"$shortcut")" = "$icon_id" ] ||
    fail "$name: the Start menu shortcut lacks its description or icon: $shortcut"
  # A target that is no path (a feature) makes an advertised shortcut, unless disabled.
  if [[ "$(cut -f5 <<<"$shortcut")" != "["* ]]; then
    [ "$(property "$msi" DISABLEADVTSHORTCUTS)" = 1 ] ||
      fail "$name: the shortcut would be advertised (target $(cut -f5 <<<"$shortcut"))"
  fi
  msiinfo suminfo "$msi" | grep -q "^Template: x64;" || fail "$name: not a 64-bit package"
done
[ "${product_codes[0]}" != "${product_codes[1]}" ] ||
  fail "a rebuild of the same version kept the product code ${product_codes[0]}"
echo "ProductVersion $version (next $next_version), UpgradeCode $upgrade_code," \
  "Manufacturer \"$(property "$release_msi" Manufacturer)\""

step "the portable zip"
zip=$build/brisaque-$version-windows.zip
[ -f "$zip" ] || fail "missing $zip"
python3 - "$zip" "$work/zip" <<'PY'
import sys, zipfile
zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])
PY
entries=$(cd "$work/zip" && find . -type f | sort | tr '\n' ' ')
[ "$entries" = "./brisaque-$version/LICENSE.txt ./brisaque-$version/LISEZMOI.txt ./brisaque-$version/README.txt ./brisaque-$version/brisaque.exe " ] ||
  fail "the zip holds: $entries"
cmp -s "$work/zip/brisaque-$version/brisaque.exe" "$release_exe" || fail "the zip's .exe is not the build's"
cmp -s <(sed 's/\r$//; 1s/^\xef\xbb\xbf//' "$work/zip/brisaque-$version/LICENSE.txt") "$source_dir/LICENSE" ||
  fail "the zip's LICENSE.txt is not the project's LICENSE"
grep -q "^Portable version" "$work/zip/brisaque-$version/README.txt" &&
  grep -q "^Version portable" "$work/zip/brisaque-$version/LISEZMOI.txt" ||
  fail "the read-mes do not tell how to play without installing"
echo "$(basename "$zip"): $entries"

# --- Wine helpers --------------------------------------------------------------------------
step "a fresh Wine prefix"
{ wineboot -i && wineserver -w; } >"$work/wineboot.log" 2>&1 || {
  cat "$work/wineboot.log" >&2
  fail "could not make a Wine prefix"
}
# One server for the whole run (see scripts/test-windows), which outlives its last program by
# half a minute only, should this script be killed before it can stop it.
wineserver -p30
wine cmd /c exit >/dev/null 2>&1 </dev/null

# The Unix path of a path on drive C:.
unix_path() {
  local p=$1
  [[ "$p" == [Cc]:\\* ]] || fail "not on drive C: $p"
  p=${p:3}
  echo "$drive_c/${p//\\//}"
}
# msiexec ARGUMENTS...: runs it silently, with a verbose log in OUTPUT_DIR, and prints its exit
# code. Wine passes a program's exit code on in 8 bits: 1603 arrives as 67.
# Its callers take its output, so it runs in a subshell: the count of logs is kept in a file.
echo 0 >"$work/log-count"
last_log() { echo "$output/msiexec-$(cat "$work/log-count").log"; }
msiexec_status() {
  echo $(($(cat "$work/log-count") + 1)) >"$work/log-count"
  local log status=0
  log=$(last_log)
  echo "msiexec $*" >"$log.command"
  wine msiexec "$@" /qn /l*v "$(wine_path "$log")" >/dev/null 2>&1 </dev/null || status=$?
  echo "$status"
}
wine_path() { echo "Z:${1//\//\\}"; }
msi_code() { echo $(($1 % 256)); }
expect_status() {
  local what=$1 status=$2
  shift 2
  local code
  for code in "$@"; do
    [ "$status" -eq "$(msi_code "$code")" ] && return 0
  done
  fail "$what: msiexec ended with $status (Wine's low 8 bits), expected one of: $* (log $(last_log))"
}
# The Windows registry under KEY as a UTF-8 .reg text (Wine writes UTF-16).
reg_export() {
  local file=$work/export.reg
  rm -f "$file"
  wine reg export "$1" "$(wine_path "$file")" /y >/dev/null 2>&1 </dev/null || return 0
  iconv -f UTF-16 -t UTF-8 "$file" | tr -d '\r'
}
# The entries of "Add or remove programs" named Brisaque, one line each:
# KEY|DisplayVersion|Publisher|InstallLocation|Comments
uninstall_entries() {
  reg_export 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' | awk '
    function value(line) { sub(/^"[^"]*"="/, "", line); sub(/"$/, "", line);
                           gsub(/\\\\/, "\\", line); gsub(/\\"/, "\"", line); return line }
    function flush() { if (name == "Brisaque") print key "|" v "|" p "|" l "|" c }
    /^\[/ { flush(); key = $0; gsub(/^\[|\]$/, "", key); name = v = p = l = c = ""; next }
    /^"DisplayName"=/ { name = value($0) }
    /^"DisplayVersion"=/ { v = value($0) }
    /^"Publisher"=/ { p = value($0) }
    /^"InstallLocation"=/ { l = value($0) }
    /^"Comments"=/ { c = value($0) }
    END { flush() }'
}
# The Start menu shortcuts named Brisaque: a per-machine package puts it in the Start menu of
# all users (ProgramData) on Windows; Wine puts it in the installing user's.
shortcuts() {
  find "$drive_c/ProgramData" "$drive_c/users" -name Brisaque.lnk 2>/dev/null || true
}
link_field() { python3 "$here/shell_link.py" "$1" | sed -n "s/^$2=//p"; }

# The icon the installer registered for the product named Brisaque (empty if none).
registered_icon() {
  reg_export 'HKLM\Software\Classes\Installer\Products' | tee "$output/products.reg" |
    awk '/^\[/ { key = $0 } /^"ProductName"="Brisaque"/ { k = key }
      /^"ProductIcon"=/ { icons[key] = $0 } END { print icons[k] }' |
    sed 's/^"ProductIcon"="//; s/"$//; s/\\\\/\\/g'
}

# Checks an installation of VERSION with EXE in the Windows folder DIR (ending in "\").
check_installed() {
  local version=$1 exe=$2 dir=$3 folder file entries key link target
  folder=$(unix_path "$dir")
  for file in brisaque.exe LICENSE.txt LISEZMOI.txt README.txt; do
    [ -f "$folder/$file" ] || fail "$folder/$file is missing"
  done
  cmp -s "$folder/brisaque.exe" "$exe" || fail "$folder/brisaque.exe is not the $version build"
  cmp -s <(sed 's/\r$//; 1s/^\xef\xbb\xbf//' "$folder/LICENSE.txt") "$source_dir/LICENSE" ||
    fail "$folder/LICENSE.txt is not the project's LICENSE"
  grep -q "Brisaque $version" "$folder/LISEZMOI.txt" || fail "LISEZMOI.txt does not name $version"
  entries=$(uninstall_entries)
  [ "$(grep -c . <<<"$entries")" = 1 ] ||
    fail "expected one \"Add or remove programs\" entry, found: ${entries:-none}"
  IFS='|' read -r key entry_version entry_publisher entry_location entry_comments <<<"$entries"
  [ "$entry_version" = "$version" ] || fail "the entry shows version $entry_version, not $version"
  [ -n "$entry_publisher" ] || fail "the entry shows no publisher"
  [ "$entry_location" = "$dir" ] || fail "the entry's InstallLocation is '$entry_location', not '$dir'"
  [[ "$entry_comments" == *LICENSE.txt* ]] || fail "the entry's comments do not point to the licence"
  product_code=${key##*\\}
  # Read again for a few seconds while it is missing: once, in a full test run, the export right
  # after a reinstall came back without it, and the same test run alone read it each time. What
  # the last export held is kept for a failure.
  local deadline=$((SECONDS + 10))
  product_icon=$(registered_icon)
  while [ -z "$product_icon" ] && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.5
    product_icon=$(registered_icon)
  done
  [ -n "$product_icon" ] && cmp -s "$(unix_path "$product_icon")" "$icon" ||
    fail "the entry's icon ('$product_icon') is not resources/windows/brisaque.ico (export: $output/products.reg)"
  link=$(shortcuts)
  [ "$(grep -c . <<<"$link")" = 1 ] || fail "expected one Start menu shortcut, found: ${link:-none}"
  { echo "== $link ($version in $dir)"; python3 "$here/shell_link.py" "$link"; } >>"$output/shortcuts.txt"
  target=$(link_field "$link" target)
  [ "$target" = "${dir}brisaque.exe" ] || fail "the shortcut points to '$target', not ${dir}brisaque.exe"
  [ "$(link_field "$link" advertised)" = no ] || fail "the shortcut is an advertised one"
  [[ "$(link_field "$link" description)" == *disque* ]] ||
    fail "the shortcut's description is not the French one: $(link_field "$link" description)"
  cmp -s "$(unix_path "$(link_field "$link" icon)")" "$icon" ||
    fail "the shortcut's icon is not the game's: $(link_field "$link" icon)"
  [ "$(reg_export 'HKLM\Software\Brisaque' | sed -n 's/^"InstallDir"="//p' | sed 's/"$//; s/\\\\/\\/g')" = "$dir" ] ||
    fail "the installed folder is not remembered as $dir"
}

# Nothing of ours anywhere: no file or folder named for the game on drive C:, no shortcut, no
# registry key or value naming it or its codes, and no package left in Windows Installer's cache.
packed_guid() {
  local g=${1//[\{\}-]/}
  g=${g^^}
  local out
  out=$(rev <<<"${g:0:8}")$(rev <<<"${g:8:4}")$(rev <<<"${g:12:4}")
  local i
  for ((i = 16; i < 32; i += 2)); do out+=${g:i+1:1}${g:i:1}; done
  echo "$out"
}
ls "$drive_c/windows/Installer" >"$work/installer-cache-before.txt" 2>/dev/null || true
check_nothing_left() {
  local what=$1 left patterns=(-e brisaque -e "$(packed_guid "$upgrade_code")" -e "${upgrade_code:1:36}")
  local code
  for code in "${product_codes[@]}" "$(property "$next_msi" ProductCode)"; do
    patterns+=(-e "${code:1:36}" -e "$(packed_guid "$code")")
  done
  left=$(find "$drive_c" -iname '*brisaque*' | head)
  [ -z "$left" ] || fail "$what: files left: $left"
  [ -z "$(shortcuts)" ] || fail "$what: shortcut left: $(shortcuts)"
  left=$({ reg_export HKLM; reg_export HKCU; } | grep -i "${patterns[@]}" | head || true)
  [ -z "$left" ] || fail "$what: registry left: $left"
  left=$(ls "$drive_c/windows/Installer" 2>/dev/null | comm -13 "$work/installer-cache-before.txt" - || true)
  [ -z "$left" ] || fail "$what: Windows Installer's cache keeps: $left"
}

# The real-window scenario that checks the start position, played against the installed
# game through its shortcut's target.
play_start_position() {
  local target=$1 name=$2
  "$window_tests" --gtest_filter='StartScreen.ShowsThreeLimePegsAndFourOutlinedDiscsWidestFirstOnTheLeftPeg' \
    --output "$output/$name" --game "$source_dir/scripts/wine-run" "$target" \
    >"$output/$name.log" 2>&1 || {
    cat "$output/$name.log" >&2
    fail "the installed game ($target) did not show the start position"
  }
  grep -q "^\[  PASSED  \] 1 test" "$output/$name.log" ||
    fail "the start position scenario did not run: $(tail -n3 "$output/$name.log")"
}

program_files='C:\Program Files\Brisaque\'

# --- install, start, reinstall, upgrade, remove --------------------------------------------
step "silent installation of $version"
expect_status "msiexec /i $version" "$(msiexec_status /i "$(wine_path "$release_msi")")" 0
check_installed "$version" "$release_exe" "$program_files"
first_code=$product_code
echo "installed: files, shortcut ($(link_field "$(shortcuts)" target)), entry $product_code"

step "the game started from the shortcut's target shows the start position"
play_start_position "$(link_field "$(shortcuts)" target)" start-position

step "the same package again"
expect_status "msiexec /i $version again" "$(msiexec_status /i "$(wine_path "$release_msi")")" 0
check_installed "$version" "$release_exe" "$program_files"
[ "$product_code" = "$first_code" ] || fail "installing the same package again changed the entry"

step "the same version rebuilt (a new product code)"
expect_status "msiexec /i rebuilt $version" "$(msiexec_status /i "$(wine_path "$rebuilt_msi")")" 0
check_installed "$version" "$release_exe" "$program_files"
[ "$product_code" = "${product_codes[1]}" ] || fail "the rebuilt package did not replace the entry"

step "a newer version, $next_version, over it"
expect_status "msiexec /i $next_version" "$(msiexec_status /i "$(wine_path "$next_msi")")" 0
check_installed "$next_version" "$next_exe" "$program_files"

step "an older version over the newer one is refused, and changes nothing"
expect_status "msiexec /i $version over $next_version" \
  "$(msiexec_status /i "$(wine_path "$release_msi")")" 1603
check_installed "$next_version" "$next_exe" "$program_files"

step "silent removal with the entry's own command"
uninstall_string=$(wine reg query "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product_code" \
  /v UninstallString 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_EXPAND_SZ *//p')
[[ "$uninstall_string" == "MsiExec.exe /X$product_code" ]] ||
  fail "unexpected UninstallString: $uninstall_string"
expect_status "msiexec /x $product_code" "$(msiexec_status /x "$product_code")" 0
check_nothing_left "after the removal"

step "a second removal"
# By the product code, as the entry's command does: Windows Installer says the product is not
# installed (1605). By the package: Windows says the same, Wine runs it and finds nothing to do.
expect_status "a second msiexec /x $product_code" "$(msiexec_status /x "$product_code")" 1605
expect_status "a second msiexec /x of the package" \
  "$(msiexec_status /x "$(wine_path "$next_msi")")" 1605 0
check_nothing_left "after the second removal"

# --- a folder of its own, with spaces and accents, and a removal while the game is open ----
custom='C:\Jeux éducatifs\Brisaque\'
step "silent installation into $custom"
# Given without its last backslash, which would escape the closing quote on the command line
# Windows builds; Windows Installer adds it back to a folder.
expect_status "msiexec /i INSTALLDIR=$custom" \
  "$(msiexec_status /i "$(wine_path "$release_msi")" "INSTALLDIR=${custom%\\}")" 0
check_installed "$version" "$release_exe" "$custom"
[ ! -e "$(unix_path "$program_files")" ] || fail "files under Program Files as well"

step "a newer version goes to the same folder"
expect_status "msiexec /i $next_version" "$(msiexec_status /i "$(wine_path "$next_msi")")" 0
check_installed "$next_version" "$next_exe" "$custom"
[ ! -e "$(unix_path "$program_files")" ] || fail "the newer version went to Program Files"

step "removal while the game is open"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$output/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$output/xvfb.log")"
export DISPLAY=:$(cat "$work/display")
target=$(link_field "$(shortcuts)" target)
wine "$target" >"$output/open-game.log" 2>&1 </dev/null &
game_pid=$!
window=""
deadline=$((SECONDS + 60))
while [ "$SECONDS" -lt "$deadline" ]; do
  window=$(xwininfo -root -tree 2>/dev/null | grep '"Vaudrenne"' || true)
  [ -n "$window" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game from $target ended: $(cat "$output/open-game.log")"
  sleep 0.2
done
[ -n "$window" ] || fail "no window titled Vaudrenne from $target within 60 s"
echo "open: $window"
# Windows would leave the open .exe for the next restart (3010); the package closes the game.
expect_status "msiexec /x while the game is open" \
  "$(msiexec_status /x "$(wine_path "$next_msi")")" 0 3010
deadline=$((SECONDS + 20))
while [ "$SECONDS" -lt "$deadline" ] && kill -0 "$game_pid" 2>/dev/null; do
  sleep 0.2
done
kill -0 "$game_pid" 2>/dev/null && fail "the game is still open after its removal"
wait "$game_pid" 2>/dev/null || true
game_pid=""
check_nothing_left "after the removal of the open game"
left=$(find "$drive_c" -maxdepth 1 -name 'Jeux*')
echo "removed; the parent folder it was given: ${left:-removed too}"
echo "Windows installer checked in ${SECONDS}s: $(basename "$release_msi"), $(stat -c %s "$release_msi") bytes"

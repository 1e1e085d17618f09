# Sourced by the other scripts: makes sure the Debian packages a step needs are there.
# As root it installs them; otherwise it prints the one line that would and stops.

# How long, in seconds, the set-up waits for another package manager to let go of Debian's
# package locks: on a fresh machine the automatic update starts with the first boot and may
# download and install for several minutes.
PACKAGE_LOCK_WAIT=${PACKAGE_LOCK_WAIT:-900}

# apt_get_waiting ARG...: apt-get, but while another package manager holds one of the locks (of
# dpkg, of the package lists, of the downloads) it says so once, tries again every two seconds
# until package_lock_deadline, then stops the script with one message naming the holder. apt's
# own wait (DPkg::Lock::Timeout) covers dpkg's lock only, and silently. apt's other errors go to
# stderr, unless APT_QUIET is set.
apt_get_waiting() {
  local errors rc told=0
  errors=$(mktemp)
  while :; do
    rc=0
    # Its messages in English, which are the ones matched below.
    LC_ALL=C apt-get "$@" 2>"$errors" || rc=$?
    if [ "$rc" -eq 0 ] || ! grep -q "Could not get lock" "$errors"; then
      [ "$rc" -eq 0 ] || [ -n "${APT_QUIET:-}" ] || cat "$errors" >&2
      rm -f "$errors"
      return "$rc"
    fi
    local holder
    holder=$(grep -m1 "Could not get lock" "$errors" | sed 's/^E: //')
    if [ "$told" -eq 0 ]; then
      echo "Waiting for another package manager (an automatic update?) to finish, for up to" \
        "${PACKAGE_LOCK_WAIT} s: $holder" >&2
      told=1
    fi
    if [ "$SECONDS" -ge "$package_lock_deadline" ]; then
      rm -f "$errors"
      echo "Gave up after waiting ${PACKAGE_LOCK_WAIT} s for another package manager: $holder" >&2
      echo "Let it finish (an automatic update may take a few minutes), then run this again." >&2
      exit 1
    fi
    sleep 2
  done
}

# ensure_packages PACKAGE...
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    package_lock_deadline=$((SECONDS + PACKAGE_LOCK_WAIT))
    # A fresh machine has no package lists yet; an old list may also miss a package.
    APT_QUIET=1 apt_get_waiting install -y --no-install-recommends "${missing[@]}" >/dev/null || {
      apt_get_waiting update -q >/dev/null &&
        apt_get_waiting install -y -q --no-install-recommends "${missing[@]}"
    }
  else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
}

# What building the game needs.
BUILD_PACKAGES=(g++ cmake make pkg-config libfltk1.3-dev libxft-dev libfontconfig-dev
  libx11-dev libxinerama-dev libxcursor-dev libxpresent-dev libxrandr-dev fonts-liberation2)
# What the tests add: GoogleTest, an X server of their own, X input and drawing reports (the
# harness they share with the benchmarks' probe), the sanitizer runtimes, the fuzzer's compiler,
# the tools that watch the program from outside, and Python, whose file locks stand for another
# package manager's in the set-up's test.
TEST_PACKAGES=(libgtest-dev xvfb xauth libxtst-dev libxdamage-dev x11-utils zlib1g-dev openbox
  clang libclang-rt-14-dev strace valgrind python3)
# Screen readers: a session bus, the accessibility bus and its registry, pyatspi for Debian's
# Python, Orca itself, and xdotool and ImageMagick to play and look at the game.
TEST_PACKAGES+=(dbus dbus-x11 at-spi2-core python3-pyatspi gir1.2-atspi-2.0 orca xdotool
  imagemagick)
# What the Windows build and its tests need: the MinGW-w64 cross compiler, wixl and msitools
# to make the MSI installer, GoogleTest's sources to compile for Windows, and 64-bit Wine to
# run the tests (the 32-bit half is not needed); the installer's test reads shortcuts with
# Python, and the version check packs a .deb to compare (dpkg-shlibdeps is in dpkg-dev).
WINDOWS_BUILD_PACKAGES=(cmake make g++-mingw-w64-x86-64 wixl msitools)
# xvfb: the accessibility probe plays the game on a private X server.
WINDOWS_TEST_PACKAGES=(googletest wine wine64 python3 dpkg-dev xvfb)
# What the browser game needs: Emscripten (with Debian's Node.js), terser to shorten its script,
# and fonttools with Brotli to cut Liberation Sans down to the game's characters as WOFF2.
WEB_BUILD_PACKAGES=(emscripten binaryen nodejs terser cmake make python3 python3-fonttools
  python3-brotli fonts-liberation2)
# What its tests and benchmark add: Debian's Chromium, driven from Node.js with a DevTools
# protocol client that npm installs. Debian's npm, unless the Node.js installed brings its own
# (NodeSource's does, and its package conflicts with Debian's npm).
WEB_TEST_PACKAGES=(chromium)
command -v npm >/dev/null 2>&1 || WEB_TEST_PACKAGES+=(npm)

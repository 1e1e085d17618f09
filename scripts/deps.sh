# Sourced by the other scripts: makes sure the Debian packages a step needs are there.
# As root it installs them; otherwise it prints the one line that would and stops.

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
    # A fresh machine has no package lists yet; an old list may also miss a package.
    apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null 2>&1 || {
      apt-get update -q >/dev/null && apt-get install -y -q --no-install-recommends "${missing[@]}"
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
# and the tools that watch the program from outside.
TEST_PACKAGES=(libgtest-dev xvfb xauth libxtst-dev libxdamage-dev x11-utils zlib1g-dev openbox
  clang libclang-rt-14-dev strace valgrind)
# What the Windows build and its tests need: the MinGW-w64 cross compiler, GoogleTest's sources
# to compile for Windows, and 64-bit Wine to run the tests (the 32-bit half is not needed).
WINDOWS_BUILD_PACKAGES=(cmake make g++-mingw-w64-x86-64)
# xvfb: the accessibility probe plays the game on a private X server.
WINDOWS_TEST_PACKAGES=(googletest wine wine64 xvfb)
# What the browser game needs: Emscripten (with Debian's Node.js), and fonttools with Brotli to
# cut Liberation Sans down to the game's characters as WOFF2.
WEB_BUILD_PACKAGES=(emscripten nodejs cmake make python3 python3-fonttools python3-brotli
  fonts-liberation2)
# What its tests and benchmark add: Debian's Chromium, driven from Node.js with a DevTools
# protocol client that npm installs. Debian's npm, unless the Node.js installed brings its own
# (NodeSource's does, and its package conflicts with Debian's npm).
WEB_TEST_PACKAGES=(chromium)
command -v npm >/dev/null 2>&1 || WEB_TEST_PACKAGES+=(npm)

#!/usr/bin/env bash
# The set-up scripts, started while another package manager holds one of Debian's package locks
# (an automatic update on a fresh machine), must wait for it and then go on, or give up after
# their time with a message naming the holder; not fail at once. The real apt-get runs here
# against a package database and lists of its own, in a temporary folder (APT_CONFIG), whose
# locks a stand-in holder takes as apt and dpkg do (fcntl): the machine's own are not touched.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
skipped=77
if [ "$(id -u)" -ne 0 ]; then echo "skipped: installing is only tried as root"; exit $skipped; fi
command -v apt-get >/dev/null || { echo "skipped: no apt-get"; exit $skipped; }
# Debian's own, ahead of whatever wrapper the PATH may put first.
python=$(command -v /usr/bin/python3 python3 | head -n1)
[ -n "$python" ] || { echo "skipped: no python3"; exit $skipped; }

work=$(mktemp -d "${TMPDIR:-/tmp}/brisaque-lock.XXXXXX")
holder_pid=
cleanup() {
  [ -n "$holder_pid" ] && kill "$holder_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# An empty package database and no sources: an update finds nothing, and an install of a
# package nobody has ends with "Unable to locate package", which shows apt got past the locks.
apt="$work/apt"
mkdir -p "$apt"/{dpkg,lists/partial,cache/archives/partial,sources.list.d,log,state}
: >"$apt/dpkg/status"
: >"$apt/sources.list"
cat >"$apt/apt.conf" <<CONF
Dir::State "$apt/state/";
Dir::State::status "$apt/dpkg/status";
Dir::State::Lists "$apt/lists/";
Dir::Cache "$apt/cache/";
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/sources.list.d/";
Dir::Log "$apt/log/";
CONF
export APT_CONFIG="$apt/apt.conf"
package=brisaque-no-such-package

# hold LOCK: takes the lock as apt and dpkg do, until the file "release" appears.
hold() {
  rm -f "$work/release" "$work/holder.out"
  "$python" -c '
import fcntl, os, sys, time
lock = open(sys.argv[1], "a")
fcntl.lockf(lock, fcntl.LOCK_EX)
print("held", flush=True)
while not os.path.exists(sys.argv[2]):
    time.sleep(0.05)' "$apt/$1" "$work/release" >"$work/holder.out" &
  holder_pid=$!
  until grep -q held "$work/holder.out" 2>/dev/null; do
    kill -0 "$holder_pid" 2>/dev/null || { echo "the stand-in holder could not take $1"; exit 1; }
    sleep 0.05
  done
}

failures=0
fail() {
  echo "FAIL ($case_name): $*"
  printf '%s\n' "$out" | sed 's/^/    | /'
  failures=$((failures + 1))
}

# The lock held | PACKAGE_LOCK_WAIT (s) | how the set-up ends. The lists' lock is only taken
# by the update that follows a failed install, after the database's; a download's lock (of
# the archives) only once there is something to fetch, which no case here has.
cases=(
  "dpkg/lock-frontend 120 goes-on"
  "lists/lock         120 goes-on"
  "dpkg/lock-frontend   3 gives-up"
)
for entry in "${cases[@]}"; do
  read -r lock wait outcome <<<"$entry"
  case_name="$lock held, waiting up to ${wait}s"
  hold "$lock"
  PACKAGE_LOCK_WAIT=$wait bash -c 'source "$1/scripts/deps.sh"; ensure_packages "$2"' \
    _ "$root" "$package" >"$work/out" 2>&1 &
  setup=$!
  # Let go once the set-up says it waits, as the other package manager would finish at last;
  # or never, for a set-up that must give up.
  if [ "$outcome" = goes-on ]; then
    for _ in $(seq 1 1200); do
      grep -q "^Waiting for another package manager" "$work/out" && break
      kill -0 "$setup" 2>/dev/null || break
      sleep 0.1
    done
    touch "$work/release"
  fi
  wait "$setup"
  rc=$?
  out=$(cat "$work/out")
  grep -q "^Waiting for another package manager" <<<"$out" || fail "no word that it waits"
  case "$outcome" in
    goes-on)
      # The install went on (and was tried again after an update) once the holder let go.
      grep -q "Unable to locate package $package" <<<"$out" || fail "apt never got past the lock"
      ;;
    gives-up)
      [ "$rc" -eq 1 ] || fail "exit $rc, not 1"
      grep -q "^Gave up after waiting $wait s for another package manager: .*(python3)" <<<"$out" ||
        fail "no message naming the holder"
      grep -q "Unable to locate package" <<<"$out" && fail "went on while the lock was held"
      kill -0 "$holder_pid" 2>/dev/null || fail "the holder is gone: its lock was broken"
      ;;
  esac
  touch "$work/release"
  wait "$holder_pid" 2>/dev/null
  holder_pid=
  echo "$case_name: exit $rc: $(tail -n1 <<<"$out")"
done
exit $((failures > 0))

#!/usr/bin/python3
"""The layer costs nothing until a screen reader is wanted: without a session bus the game
asks nothing; with one it asks the accessibility bus's status on the bus's socket; it comes onto
the accessibility bus when either switch turns on, even long after it started, and then idles at
no cost. At no point does it load any of libdbus, GLib, ATK, the bridge or libatspi: it speaks
D-Bus and AT-SPI itself."""

import os
import signal
import socket
import subprocess
import time

from session import check, main, pump, wait_for

A11Y_LIBRARIES = ("libatk-1.0", "libatk-bridge-2.0", "libglib-2.0", "libgobject-2.0",
                  "libatspi")


PRIVATE_BUS = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def bus_peers(address):
    """How many connections the bus has besides the one asking."""
    names = subprocess.run(["dbus-send", f"--bus={address}", "--print-reply",
                            "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                            "org.freedesktop.DBus.ListNames"], capture_output=True, text=True)
    return names.stdout.count('string ":') - 1


def mapped(libraries, prefixes):
    return sorted(l for l in libraries if l.startswith(prefixes))


def idle_ticks(desk, seconds=1.0):
    before = desk.game_cpu_ticks()
    time.sleep(seconds)
    return desk.game_cpu_ticks() - before


def run(desk):
    desk.start_bus()
    # No session bus at all: nothing is loaded, nothing asked.
    desk.start_game(env={"DBUS_SESSION_BUS_ADDRESS": None, "XDG_RUNTIME_DIR": None})
    time.sleep(0.5)
    loaded = mapped(desk.game_libraries(), ("libdbus-1",) + A11Y_LIBRARIES)
    check(not loaded, f"without a session bus the game mapped {loaded}")
    desk.stop_game()

    # A session bus that goes away while the game listens to it: the game plays on and idles,
    # not spinning on the closed socket.
    # It starts no services: an accessibility bus started there would leave its address on
    # the X server for every later client.
    config = os.path.join(desk.log_dir, "private-bus.conf")
    with open(config, "w") as f:
        f.write(PRIVATE_BUS)
    bus = subprocess.Popen(["dbus-daemon", f"--config-file={config}", "--nofork",
                            "--print-address=1"],
                           stdout=subprocess.PIPE, stderr=desk.log("private-bus.log"),
                           text=True, start_new_session=True)
    address = bus.stdout.readline().strip()
    check(address, "no private session bus")
    desk.start_game(env={"DBUS_SESSION_BUS_ADDRESS": address})
    wait_for("the game on the private bus", lambda: bus_peers(address) >= 1)
    os.killpg(bus.pid, signal.SIGKILL)
    bus.wait()
    desk.key("1", "3")
    spent = idle_ticks(desk)
    check(desk.game.poll() is None, "the game ended with its session bus")
    check(spent < 20, f"the bus gone, the idle game spent {spent} ticks in a second")
    desk.stop_game()

    # A session bus that takes the connection and never answers: nothing waits for it.
    silent_path = os.path.join(desk.log_dir, "silent-bus")
    if os.path.exists(silent_path):
        os.remove(silent_path)
    silent = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    silent.bind(silent_path)
    silent.listen(4)
    desk.start_game(env={"DBUS_SESSION_BUS_ADDRESS": f"unix:path={silent_path}"})
    connection, _ = silent.accept()
    desk.key("1", "3")
    spent = idle_ticks(desk)
    check(desk.game.poll() is None, "the game ended with a silent session bus")
    check(spent < 20, f"with a silent session bus, the idle game spent {spent} ticks in a second")
    desk.stop_game()
    connection.close()
    silent.close()

    for switch in ("IsEnabled", "ScreenReaderEnabled"):
        desk.set_enabled(False)
        desk.set_enabled(False, "ScreenReaderEnabled")
        desk.start_game()
        # The status is asked once the window is up, on the bus's socket: nothing is loaded
        # for it. What is not there cannot be waited for: a moment is given.
        time.sleep(1.0)
        loaded = mapped(desk.game_libraries(), ("libdbus-1",) + A11Y_LIBRARIES)
        check(not loaded, f"switched off, the game mapped {loaded}")
        spent = idle_ticks(desk)
        check(spent < 20, f"switched off, the idle game spent {spent} ticks in a second")
        # A reader starting now: the game comes onto the bus.
        desk.set_enabled(True, switch)
        app = desk.app()
        check(app.childCount >= 1 and app[0].name == "Vaudrenne", f"{switch}: no game window")
        loaded = mapped(desk.game_libraries(), ("libdbus-1",) + A11Y_LIBRARIES)
        check(not loaded, f"{switch}: switched on, the game mapped {loaded}")
        # Served from the game's own wait: idle means asleep, not polling.
        pump(0.5)
        spent = idle_ticks(desk)
        check(spent < 20, f"{switch}: the idle game spent {spent} ticks in a second")
        desk.stop_game()
        pump(0.5)


if __name__ == "__main__":
    main(run)

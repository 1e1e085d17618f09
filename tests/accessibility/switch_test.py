#!/usr/bin/python3
"""The layer costs nothing until a screen reader is wanted: without a session bus the game
loads none of D-Bus, GLib or ATK; with one it asks the accessibility bus's status on the bus's
socket and still loads none of them; it comes onto the accessibility bus when either switch turns on, even long after
it started, and then idles at no cost."""

import time

from session import check, main, pump, wait_for

A11Y_LIBRARIES = ("libatk-1.0", "libatk-bridge-2.0", "libglib-2.0", "libgobject-2.0",
                  "libatspi")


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
        check(mapped(desk.game_libraries(), ("libatk-bridge-2.0",)), "the bridge is not loaded")
        # Served from the game's own wait: idle means asleep, not polling.
        pump(0.5)
        spent = idle_ticks(desk)
        check(spent < 20, f"{switch}: the idle game spent {spent} ticks in a second")
        desk.stop_game()
        pump(0.5)


if __name__ == "__main__":
    main(run)

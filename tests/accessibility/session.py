"""A private desktop for the accessibility tests: an X server, the accessibility bus on the
session bus the test runs in (dbus-run-session), the game, and pyatspi to read it.

Every wait has a deadline and returns as soon as what it waits for is there."""

import os
import signal
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

# The game's layout, in logical pixels (the tests run at scale 1): a disc's height.
DISC_HEIGHT = 17
DEADLINE = 20.0

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def pump(seconds=0.0):
    """Lets pyatspi's GLib context deliver what has come, for at least `seconds`."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.pending():
            context.iteration(False)
        if time.monotonic() >= end:
            return
        time.sleep(0.01)


def wait_for(what, condition, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while True:
        pump()
        try:
            result = condition()
        except Exception:  # the object may be going or not there yet
            result = None
        if result:
            return result
        if time.monotonic() >= end:
            raise Failure(f"timed out waiting for {what}")
        time.sleep(0.02)


class Desktop:
    def __init__(self, game, log_dir):
        self.game_path = game
        self.log_dir = log_dir
        self.processes = []
        self.game = None
        self.launcher = None
        os.makedirs(log_dir, exist_ok=True)
        check(os.environ.get("DBUS_SESSION_BUS_ADDRESS"), "run me under dbus-run-session")
        self.display = self._start_x()
        os.environ["DISPLAY"] = self.display
        # The tests run at the game's own size, whatever the caller's desktop says.
        os.environ.pop("GDK_SCALE", None)

    def log(self, name):
        return open(os.path.join(self.log_dir, name), "ab")

    def _start_x(self):
        # -noreset: a server left without clients (one game closed before the next starts)
        # would otherwise reset itself, and refuse the next game's connection while it does.
        read, write = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write,), stdout=self.log("xvfb.log"), stderr=subprocess.STDOUT)
        os.close(write)
        self.processes.append(xvfb)
        number = b""
        with os.fdopen(read, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                check(chunk, "Xvfb did not start")
                number += chunk
        return ":" + number.decode().strip()

    def start_bus(self):
        """The accessibility bus launcher; it registers org.a11y.Bus on the session bus."""
        # Its IsEnabled status lives in the user's settings, where a setting made here would
        # outlast the test: the launcher gets settings of its own, in memory.
        self.launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"],
                                         stdout=self.log("launcher.log"), stderr=subprocess.STDOUT,
                                         start_new_session=True,
                                         env={**os.environ, "GSETTINGS_BACKEND": "memory"})
        self.processes.append(self.launcher)
        wait_for("the accessibility bus", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], capture_output=True).returncode == 0)

    def set_enabled(self, enabled, switch="IsEnabled"):
        subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                        "/org/a11y/bus", "org.freedesktop.DBus.Properties.Set",
                        "string:org.a11y.Status", f"string:{switch}",
                        f"variant:boolean:{'true' if enabled else 'false'}"],
                       check=True, capture_output=True)

    def start_game(self, env=None):
        """Starts the game with `env` over the test's environment (None removes a variable)."""
        environment = {**os.environ, **(env or {})}
        environment = {k: v for k, v in environment.items() if v is not None}
        self.game = subprocess.Popen([self.game_path], stdout=self.log("game.log"),
                                     stderr=subprocess.STDOUT, env=environment)
        self.processes.append(self.game)
        self.window = wait_for("the game's window", lambda: subprocess.run(
            ["xdotool", "search", "--name", "^Vaudrenne$"], capture_output=True,
            text=True).stdout.split())[0]
        # No window manager: give the window the keyboard as one would.
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=True)
        return self.game

    def app(self, deadline=DEADLINE):
        def find():
            desktop = pyatspi.Registry.getDesktop(0)
            for a in desktop:
                if a is not None and a.name == "brisaque" and a.childCount > 0:
                    return a
            return None
        return wait_for("the game on the accessibility bus", find, deadline)

    def key(self, *keys, delay_ms=0):
        subprocess.run(["xdotool", "key", "--delay", str(delay_ms), *keys], check=True)

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", "1"],
                       check=True)

    def drag(self, x0, y0, x1, y1, steps=8):
        commands = ["xdotool", "mousemove", "--sync", str(x0), str(y0), "mousedown", "1"]
        for i in range(1, steps + 1):
            commands += ["mousemove", "--sync", str(x0 + (x1 - x0) * i // steps),
                         str(y0 + (y1 - y0) * i // steps)]
        commands += ["mouseup", "1"]
        subprocess.run(commands, check=True)

    def game_libraries(self):
        """The file names of the shared libraries the game has mapped."""
        with open(f"/proc/{self.game.pid}/maps") as f:
            return {os.path.basename(line.split()[-1]) for line in f if ".so" in line}

    def stop_game(self):
        self.game.terminate()
        self.game.wait()

    def game_cpu_ticks(self):
        with open(f"/proc/{self.game.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])

    def screenshot(self, name):
        path = os.path.join(self.log_dir, name)
        subprocess.run(["import", "-display", self.display, "-window", "root", path], check=True)
        return path

    def close(self):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()


def find(root, role, name=None):
    """The first object of `role` (and `name`) under root, depth first."""
    def match(o):
        return o.getRoleName() == role and (name is None or o.name == name)
    return pyatspi.findDescendant(root, match)


def states(o):
    return {pyatspi.stateToString(s) for s in o.getState().getStates()}


def centre(o):
    e = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x + e.width // 2, e.y + e.height // 2


def main(run):
    """Runs `run(desktop)`; exit 0 when it passes, 1 with the reason when it does not."""
    import argparse
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--logs", default=tempfile.mkdtemp(prefix="brisaque-a11y-"))
    args = parser.parse_args()
    desktop = Desktop(args.game, args.logs)
    try:
        run(desktop)
    except Failure as e:
        print(f"FAILED: {e} (logs in {args.logs})", file=sys.stderr)
        sys.exit(1)
    finally:
        desktop.close()
    print(f"passed (logs in {args.logs})")

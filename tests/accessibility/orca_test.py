#!/usr/bin/python3
"""Orca, the screen reader, speaks the game: started after the game (it switches assistive
technologies on itself), it speaks the window, then every sentence of a three-disc game played
by keys, in order, the win included. Then the reader dies mid-game and comes back; then the
registry and the accessibility bus go away: the game keeps playing and loses no move, which its
screen shows, pixel for pixel the same as a game played without any of it."""

import os
import re
import subprocess
import time

from session import Desktop, Failure, check, centre, find, main, wait_for

THREE_DISC_GAME = [  # keys, then what is said
    ("1", "Disque 1 soulevé de la colonne 1."), ("3", "Disque 1 posé sur la colonne 3. Coup 1."),
    ("1", "Disque 2 soulevé de la colonne 1."), ("2", "Disque 2 posé sur la colonne 2. Coup 2."),
    ("3", "Disque 1 soulevé de la colonne 3."), ("2", "Disque 1 posé sur la colonne 2. Coup 3."),
    ("1", "Disque 3 soulevé de la colonne 1."), ("3", "Disque 3 posé sur la colonne 3. Coup 4."),
    ("2", "Disque 1 soulevé de la colonne 2."), ("1", "Disque 1 posé sur la colonne 1. Coup 5."),
    ("2", "Disque 2 soulevé de la colonne 2."), ("3", "Disque 2 posé sur la colonne 3. Coup 6."),
    ("1", "Disque 1 soulevé de la colonne 1."), ("3", "Disque 1 posé sur la colonne 3. Coup 7."),
]
WIN = "GAGNE!!!!!####"
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?:\{|$)", re.MULTILINE)


# Orca, its debug log written line by line: Orca opens that file with Python's default buffer,
# which would hand the log over in blocks of 8 KiB, long after each line is spoken.
ORCA_LINE_BY_LINE = """
import builtins, sys
log = sys.argv[sys.argv.index("--debug-file") + 1]
real_open = builtins.open
def line_open(file, mode="r", buffering=-1, *args, **kwargs):
    if file == log and "w" in mode:
        buffering = 1
    return real_open(file, mode, buffering, *args, **kwargs)
builtins.open = line_open
sys.argv[0] = "/usr/bin/orca"
exec(compile(real_open("/usr/bin/orca").read(), "/usr/bin/orca", "exec"), {"__name__": "__main__"})
"""


class Orca:
    def __init__(self, desk, name):
        self.log_path = os.path.join(desk.log_dir, name)
        if os.path.exists(self.log_path):
            os.remove(self.log_path)
        self.read = 0
        env = {**os.environ, "GSETTINGS_BACKEND": "memory"}
        self.process = subprocess.Popen(
            ["/usr/bin/python3", "-c", ORCA_LINE_BY_LINE, "--debug-file", self.log_path], env=env,
            stdout=desk.log(name + ".out"), stderr=subprocess.STDOUT)

    def spoken(self):
        if not os.path.exists(self.log_path):
            return []
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return [m.group(1) for m in SPEECH.finditer(f.read())]

    def hear(self, line, deadline=20.0):
        """Waits for `line` to be spoken after what was last heard; returns what came between."""
        def find_line():
            said = self.spoken()
            for i in range(self.read, len(said)):
                if said[i].rstrip(".") == line.rstrip("."):
                    skipped = said[self.read:i]
                    self.read = i + 1
                    return skipped or [None]
            return None
        skipped = wait_for(f"Orca to say {line!r} (said so far: {self.spoken()[self.read:]})",
                           find_line, deadline)
        return [s for s in skipped if s is not None]

    def kill(self):
        self.process.kill()
        self.process.wait()


def play(desk, orca, moves):
    for key, sentence in moves:
        desk.key(key)
        skipped = orca.hear(sentence)
        # Nothing of the game's is said between two of its sentences, nor twice.
        check(not [s for s in skipped if "Disque" in s or "Coup" in s],
              f"said {skipped} before {sentence!r}")


def run(desk):
    desk.start_bus()
    game = desk.start_game()
    orca = Orca(desk, "orca-1.log")
    orca.hear("Vaudrenne frame", deadline=40.0)

    # The reader's tree gives where to click, like a sighted player's eyes.
    app = desk.app()
    frame = find(app, "frame", "Vaudrenne")
    places = {name: centre(find(frame, "push button", name))
              for name in ("Facilitée", "Remise à Zéro")}
    desk.click(*places["Facilitée"])
    orca.hear("3 disques sur la colonne 1.")
    play(desk, orca, THREE_DISC_GAME)
    orca.hear(WIN)

    # The reader dies mid-game; moves made while none listens are kept; a new one hears on.
    desk.click(*places["Remise à Zéro"])
    orca.hear("3 disques sur la colonne 1.")
    play(desk, orca, THREE_DISC_GAME[:2])
    orca.kill()
    desk.key("1", "2")
    orca = Orca(desk, "orca-2.log")
    orca.hear("Vaudrenne frame", deadline=40.0)
    play(desk, orca, [("3", "Disque 1 soulevé de la colonne 3."),
                      ("2", "Disque 1 posé sur la colonne 2. Coup 3.")])
    orca.kill()

    # The registry, then the accessibility bus itself, go away mid-game.
    bus_session = str(os.getsid(desk.launcher.pid))
    subprocess.run(["pkill", "-KILL", "-s", bus_session, "-x", "at-spi2-registr"], check=False)
    desk.key("1")
    subprocess.run(["pkill", "-KILL", "-s", bus_session], check=False)
    rest = [key for key, _ in THREE_DISC_GAME[7:]]
    desk.key(*rest)
    check(game.poll() is None, "the game ended when the bus went away")
    # Nothing left to serve must cost nothing: a loop spinning on a dead connection would take
    # the whole second, where an idle game takes none of it.
    before = desk.game_cpu_ticks()
    time.sleep(1.0)
    spent = desk.game_cpu_ticks() - before
    check(spent < 20, f"the game spent {spent} ticks of CPU in a second, idle")
    shown = desk.screenshot("after-bus-gone.png")
    game.terminate()
    game.wait()

    # The same input from a player without any of it: the same board, pixel for pixel.
    reference = desk.start_game(env={"NO_AT_BRIDGE": "1"})
    desk.click(*places["Facilitée"])
    desk.key(*[key for key, _ in THREE_DISC_GAME])
    desk.click(*places["Remise à Zéro"])
    desk.key("1", "3", "1", "2", "3", "2", "1", *rest)
    expected = desk.screenshot("reference.png")
    wait_for("the reference game's last move on the screen", lambda: same(shown, expected)
             or same(shown, desk.screenshot("reference.png")), deadline=5.0)
    reference.terminate()


def same(a, b):
    differ = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True,
                            text=True)
    return differ.stderr.strip() == "0"


if __name__ == "__main__":
    main(run)

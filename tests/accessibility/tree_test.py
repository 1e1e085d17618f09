#!/usr/bin/python3
"""The game's accessibility tree read and followed with pyatspi, as a screen reader would:
roles, names and states; names that change and sentences announced while keys, mouse drags
and the objects' own actions play; the About dialog; a flood of keys that must lose no move."""

import pyatspi

from session import (DISC_HEIGHT, Failure, check, find, main, pump, states, centre,
                     wait_for)

START_PEGS = ["colonne 1 : disques 4, 3, 2, 1", "colonne 2 : vide", "colonne 3 : vide"]
BUTTONS = [  # caption, available at the start
    ("Remise à Zéro", True), ("Difficultée", True), ("Facilitée", True),
    ("Solution", False), ("Pas à Pas", False),
]
# The 4-disc game, one peg key per half move, and what the pegs end holding.
FOUR_DISC_WIN = "1 2 1 3 2 3 1 2 3 1 3 2 1 2 1 3 2 3 2 1 3 1 2 3 1 2 1 3 2 3".split()


class Heard:
    """Every sentence announced and every name change, in order."""

    def __init__(self):
        self.sentences = []
        self.names = []
        pyatspi.Registry.registerEventListener(self.on_event, "object:state-changed:showing",
                                               "object:property-change:accessible-name")

    def on_event(self, event):
        try:
            if event.host_application.name != "brisaque":
                return
            role = event.source.getRoleName()
        except Exception:
            return
        if event.type.startswith("object:state-changed:showing"):
            if role == "notification" and event.detail1 == 1:
                self.sentences.append(event.source.name)
        elif role != "notification":
            self.names.append((role, event.any_data))

    def expect(self, *sentences):
        """The next sentences announced are these, in this order."""
        want = list(sentences)
        wait_for(f"the sentences {want}", lambda: len(self.sentences) >= len(want))
        got, self.sentences = self.sentences[:len(want)], self.sentences[len(want):]
        for g, w in zip(got, want):
            check(g == w or (w.endswith("…") and g.startswith(w[:-1])),
                  f"announced {got}, expected {want}")


def peg_names(board):
    return [board[i].name for i in range(board.childCount)]


def top_disc_centre(peg, discs):
    e = peg.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x + e.width // 2, e.y + e.height - discs * DISC_HEIGHT + DISC_HEIGHT // 2


def run(desk):
    desk.start_bus()
    desk.set_enabled(True)
    desk.start_game()
    app = desk.app()
    heard = Heard()

    # --- The tree as it starts.
    frame = wait_for("an active frame", lambda: find(app, "frame", "Vaudrenne"))
    wait_for("the frame active", lambda: "active" in states(frame))
    for caption, available in BUTTONS:
        button = find(frame, "push button", caption)
        check(button is not None, f"no push button {caption!r}")
        s = states(button)
        check(("sensitive" in s) == available and ("enabled" in s) == available,
              f"{caption!r} states {sorted(s)}")
        check("focusable" in s, f"{caption!r} not focusable")
    check(find(frame, "menu item", "About") is not None, "no About menu item")
    counter = find(frame, "label", "Nombre de coup(s): 0")
    check(counter is not None, "no counter named 'Nombre de coup(s): 0'")
    check(find(frame, "label", "Nombre de coup(s):") is None, "the bare counter text is shown")
    check(find(frame, "label", "") is None, "an empty label (the win message) is shown")
    rules = find(frame, "text")
    check(rules is not None, "no rules text")
    check({"read only", "multi line"} <= states(rules) and "editable" not in states(rules),
          f"rules states {sorted(states(rules))}")
    text = rules.queryText()
    whole = text.getText(0, -1)
    check("colonne1" in whole and text.characterCount == len(whole), "rules text")
    lines = whole.split("\n")
    start = 0
    for line in lines[:4]:  # read line by line, as a reader's line commands do
        got, s, e = text.getStringAtOffset(start, pyatspi.TEXT_GRANULARITY_LINE)
        check(got.rstrip("\n") == line and s == start, f"line at {start}: {got!r}")
        start = e
    board = find(frame, "panel", "Plateau")
    check(board is not None and board.childCount == 3, "no board with three pegs")
    check(board.description, "the board says nothing of its keys")
    check("roledescription:plateau de jeu" in board.getAttributes(),
          f"board attributes {board.getAttributes()}")
    check(peg_names(board) == START_PEGS, f"pegs {peg_names(board)}")
    focused = wait_for("a focused control", lambda: pyatspi.findDescendant(
        frame, lambda o: "focused" in states(o)))
    first = focused.name
    desk.key("Tab")
    wait_for("the focus to move on Tab", lambda: pyatspi.findDescendant(
        frame, lambda o: "focused" in states(o) and o.name != first))

    # --- Keys: a disc taken and placed; the counter and the pegs renamed.
    desk.key("1", "3")
    heard.expect("Disque 1 soulevé de la colonne 1.", "Disque 1 posé sur la colonne 3. Coup 1.")
    wait_for("the counter at 1", lambda: counter.name == "Nombre de coup(s): 1")
    check(peg_names(board) == ["colonne 1 : disques 4, 3, 2", "colonne 2 : vide",
                               "colonne 3 : disque 1"], f"pegs {peg_names(board)}")
    check(("label", "Nombre de coup(s): 1") in heard.names, "no name change for the counter")
    desk.key("1", "Escape")
    heard.expect("Disque 2 soulevé de la colonne 1.", "Disque 2 remis sur la colonne 1. Coup 2.")

    # --- The mouse: disc 2 dragged to colonne 2, then disc 3 refused on colonne 3.
    x0, y0 = top_disc_centre(board[0], 3)
    x1, _ = centre(board[1])
    desk.drag(x0, y0, x1, y0 - 60)
    heard.expect("Disque 2 soulevé de la colonne 1.", "Disque 2 posé sur la colonne 2. Coup 3.")
    x0, y0 = top_disc_centre(board[0], 2)
    x1, _ = centre(board[2])
    desk.drag(x0, y0, x1, y0 - 60)
    heard.expect("Disque 3 soulevé de la colonne 1.",
                 "Refusé : la colonne 3 porte le disque 1, plus petit. Disque 3 remis sur la "
                 "colonne 1. Coup 4.")
    wait_for("pegs after the drags", lambda: peg_names(board) == [
        "colonne 1 : disques 4, 3", "colonne 2 : disque 2", "colonne 3 : disque 1"])

    # --- The objects' own actions: a button and a peg, as a reader's "activate" runs them.
    easier = find(frame, "push button", "Facilitée")
    easier.queryAction().doAction(0)
    heard.expect("3 disques sur la colonne 1.")
    board[0].queryAction().doAction(0)
    heard.expect("Disque 1 soulevé de la colonne 1.")
    board[2].queryAction().doAction(0)
    heard.expect("Disque 1 posé sur la colonne 3. Coup 1.")

    # --- A flood: the whole 4-disc game typed at once, after a click on Difficultée.
    desk.click(*centre(find(frame, "push button", "Difficultée")))
    heard.expect("4 disques sur la colonne 1.")
    desk.key(*FOUR_DISC_WIN)
    heard.expect(*(["Disque …"] * (len(FOUR_DISC_WIN) - 1)),
                 "Disque 1 posé sur la colonne 3. Coup 15.", "GAGNE!!!!!####")
    wait_for("the won board", lambda: peg_names(board) == [
        "colonne 1 : vide", "colonne 2 : vide", "colonne 3 : disques 4, 3, 2, 1"])
    check(counter.name == "Nombre de coup(s): 15", f"counter {counter.name!r}")
    wait_for("the win message", lambda: find(frame, "label", "GAGNE!!!!!####"))
    check(all(s for s in heard.sentences) or not heard.sentences, "an empty sentence")

    # --- The About dialog: found, named, with its OK button; gone once closed.
    find(frame, "menu item", "About").queryAction().doAction(0)
    dialog = wait_for("the About dialog", lambda: find(app, "dialog"))
    wait_for("the dialog active", lambda: "active" in states(dialog))
    check(dialog.name, "the About dialog has no name")
    check(find(dialog, "push button", "OK") is not None, "no OK button in the dialog")
    check(find(dialog, "label") is not None, "no text in the dialog")
    desk.key("Escape")
    wait_for("the dialog gone", lambda: find(app, "dialog") is None)
    wait_for("the frame active again", lambda: "active" in states(frame))

    # --- The help (F1): its window and text.
    desk.key("F1")
    help_box = wait_for("the help window", lambda: [f for f in app if f.name != "Vaudrenne"])[0]
    check(pyatspi.findDescendant(help_box, lambda o: o.getRoleName() in ("text", "label")
                                 and o.name + (o.queryText().getText(0, -1)
                                               if o.getRoleName() == "text" else "")),
          "the help says nothing")
    desk.key("Escape")
    wait_for("the help gone", lambda: len([f for f in app if f.name != "Vaudrenne"]) == 0)
    pump(0.2)
    check(desk.game.poll() is None, "the game ended")


if __name__ == "__main__":
    main(run)

#!/usr/bin/env python3
"""The terminal front end in a real terminal: runs the probe program in tmux
at 80x25, checks the screen it draws, presses keys and checks the KeyCode,
character and shift state the probe shows for each, resizes the window, and
checks that SIGTERM, SIGINT, SIGHUP and a normal exit all put the terminal
back (no alternate screen, the tty in cooked mode with echo).

Every wait polls the pane until what is expected appears, with a generous
timeout; nothing sleeps for a fixed time.

Usage: terminal_test.py PROBE
Exit status 0 when all checks pass, 1 on a failure, 77 when tmux is missing.
"""

import os
import signal
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from tmux_pane import BRIGHT_COLOURS, Failure, Pane, check_restored as check_restored_after, run_test, screen_row, style_at  # noqa: E402


BOX_LEFT, BOX_RIGHT = 2, 60
INNER = BOX_RIGHT - BOX_LEFT - 1
COLOURS = ["BLUE", "RED", "MAGENTA", "GREEN", "CYAN", "YELLOW", "WHITE"]


def expected_screen(ascii_graphics=False):
    """Rows 0-12 of the probe's screen."""
    corner = ["+"] * 4 if ascii_graphics else ["╭", "╮", "╰", "╯"]
    hline, vline = ("-", "|") if ascii_graphics else ("─", "│")
    tee = ("+", "+") if ascii_graphics else ("├", "┤")
    side = lambda *inside: screen_row((BOX_LEFT, vline), *inside, (BOX_RIGHT, vline))
    colours = [(4 + 8 * i, name) for i, name in enumerate(COLOURS)]
    return {
        0: screen_row((0, "ZORVA terminal probe")),
        2: screen_row((BOX_LEFT, corner[0] + hline * INNER + corner[1])),
        3: side((4, "メニュー表示")),
        4: screen_row((BOX_LEFT, vline), (BOX_RIGHT - 1, "漢字")),
        5: side(),
        6: screen_row((BOX_LEFT, tee[0] + hline * INNER + tee[1])),
        8: side((4, "ﾌｧｲﾙ ﾒﾆｭｰ")),
        10: side(*colours),
        11: side((4, "REVERSE")),
        12: screen_row((BOX_LEFT, corner[2] + hline * INNER + corner[3])),
    }


def check_screen(pane, ascii_graphics=False):
    want = expected_screen(ascii_graphics)
    pane.wait_for("the probe's screen", lambda: all(
        pane.lines()[row].rstrip() == text for row, text in want.items()))


def check_colours(pane):
    styled = pane.styled_line(10)
    for name, colour in zip(COLOURS, BRIGHT_COLOURS):
        fg, bg, flags = style_at(styled, name)
        if (fg, bg) != (colour, 0):
            raise Failure("%s is drawn in colour %s on %s, not %d on 0" % (name, fg, bg, colour))
    fg, bg, flags = style_at(pane.styled_line(11), "REVERSE")
    if 7 not in flags or (fg, bg) != (15, 0):
        raise Failure("REVERSE is drawn as %s on %s with %s, not reversed white" % (fg, bg, flags))


# Keys as tmux names them, and the lines the probe shows for them: KeyCode
# (FFFF for a printable byte), character, shift.
KEYS = [
    (["F1"], [("0053", "0000", 0)]),
    (["S-F1"], [("0053", "0000", 1)]),
    (["F10"], [("005A", "0000", 0)]),
    (["NPage"], [("0036", "0000", 0)]),   # ROLL UP
    (["PPage"], [("0037", "0000", 0)]),   # ROLL DOWN
    (["IC"], [("0049", "0000", 0)]),      # INS
    (["DC"], [("0044", "0000", 0)]),      # DEL
    (["Home"], [("001E", "0000", 0)]),
    (["End"], [("001A", "0000", 0)]),     # CLR
    (["Up"], [("000B", "0000", 0)]),
    (["Down"], [("000A", "0000", 0)]),
    (["Left"], [("0008", "0000", 0)]),
    (["Right"], [("000C", "0000", 0)]),
    (["S-Left"], [("0008", "0000", 1)]),
    (["Escape"], [("001B", "0000", 0)]),
    (["BSpace"], [("0008", "0000", 0)]),
    (["-l", "漢"], [("FFFF", "008A", 0), ("FFFF", "00BF", 0)]),
    (["-l", "ｱ"], [("FFFF", "00B1", 0)]),
    (["-l", "x"], [("FFFF", "0078", 0)]),
]


def check_keys(pane):
    n = 0
    for keys, events in KEYS:
        pane.tmux("send-keys", "-t", "probe", *keys)
        for code, char, shift in events:
            n += 1
            pane.wait_for_text("#%d code=%s char=%s shift=%d" % (n, code, char, shift))


def check_resize(pane):
    pane.tmux("resize-window", "-t", "probe", "-x", "70", "-y", "20")
    pane.wait_for_text("ZORVA needs 80x25; this terminal is 70x20")
    pane.tmux("resize-window", "-t", "probe", "-x", "80", "-y", "25")
    pane.wait_for("the too-small message to go", lambda: not any("ZORVA needs" in line for line in pane.lines()))
    check_screen(pane)


def check_restored(pane, status):
    check_restored_after(pane, "ZORVA-RESTORED", status)


def run_probe(probe, env_extra=None):
    command = ("env TERM=tmux-256color sh -c '\"$0\"; echo probe-status=$?; stty -a; "
               "echo ZORVA-RESTORED; exec sleep 600' '%s'" % probe)
    return Pane(command, env_extra)


def checks(paths, steps):
    probe = paths[0]
    pane = run_probe(probe)
    try:
        check_screen(pane)
        pane.wait_for("the alternate screen", lambda: pane.fmt("#{alternate_on}") == "1")
        steps.append("screen")
        check_colours(pane)
        steps.append("colours")
        check_keys(pane)
        steps.append("keys")
        check_resize(pane)
        steps.append("resize")
        os.kill(pane.child_pid(), signal.SIGTERM)
        check_restored(pane, 128 + signal.SIGTERM)
        steps.append("SIGTERM restores")
    finally:
        pane.close()
    for sig in (signal.SIGINT, signal.SIGHUP):
        pane = run_probe(probe)
        try:
            check_screen(pane)
            os.kill(pane.child_pid(), sig)
            check_restored(pane, 128 + sig)
            steps.append("%s restores" % signal.Signals(sig).name)
        finally:
            pane.close()
    pane = run_probe(probe, {"ZORVA_GLYPHS": "ascii"})
    try:
        check_screen(pane, ascii_graphics=True)
        steps.append("ZORVA_GLYPHS=ascii")
        pane.tmux("send-keys", "-t", "probe", "-l", "q")
        check_restored(pane, 0)
        steps.append("exit restores")
    finally:
        pane.close()

if __name__ == "__main__":
    sys.exit(run_test(__doc__, 1, checks))

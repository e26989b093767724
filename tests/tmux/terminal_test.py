#!/usr/bin/env python3
"""The terminal front end in a real terminal: runs the probe program in tmux
at 80x25, checks the screen it draws, presses keys and checks the KeyCode,
character and shift state the probe shows for each (kanji typed in UTF-8
arrive in the codes the screen takes), resizes the window, and checks that
SIGTERM, SIGINT, SIGHUP and a normal exit all put the terminal back (no
alternate screen, the tty in cooked mode with echo, the pane's own title
again). Without an alternate screen, what the program leaves is cleared in
the terminal's default colours.

Every wait polls the pane until what is expected appears, with a generous
timeout; nothing sleeps for a fixed time.

Usage: terminal_test.py PROBE
Exit status 0 when all checks pass, 1 on a failure, 77 when tmux is missing.
"""

import os
import re
import signal
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from tmux_pane import BRIGHT_COLOURS, Failure, Pane, check_key_map, check_restored as check_restored_after, run_test, screen_row, style_at  # noqa: E402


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
# (FFFF for a printable byte), character, shift. HELP types nothing under
# the programs' table, so End (HELP, never CLR) shows no line: the lines
# after it keep their numbers only if it typed nothing.
KEYS = [
    (["F1"], [("0053", "0000", 0)]),
    (["S-F1"], [("0053", "0000", 1)]),
    (["F10"], [("005A", "0000", 0)]),
    (["NPage"], [("0036", "0000", 0)]),   # ROLL UP
    (["PPage"], [("0037", "0000", 0)]),   # ROLL DOWN
    (["IC"], [("0049", "0000", 0)]),      # INS
    (["DC"], [("0044", "0000", 0)]),      # DEL
    (["Home"], [("001E", "0000", 0)]),
    (["End"], []),                        # HELP
    (["F11"], []),                        # HELP
    (["S-Home"], [("001A", "0000", 1)]),  # CLR
    (["Up"], [("000B", "0000", 0)]),
    (["Down"], [("000A", "0000", 0)]),
    (["Left"], [("0008", "0000", 0)]),
    (["Right"], [("000C", "0000", 0)]),
    (["S-Left"], [("0008", "0000", 1)]),
    (["Escape"], [("001B", "0000", 0)]),
    (["BSpace"], [("0008", "0000", 0)]),
    (["-l", "漢"], [("FFFF", "008A", 0), ("FFFF", "00BF", 0)]),
    (["-l", "髙"], [("FFFF", "00EE", 0), ("FFFF", "00E0", 0)]),   # NEC-selected row, not 0xFBFC
    (["-l", "〜"], [("FFFF", "0081", 0), ("FFFF", "0060", 0)]),   # the wave dash an input method types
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


def check_key_map_over_probe(pane):
    """F12 shows the key map over the probe's screen (the general map: the
    probe names none), the next key closes it without reaching the probe,
    and the screen is then as it was."""
    n = sum(len(events) for _, events in KEYS)
    shown = check_key_map(pane, "z", ["PageDown", "ROLL UP", "Shift+Home", "CLR", "F11, End", "HELP", "Backspace"])
    if not any("ROLL UP" in line and "PageDown" in line for line in shown):
        raise Failure("PageDown and ROLL UP are not on one row:\n%s" % "\n".join(shown))
    pane.send("-l", "y")
    pane.wait_for_text("#%d code=FFFF char=0079 shift=0" % (n + 1))
    if any("char=007A" in line for line in pane.lines()):
        raise Failure("the key that closed the key map reached the program")


def check_resize(pane):
    pane.tmux("resize-window", "-t", "probe", "-x", "70", "-y", "20")
    pane.wait_for_text("ZORVA needs 80x25; this terminal is 70x20")
    pane.tmux("resize-window", "-t", "probe", "-x", "80", "-y", "25")
    pane.wait_for("the too-small message to go", lambda: not any("ZORVA needs" in line for line in pane.lines()))
    check_screen(pane)


USER_TITLE = "users-own-title"
PROBE_TITLE = "ZORVA probe"


def check_restored(pane, status):
    check_restored_after(pane, "ZORVA-RESTORED", status)
    title = pane.fmt("#{pane_title}")
    if title != USER_TITLE:
        raise Failure("the window title is %r, not the user's %r again" % (title, USER_TITLE))


def run_probe(probe, env_extra=None, wait_for_go=False):
    """The probe in a pane whose shell first sets its own title; with
    wait_for_go, the probe starts only when the test presses Enter."""
    go = "read go; " if wait_for_go else ""
    command = ("env TERM=tmux-256color sh -c '%sprintf \"\\033]2;%s\\007\"; \"$0\"; echo probe-status=$?; "
               "stty -a; echo ZORVA-RESTORED; exec sleep 600' '%s'" % (go, USER_TITLE, probe))
    return Pane(command, env_extra)


def wait_for_probe_title(pane):
    pane.wait_for("the probe's title", lambda: pane.fmt("#{pane_title}") == PROBE_TITLE)


def background_colours(pane):
    """Background colours set anywhere on the screen (capture-pane -e)."""
    styled = pane.tmux("capture-pane", "-p", "-e", "-t", "probe")
    found = set()
    for params in re.findall(r"\x1b\[([0-9;]*)m", styled):
        numbers = [int(p or 0) for p in params.split(";")]
        for i, p in enumerate(numbers):
            if 40 <= p <= 47 or 100 <= p <= 107 or (p == 48 and i == 0):
                found.add(params)
    return found


def check_without_alternate_screen(probe, steps):
    """tmux with its alternate screen off, as GNU screen has it by default:
    after the probe, nothing of its black background is left."""
    pane = run_probe(probe, wait_for_go=True)
    try:
        pane.tmux("set-option", "-w", "-t", "probe", "alternate-screen", "off")
        pane.send("Enter")
        check_screen(pane)
        if not background_colours(pane):
            raise Failure("the probe's screen has no black background to clear")
        pane.send("-l", "q")
        check_restored(pane, 0)
        left = background_colours(pane)
        if left:
            raise Failure("background colours %s are left on the screen:\n%s" % (sorted(left), "\n".join(pane.lines())))
        steps.append("cleared in default colours without an alternate screen")
    finally:
        pane.close()


def checks(paths, steps):
    probe = paths[0]
    pane = run_probe(probe)
    try:
        check_screen(pane)
        pane.wait_for("the alternate screen", lambda: pane.fmt("#{alternate_on}") == "1")
        wait_for_probe_title(pane)
        steps.append("screen")
        check_colours(pane)
        steps.append("colours")
        check_keys(pane)
        steps.append("keys")
        check_key_map_over_probe(pane)
        steps.append("key map")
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
            wait_for_probe_title(pane)
            os.kill(pane.child_pid(), sig)
            check_restored(pane, 128 + sig)
            steps.append("%s restores" % signal.Signals(sig).name)
        finally:
            pane.close()
    pane = run_probe(probe, {"ZORVA_GLYPHS": "ascii"})
    try:
        check_screen(pane, ascii_graphics=True)
        wait_for_probe_title(pane)
        steps.append("ZORVA_GLYPHS=ascii")
        pane.tmux("send-keys", "-t", "probe", "-l", "q")
        check_restored(pane, 0)
        steps.append("exit restores")
    finally:
        pane.close()
    check_without_alternate_screen(probe, steps)

if __name__ == "__main__":
    sys.exit(run_test(__doc__, 1, checks))

#!/usr/bin/env python3
"""ZORVE in a real terminal: starts the program in tmux at 80x25 on copies
of the example menus (drive A: is a temporary directory, the menus lie in
A:\\WORK, ZORVA.CNF is the one the build put beside the program) and checks
what a user sees: the window layout with the menu's name, title, directory,
next menu and items in place, the full-screen layout after f10 and ASCII
frames with /K, f8 and f7 along the chain, End (HELP) leaving the title as
it was and F12 showing the title field's key map over the screen and
putting the screen back, a name typed at the prompt, f6
with "..", f5 running the shell named by COMSPEC and the screen coming
back, f3 ending with status 1 and the terminal restored, a bad option
ending with the parameter error and status 1, ZORVA.CNF found beside the
program when ZORVA_DRIVES maps no drive over it, and a missing ZORVA.CNF
named with its host path on standard error, the key map putting back
every cell exactly where blank cells were typed over (each cell captured
with its colours, none on the terminal's own background), and menus named
by relative and absolute host paths.

Every wait polls the pane until what is expected appears, with a generous
timeout; nothing sleeps for a fixed time.

Usage: zorve_test.py ZORVE EXAMPLES_DIR
Exit status 0 when all checks pass, 1 on a failure, 77 when tmux is missing.
"""

import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from tmux_pane import (KEY_MAP_TITLE, Failure, Pane, cells, check_key_map, check_restored, run_test,  # noqa: E402
                       screen_row, styled_cells)

MARKER = "ZORVE-ENDED"
MENUS = ["MAIN.MNU", "MAIN2.MNU", "MAIN3.MNU"]
TITLES = {"MAIN": "メインメニュー", "MAIN2": "ツールメニュー", "MAIN3": "ゲームメニュー"}
NEXT = {"MAIN": "MAIN2", "MAIN2": "MAIN3", "MAIN3": ""}
CLOCK = re.compile(r" \d{4}-\d\d-\d\d\((SU|MO|TU|WE|TH|FR|SA)\) \d\d:\d\d:\d\d")

# The shell of the escape: says where it runs, waits for a line, ends.
SHELL_SCRIPT = """#!/bin/sh
echo "ran in $(pwd)" > "$ZORVE_TEST_MARK"
echo SHELL-WAITING
read answer
echo "$answer" >> "$ZORVE_TEST_MARK"
"""


def bracket(text, width):
    return "[" + text + " " * (width - cells(text)) + "]"


def window_head(name):
    """Row 2 of the window layout for one of the example menus."""
    return screen_row((1, "│"), (2, bracket(name, 8)), (13, bracket(TITLES[name], 30)),
                      (47, bracket("A:\\", 16)), (67, bracket(NEXT[name], 8)), (77, "│"))


def window_rows(name="MAIN", ascii_frames=False):
    h, v, c = ("-", "|", "+") if ascii_frames else ("─", "│", None)
    corners = ["+"] * 4 if ascii_frames else ["╭", "╮", "╰", "╯"]
    rows = {
        1: screen_row((1, corners[0] + h * 75 + corners[1])),
        2: window_head(name).replace("│", v),
        13: screen_row((1, corners[2] + h * 37 + (c or "┴") + h * 37 + corners[3])),
        22: "A:\\WORK>",
        24: screen_row((1, "ﾌｧｲﾙ"), (9, "登録"), (15, "項消去"), (23, "終了"), (29, "ｆキー"),
                       (36, "子プロ"), (45, "DIR 変"), (52, "前画面"), (59, "次画面"), (74, "形式")),
    }
    if name == "MAIN":
        rows[3] = screen_row((1, v), (2, " 1"), (5, "ワープロ"), (25, "[CD \\APPS\\WOR]"), (39, v), (40, "11"),
                             (43, "ゲームメニューへ"), (63, "[ZORVA MAIN3 ]"), (77, v))
        rows[12] = screen_row((1, v), (2, "10"), (25, bracket("", 12)), (39, v), (40, "20"),
                              (43, "ＤＯＳに戻る"), (63, "[EXIT        ]"), (77, v))
    return rows


def full_rows():
    """The full-screen layout of MAIN."""
    return {
        0: screen_row((0, bracket("MAIN", 8)), (12, bracket(TITLES["MAIN"], 30)), (46, bracket("A:\\", 18)),
                      (70, bracket("MAIN2", 8))),
        1: "╭──┬" + "─" * 36 + "┬──┬" + "─" * 35 + "╮",
        2: screen_row((0, "│ 1│"), (5, "ワープロ"), (25, "[CD \\APPS\\WOR]"), (40, "│11│"),
                      (45, "ゲームメニューへ"), (65, "[ZORVA MAIN3 ]"), (79, "│")),
        3: "├──┼" + "─" * 36 + "┼──┼" + "─" * 35 + "┤",
        21: "╰──┴" + "─" * 36 + "┴──┴" + "─" * 35 + "╯",
        22: "A:\\WORK>",
        23: screen_row((68, "ZORVE V2.54")),
    }


def columns(line, start, end):
    """The text of columns start..end-1 of a captured row."""
    out, col = "", 0
    for ch in line:
        width = cells(ch)
        if start <= col < end:
            out += ch
        col += width
    return out


class Setup:
    """The drive, the menus and the shell script in a temporary directory."""

    def __init__(self, examples):
        self.root = tempfile.mkdtemp(prefix="zorve-terminal-")
        self.work = os.path.join(self.root, "WORK")
        os.mkdir(self.work)
        for name in MENUS:
            shutil.copy(os.path.join(examples, name), self.work)
        self.shell = os.path.join(self.root, "shell.sh")
        with open(self.shell, "w") as f:
            f.write(SHELL_SCRIPT)
        os.chmod(self.shell, 0o755)
        self.mark = os.path.join(self.root, "shell-ran")

    def start(self, zorve, *args, drives=None):
        command = ("env TERM=tmux-256color sh -c 'cd \"$1\" && shift && \"$0\" \"$@\"; echo %s-status=$?; "
                   "stty -a; echo %s; exec sleep 600' '%s' '%s' %s"
                   % (MARKER, MARKER, zorve, self.work, " ".join("'%s'" % a for a in args)))
        return Pane(command, {"ZORVA_DRIVES": drives or "A=%s;Z=/" % self.root, "COMSPEC": self.shell,
                              "ZORVE_TEST_MARK": self.mark})

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


def to_prompt(pane):
    """A loaded menu starts the editor on its title; f3 there gives the
    prompt back."""
    pane.wait_for("the editor on the title", lambda: pane.lines()[24].startswith(" ﾀｲﾄﾙ"))
    pane.send("F3")
    pane.wait_for("the prompt", lambda: pane.lines()[24].startswith(" ﾌｧｲﾙ"))


def check_window_layout(pane):
    to_prompt(pane)
    pane.wait_for_rows("the window layout of MAIN", window_rows())
    row0 = pane.lines()[0]
    if not row0.startswith("ZORVE V2.54") or not CLOCK.fullmatch(columns(row0, 56, 80)):
        raise Failure("row 0 is not the title line with the clock: %r" % row0)
    if columns(row0, 39, 56)[7:9] != "B(" or columns(row0, 39, 56)[-3:] not in ("KB)", "MB)", "GB)", "TB)"):
        raise Failure("row 0 lacks the memory and disk figures: %r" % row0)


def check_layouts(pane):
    pane.send("F10")
    pane.wait_for_rows("the full-screen layout", full_rows())
    pane.send("F10")
    pane.wait_for_rows("the window layout again", window_rows())


def check_chain(pane):
    for key, name in [("F8", "MAIN2"), ("F8", "MAIN3"), ("F7", "MAIN2"), ("F7", "MAIN")]:
        pane.send(key)
        pane.wait_for_rows("%s after %s" % (name, key), {2: window_head(name)})
        to_prompt(pane)


def title_field(pane):
    """The title's 30 cells on row 2 of the window layout."""
    return columns(pane.lines()[2], 14, 44).rstrip()


def check_end_and_key_map(pane):
    """On MAIN's title: End is HELP, so the text typed after it goes in
    before the title, which is still there; HOME drops the typing. F12
    then shows the title field's keys over the screen (the clock on row 0
    runs on beneath), and the key that closes it never reaches the field."""
    title = TITLES["MAIN"]
    pane.send("Enter")  # the prompt holds MAIN: load it, the editor starts on its title
    pane.wait_for("the editor on the title", lambda: pane.lines()[24].startswith(" ﾀｲﾄﾙ"))
    pane.send("End")
    pane.send("-l", "x")
    pane.wait_for("x before the title", lambda: title_field(pane) == "x" + title)
    pane.send("Home")
    pane.wait_for("the title as it was", lambda: title_field(pane) == title)
    shown = check_key_map(pane, "z", ["メニューのタイトル", "登録：メニューファイルに書き込む", "Shift+Home",
                                      "入力欄を空にする", "入力を取り消す"], ignore_rows=(0,))
    for keys in [("←, Backspace", "←, BS"), ("Esc, Home", "ESC, HOME"), ("Shift+F6", "SHIFT+f6"),
                 ("Shift+←", "SHIFT+←")]:
        if not any(all(k in line for k in keys) for line in shown):
            raise Failure("no row for %s in the key map:\n%s" % (" / ".join(keys), "\n".join(shown)))
    pane.send("-l", "y")
    pane.wait_for("y alone before the title", lambda: title_field(pane) == "y" + title)
    pane.send("Home")
    pane.wait_for("the title as it was", lambda: title_field(pane) == title)
    pane.send("F3")
    pane.wait_for("the prompt", lambda: pane.lines()[24].startswith(" ﾌｧｲﾙ"))


def check_typed_name(pane):
    pane.send("S-Home")  # CLR empties the name field
    pane.send("-l", "MAIN3")
    pane.send("Enter")
    pane.wait_for_rows("MAIN3 typed at the prompt", {2: window_head("MAIN3")})
    to_prompt(pane)


def check_directory_change(pane):
    pane.send("F6")
    pane.wait_for_text("カレントディレクトリ変更")
    pane.send("-l", "..")
    pane.send("Enter")
    pane.wait_for("the window to close", lambda: not any("カレント" in line for line in pane.lines()))
    pane.wait_for_rows("the parent on row 22", {22: "A:\\>"})


def check_shell(pane, setup):
    pane.send("F5")
    pane.wait_for_text("SHELL-WAITING")
    if pane.fmt("#{alternate_on}") != "0":
        raise Failure("the shell runs in ZORVE's screen")
    pane.send("-l", "exit")
    pane.send("Enter")
    rows = window_rows("MAIN3")
    rows[22] = "A:\\>"
    pane.wait_for_rows("ZORVE's screen after the shell", rows)
    with open(setup.mark) as f:
        ran = f.read().split("\n")
    if ran[0] != "ran in %s" % os.path.realpath(setup.root) or ran[1] != "exit":
        raise Failure("the shell did not run in A:\\ as expected: %r" % ran)


def check_ascii_frames(zorve, setup):
    pane = setup.start(zorve, "/K", "MAIN")
    try:
        to_prompt(pane)
        pane.wait_for_rows("ASCII frames", window_rows(ascii_frames=True))
        pane.send("F10")
        pane.wait_for_rows("ASCII rules", {1: "+--+" + "-" * 36 + "+--+" + "-" * 35 + "+"})
        pane.send("F3")
        check_restored(pane, MARKER, 1)
    finally:
        pane.close()


def check_bad_option(zorve, setup):
    pane = setup.start(zorve, "MAIN", "/X")
    try:
        check_restored(pane, MARKER, 1)
        if "パラメータエラー /X" not in pane.lines():
            raise Failure("no parameter error:\n%s" % "\n".join(pane.lines()))
    finally:
        pane.close()


def check_own_drive(zorve, setup):
    """Only A: is mapped, and not over the program: ZORVA.CNF beside it is
    found all the same."""
    pane = setup.start(zorve, "MAIN", drives="A=%s" % setup.root)
    try:
        to_prompt(pane)
        pane.wait_for_rows("MAIN without a drive over the program", {2: window_head("MAIN")})
        pane.send("F3")
        check_restored(pane, MARKER, 1)
    finally:
        pane.close()


def check_missing_config(zorve, setup):
    """A copy of the program without ZORVA.CNF beside it, on a drive of its
    own: the error names the host file after the terminal is back."""
    bin_dir = tempfile.mkdtemp(prefix="zorve-no-config-")
    try:
        shutil.copy(zorve, bin_dir)
        pane = setup.start(os.path.join(bin_dir, os.path.basename(zorve)), "MAIN", drives="A=%s" % setup.root)
        try:
            check_restored(pane, MARKER, 1)
            want = "B:\\ZORVA.CNF ファイル読み込みエラー 2 (%s/ZORVA.CNF)" % os.path.realpath(bin_dir)
            if want not in pane.lines():
                raise Failure("no %r after the exit:\n%s" % (want, "\n".join(pane.lines())))
        finally:
            pane.close()
    finally:
        shutil.rmtree(bin_dir, ignore_errors=True)


def strict_cells(pane):
    """Every cell of the screen as captured (capture-pane -e -N): its
    character, colours and flags, and None for the background where the
    cell shows the terminal's own background (what a clear leaves on a
    terminal that paints no background, light on a light terminal). A
    blank without reverse or underline shows no foreground: it is kept as
    None."""
    state = (None, None, set())
    rows = []
    for line in pane.tmux("capture-pane", "-p", "-e", "-N", "-t", "probe").split("\n")[:25]:
        chars, state = styled_cells(line, state)
        rows.append([(ch, None if ch == " " and not {4, 7} & flags else fg, bg, tuple(sorted(flags)))
                     for ch, (fg, bg, flags) in chars])
    return rows


def check_key_map_keeps_blank_cells(zorve, setup):
    """Under a TERM that claims bce (which tmux does not honour), with text
    typed into the title field: every cell is drawn on black, and after the
    key map every cell is exactly as before, blank cells included."""
    command = ("env TERM=xterm-256color sh -c 'cd \"$1\" && \"$0\" MAIN; echo %s-status=$?; exec sleep 600' '%s' '%s'"
               % (MARKER, zorve, setup.work))
    pane = Pane(command, {"ZORVA_DRIVES": "A=%s;Z=/" % setup.root})
    try:
        pane.wait_for("the editor on the title", lambda: pane.lines()[24].startswith(" ﾀｲﾄﾙ"))
        pane.send("-l", "abc")
        pane.wait_for("abc in the title", lambda: title_field(pane).startswith("abc"))
        before = strict_cells(pane)
        light = [(row, col) for row, cells_ in enumerate(before) for col, c in enumerate(cells_) if c[2] is None]
        if light or any(len(cells_) < 70 for cells_ in before[14:24]):
            raise Failure("cells left in the terminal's own background: %s" % light[:10])
        pane.send("F12")
        pane.wait_for("the key map", lambda: any(KEY_MAP_TITLE in line for line in pane.lines()))
        pane.send("z")
        pane.wait_for("the key map to close", lambda: not any(KEY_MAP_TITLE in line for line in pane.lines()))
        after = strict_cells(pane)
        changed = [row for row in range(1, 25) if before[row] != after[row]]  # row 0: the clock
        if changed:
            raise Failure("rows %s differ after the key map:\n%s\n%s" % (changed, before[changed[0]], after[changed[0]]))
        pane.send("F3")
        pane.wait_for("the prompt", lambda: pane.lines()[24].startswith(" ﾌｧｲﾙ"))
        pane.send("F3")
        pane.wait_for_text("%s-status=1" % MARKER)
    finally:
        pane.close()


def check_host_paths(zorve, setup):
    """Menu names that are host paths, relative (from the working directory
    A:\\WORK) and absolute, load those menus."""
    for arg, name in [("../WORK/MAIN2", "MAIN2"), (os.path.join(setup.work, "MAIN3"), "MAIN3"),
                      ("./MAIN.MNU", "MAIN")]:
        pane = setup.start(zorve, arg)
        try:
            pane.wait_for("%s loaded from %s" % (name, arg), lambda: TITLES[name] in pane.lines()[2])
            to_prompt(pane)
            pane.send("F3")
            check_restored(pane, MARKER, 1)
        finally:
            pane.close()


def checks(paths, steps):
    zorve, examples = paths
    setup = Setup(examples)
    try:
        pane = setup.start(zorve, "MAIN")
        try:
            for name, check in [("window layout", check_window_layout), ("f10 layouts", check_layouts),
                                ("f8 and f7", check_chain), ("End and F12 on the title", check_end_and_key_map),
                                ("typed name", check_typed_name),
                                ("f6 ..", check_directory_change)]:
                check(pane)
                steps.append(name)
            check_shell(pane, setup)
            steps.append("f5 shell")
            pane.send("F3")
            check_restored(pane, MARKER, 1)
            steps.append("f3 restores")
        finally:
            pane.close()
        check_ascii_frames(zorve, setup)
        steps.append("/K")
        check_bad_option(zorve, setup)
        steps.append("bad option")
        check_own_drive(zorve, setup)
        steps.append("ZORVA.CNF beside the program on a drive of its own")
        check_missing_config(zorve, setup)
        steps.append("missing ZORVA.CNF named with its host path")
        check_key_map_keeps_blank_cells(zorve, setup)
        steps.append("the key map over blank cells")
        check_host_paths(zorve, setup)
        steps.append("menus named by host paths")
    finally:
        setup.close()

if __name__ == "__main__":
    sys.exit(run_test(__doc__, 2, checks))

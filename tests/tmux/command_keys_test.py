#!/usr/bin/env python3
"""ZORVE's command editor, text import and function-key editor in a real
terminal: starts the program in tmux at 80x25 on copies of the example
menus, with ZORVA.CNF copied to A:\\ and named with /H=A:\\, and checks what
a user sees and the files:

- the command of MAIN's first item (three parts) in the command editor: a
  line edited, a line cut and pasted, f10, the joined command on row 23 and
  in the menu file after f1; ESC after a change leaving the command;
- the editor's lines saved to a file (CR LF), the overwrite question
  answered no and then yes;
- a text file of three lines imported after a missing one;
- a function-key label (three kanji) and a string with double quotes,
  registered with f1, ZORVA.CNF checked line by line, f3 back to the menu.

Every wait polls the pane or the files until what is expected appears, with
a generous timeout; nothing sleeps for a fixed time.

Usage: command_keys_test.py ZORVE EXAMPLES_DIR
Exit status 0 when all checks pass, 1 on a failure, 77 when tmux is missing.
"""

import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from tmux_pane import Failure, check_restored, run_test  # noqa: E402
from zorve_test import MARKER, Setup  # noqa: E402
from editing_test import read_bytes as read, wait_for_file as wait_for_menu  # noqa: E402

COMMAND = "CD \\APPS\\WORD&WORD /S=A:\\DOC&CD \\"


def gone(pane, text):
    pane.wait_for("the screen without %r" % text, lambda: all(text not in line for line in pane.lines()))


def type_text(pane, text):
    pane.send("-l", text)


def open_editor(pane):
    pane.send("F10")
    pane.wait_for_text("コマンド・エディタ")
    pane.wait_for_text("戻り")


def check_command_editor(pane, setup):
    pane.wait_for("the editor on the title", lambda: pane.lines()[24].startswith(" ﾀｲﾄﾙ"))
    pane.send("Down", "Enter", "Enter")
    pane.wait_for("the command field", lambda: pane.lines()[23].startswith(COMMAND + " "))
    open_editor(pane)
    pane.wait_for_text("002│WORD /S=A:\\DOC")
    pane.send("Down", "S-Right")
    type_text(pane, " /Q")
    pane.wait_for_text("002│WORD /S=A:\\DOC /Q")
    pane.send("Up", "F7")  # cut CD \APPS\WORD
    pane.wait_for_text("001│WORD /S=A:\\DOC /Q")
    pane.send("Down", "F9")  # paste it above CD \
    pane.wait_for_text("003│CD \\ ")
    pane.send("F10")
    joined = "WORD /S=A:\\DOC /Q&CD \\APPS\\WORD&CD \\"
    gone(pane, "コマンド・エディタ")
    pane.wait_for("the joined command on row 23", lambda: pane.lines()[23].startswith(joined + " "))
    pane.send("F1")
    wait_for_menu(os.path.join(setup.work, "MAIN.MNU"), "the joined command", lambda m: m["items"][0][2] == joined)

    open_editor(pane)
    type_text(pane, "XYZ")
    pane.wait_for_text("001│XYZWORD")
    pane.send("Escape")
    gone(pane, "コマンド・エディタ")
    if not pane.lines()[23].startswith(joined + " "):
        raise Failure("ESC changed the command:\n%s" % pane.lines()[23])


def save_lines(pane, name=None):
    pane.send("F1")
    pane.wait_for_text("保存ファイル名")
    if name:
        type_text(pane, name)
    pane.send("Enter")  # the name is remembered from the first save
    pane.wait_for_text("ファイル名を確認してください")
    pane.wait_for_text("[OUT.TXT]")
    pane.send("F1")


def check_saved_lines(pane, setup):
    out = os.path.join(setup.work, "OUT.TXT")
    first = b"WORD /S=A:\\DOC /Q\r\nCD \\APPS\\WORD\r\nCD \\\r\n"
    open_editor(pane)
    save_lines(pane, "OUT.TXT")
    pane.wait_for("OUT.TXT written", lambda: read(out) == first)
    gone(pane, "ファイル名を確認してください")

    pane.send("F7")  # the first line goes
    pane.wait_for_text("001│CD \\APPS\\WORD")
    save_lines(pane)
    pane.wait_for_text("ファイルが既に存在します")
    pane.wait_for_text("上書してよろしいですか")
    pane.send("F10")  # no
    gone(pane, "ファイルが既に存在します")
    if read(out) != first:
        raise Failure("OUT.TXT changed after no: %r" % read(out))

    save_lines(pane)
    pane.wait_for_text("ファイルが既に存在します")
    pane.send("F1")  # yes
    pane.wait_for("OUT.TXT written over", lambda: read(out) == b"CD \\APPS\\WORD\r\nCD \\\r\n")
    gone(pane, "ファイルが既に存在します")
    pane.send("Escape")
    gone(pane, "コマンド・エディタ")


def check_import(pane, setup):
    with open(os.path.join(setup.work, "STEPS.TXT"), "wb") as f:
        f.write(b"ECHO 1\r\nECHO 2\r\nECHO 3\r\n")
    pane.send("F4")
    pane.wait_for_text("読み込みファイル名")
    pane.wait_for_text("ESC：中断")
    type_text(pane, "NONE.TXT")
    pane.send("Enter")
    pane.wait_for_text("ファイルが見つかりません")
    pane.send("S-Home")  # CLR
    type_text(pane, "STEPS.TXT")
    pane.send("Enter")
    gone(pane, "読み込みファイル名")
    joined = "ECHO 1&ECHO 2&ECHO 3"
    pane.wait_for("the imported command on row 23", lambda: pane.lines()[23].startswith(joined + " "))
    pane.send("F1")
    wait_for_menu(os.path.join(setup.work, "MAIN.MNU"), "the imported command", lambda m: m["items"][0][2] == joined)


def cnf_lines(path):
    return (read(path) or b"").decode("cp932", "replace").split("\r\n")


def check_function_keys(pane, setup):
    cnf = os.path.join(setup.root, "ZORVA.CNF")
    before = cnf_lines(cnf)
    pane.send("F3", "F3", "F3")  # from the command back to the title
    pane.wait_for("the title", lambda: pane.lines()[24].startswith(" ﾀｲﾄﾙ"))
    pane.send("F4")
    pane.wait_for_text("ファンクションキー定義  [A:\\ZORVA.CNF")
    pane.wait_for_text("SHIFT+f･10│版    │VER")
    pane.send("S-Home")  # CLR on f1's label
    type_text(pane, "漢字書")
    pane.send("Enter", "S-Home")
    type_text(pane, 'ECHO "HI"')
    pane.send("Enter")
    pane.wait_for_text('│      f･1 │漢字書│ECHO "HI"')
    pane.send("F1")
    want = list(before)
    want[17] = 'f1,"漢字書","ECHO ""HI"""'
    pane.wait_for("ZORVA.CNF with the new f1", lambda: cnf_lines(cnf) == want)
    for number, (got, line) in enumerate(zip(cnf_lines(cnf), want)):
        if got != line:
            raise Failure("ZORVA.CNF line %d: %r, not %r" % (number + 1, got, line))
    pane.wait_for_text("╰──────────┴──────┴───")  # the bottom rule drawn again
    pane.send("F3")
    pane.wait_for("the menu again", lambda: pane.lines()[24].startswith(" ﾀｲﾄﾙ") and "[MAIN    ]" in pane.lines()[2])
    pane.send("F3")
    pane.wait_for("the prompt", lambda: pane.lines()[24].startswith(" ﾌｧｲﾙ"))
    pane.send("F3")
    check_restored(pane, MARKER, 1)


def checks(paths, passed):
    zorve, examples = paths
    setup = Setup(examples)
    try:
        shutil.copy(os.path.join(examples, "ZORVA.CNF"), setup.root)
        pane = setup.start(zorve, "/H=A:\\", "MAIN")
        try:
            for check in (check_command_editor, check_saved_lines, check_import, check_function_keys):
                check(pane, setup)
                passed.append(check.__name__)
        finally:
            pane.close()
    finally:
        setup.close()

if __name__ == "__main__":
    sys.exit(run_test(__doc__, 2, checks))

#!/usr/bin/env python3
"""ZORVE's command editor, text import and function-key editor in a real
terminal: runs the menu tool in tmux at 80x25 with drive A: on a temporary
directory holding ZORVA.CNF and a menu whose first item has a command of
three parts, presses keys and checks the screen and the files.

Scenarios: the command editor (a line edited, a line cut and pasted, f10,
the joined command on row 23 and in the menu file after f1; ESC leaving the
command; the lines saved to a file, CR LF, with the overwrite question
answered no and then yes); the import of a text file of three lines; a
function-key label and string (with a double quote) registered with f1 and
ZORVA.CNF checked line by line.

Every wait polls the pane or the file until what is expected appears, with a
generous timeout; nothing sleeps for a fixed time.

Usage: command_keys_terminal_test.py ZORVE ZORVA.CNF
Exit status 0 when all checks pass, 1 on a failure, 77 when tmux is missing.
"""

import os
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "terminal"))
sys.path.insert(0, os.path.join(HERE, "..", "installer"))
from terminal_test import Failure, Pane  # noqa: E402
from zorvk_terminal_test import expect_equal, keys, text  # noqa: E402

COMMAND = "CD \\TOOLS&RUN.BAT&ECHO X"


def put_text(data, offset, value, size):
    raw = value.encode("cp932")[:size - 1]
    data[offset:offset + len(raw)] = raw


def menu_file(title, directory, items):
    """A version 9 menu file; commands longer than 15 bytes go into pieces
    1, 3, 5, ... as the saver puts them."""
    data = bytearray(10682)
    data[0] = 9
    put_text(data, 1, title, 31)
    put_text(data, 32, directory, 81)
    counter = 0
    for i, (header, command) in enumerate(items):
        put_text(data, 139 + 21 * i, header, 21)
        raw = command.encode("cp932")
        slot = 879 + 16 * i
        if len(raw) <= 15:
            data[slot:slot + len(raw)] = raw
            continue
        data[1219 + i] = 1
        for k in range(0, len(raw), 31):
            number = counter + 1
            piece = 1241 + 32 * (number - 1)
            data[piece:piece + len(raw[k:k + 31])] = raw[k:k + 31]
            data[slot + k // 31] = number
            counter += 2
    data[1239], data[1240] = 5, 0xFF
    return bytes(data[:1242 + 32 * counter])


def command_of(data, item):
    """The command of an item as a menu file holds it (None while the file
    is shorter than a menu file)."""
    if data is None or len(data) < 1242:
        return None
    slot = data[879 + 16 * item:879 + 16 * item + 16]
    if data[1219 + item] == 0:
        return slot.split(b"\0")[0].decode("cp932", "replace")
    out = b""
    for number in slot:
        if number == 0:
            break
        piece = 1241 + 32 * (number - 1)
        out += data[piece:piece + 31].split(b"\0")[0]
    return out.decode("cp932", "replace")


class Disk:
    """Drive A: in a temporary directory with ZORVA.CNF and TOOLS.MNU."""

    def __init__(self, cnf):
        self.root = tempfile.mkdtemp(prefix="zorve-tmux-")
        shutil.copy(cnf, self.path("ZORVA.CNF"))
        self.write("TOOLS.MNU", menu_file("道具", "A:\\", [("整理", COMMAND), ("一覧", "DIR")]))
        self.write("STEPS.TXT", b"ECHO 1\r\nECHO 2\r\nECHO 3\r\n")

    def path(self, name):
        return os.path.join(self.root, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def read(self, name):
        try:
            with open(self.path(name), "rb") as f:
                return f.read()
        except OSError:
            return None

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


def wait_for_file(pane, disk, name, want):
    pane.wait_for("%s holding %r" % (name, want), lambda: disk.read(name) == want)


def wait_for_command(pane, disk, want):
    pane.wait_for("TOOLS.MNU with the command %r" % want,
                  lambda: command_of(disk.read("TOOLS.MNU"), 0) == want)


def wait_gone(pane, text_gone):
    pane.wait_for("screen without %r" % text_gone, lambda: all(text_gone not in line for line in pane.lines()))


def row(pane, number):
    return pane.lines()[number]


def start(zorve, disk):
    command = ("env TERM=tmux-256color ZORVA_DRIVES='A=%s' sh -c 'cd \"$1\" && \"$0\" TOOLS; "
               "echo zorve-status=$?; exec sleep 600' '%s' '%s'" % (disk.root, zorve, disk.root))
    pane = Pane(command)
    try:
        pane.wait_for_text("[TOOLS   ] [道具")
        pane.wait_for_text(" ﾀｲﾄﾙ ")
    except BaseException:
        pane.close()
        raise
    return pane


def to_first_command(pane):
    keys(pane, "Down", "Enter", "Enter")
    pane.wait_for_text(" ｺﾏﾝﾄﾞ ")
    pane.wait_for_text(COMMAND)


def quit_from_command(pane):
    """f3 to the directory, the header, the title, the prompt, and out."""
    keys(pane, "F3", "F3", "F3")
    pane.wait_for_text(" ﾀｲﾄﾙ ")
    keys(pane, "F3")
    pane.wait_for_text(" ﾌｧｲﾙ ")
    keys(pane, "F3")
    pane.wait_for_text("zorve-status=1")


def open_editor(pane):
    keys(pane, "F10")
    pane.wait_for_text("コマンド・エディタ")
    pane.wait_for_text("戻り")


def scenario_command_editor(pane, disk):
    to_first_command(pane)
    open_editor(pane)
    pane.wait_for_text("002│RUN.BAT")
    keys(pane, "Down", "S-Right")
    text(pane, " /Q")
    pane.wait_for_text("002│RUN.BAT /Q")
    keys(pane, "Up", "F7")  # cut CD \TOOLS
    pane.wait_for_text("001│RUN.BAT /Q")
    keys(pane, "Down", "F9")  # paste it above ECHO X
    pane.wait_for_text("003│ECHO X")
    keys(pane, "F10")
    joined = "RUN.BAT /Q&CD \\TOOLS&ECHO X"
    pane.wait_for_text(joined)
    wait_gone(pane, "コマンド・エディタ")
    if not row(pane, 23).startswith(joined):
        raise Failure("row 23 does not show the joined command:\n%s" % row(pane, 23))
    keys(pane, "F1")
    wait_for_command(pane, disk, joined)

    # ESC after a change leaves the command as it was.
    open_editor(pane)
    text(pane, "XYZ")
    pane.wait_for_text("001│XYZRUN.BAT /Q")
    keys(pane, "Escape")
    wait_gone(pane, "コマンド・エディタ")
    if not row(pane, 23).startswith(joined + " "):
        raise Failure("ESC changed the command:\n%s" % row(pane, 23))
    return joined


def save_lines(pane):
    keys(pane, "F1")
    pane.wait_for_text("保存ファイル名")


def scenario_save_lines(pane, disk):
    open_editor(pane)
    save_lines(pane)
    text(pane, "OUT.TXT")
    keys(pane, "Enter")
    pane.wait_for_text("ファイル名を確認してください")
    pane.wait_for_text("[OUT.TXT]")
    keys(pane, "F1")
    wait_for_file(pane, disk, "OUT.TXT", b"RUN.BAT /Q\r\nCD \\TOOLS\r\nECHO X\r\n")
    wait_gone(pane, "ファイル名を確認してください")

    keys(pane, "F7")  # the lines change: RUN.BAT /Q is cut
    pane.wait_for_text("001│CD \\TOOLS")
    save_lines(pane)
    keys(pane, "Enter")  # the name is remembered
    pane.wait_for_text("[OUT.TXT]")
    keys(pane, "F1")
    pane.wait_for_text("ファイルが既に存在します")
    pane.wait_for_text("上書してよろしいですか")
    keys(pane, "F10")  # no
    wait_gone(pane, "ファイルが既に存在します")
    expect_equal("OUT.TXT after no", disk.read("OUT.TXT"), b"RUN.BAT /Q\r\nCD \\TOOLS\r\nECHO X\r\n")

    save_lines(pane)
    keys(pane, "Enter")
    pane.wait_for_text("[OUT.TXT]")
    keys(pane, "F1")
    pane.wait_for_text("ファイルが既に存在します")
    keys(pane, "F1")  # yes
    wait_for_file(pane, disk, "OUT.TXT", b"CD \\TOOLS\r\nECHO X\r\n")
    wait_gone(pane, "ファイルが既に存在します")
    keys(pane, "Escape")
    wait_gone(pane, "コマンド・エディタ")


def scenario_import(pane, disk):
    keys(pane, "F4")
    pane.wait_for_text("読み込みファイル名")
    pane.wait_for_text("ESC：中断")
    text(pane, "NONE.TXT")
    keys(pane, "Enter")
    pane.wait_for_text("ファイルが見つかりません")
    keys(pane, "End")  # CLR
    text(pane, "STEPS.TXT")
    keys(pane, "Enter")
    joined = "ECHO 1&ECHO 2&ECHO 3"
    pane.wait_for_text(joined)
    wait_gone(pane, "読み込みファイル名")
    keys(pane, "F1")
    wait_for_command(pane, disk, joined)


def cnf_lines(disk):
    return (disk.read("ZORVA.CNF") or b"").decode("cp932", "replace").split("\r\n")


def scenario_function_keys(pane, disk):
    before = cnf_lines(disk)
    keys(pane, "F3", "F3", "F3")  # back to the title
    pane.wait_for_text(" ﾀｲﾄﾙ ")
    keys(pane, "F4")
    pane.wait_for_text("ファンクションキー定義  [ZORVA.CNF")
    pane.wait_for_text("SHIFT+f･10│版    │VER")
    keys(pane, "End")  # CLR on f1's label
    text(pane, "漢字書")
    keys(pane, "Enter")
    keys(pane, "End")
    text(pane, 'ECHO "HI"')
    keys(pane, "Enter")
    pane.wait_for_text('│      f･1 │漢字書│ECHO "HI"')
    keys(pane, "F1")
    want = list(before)
    want[17] = 'f1,"漢字書","ECHO ""HI"""'
    pane.wait_for("ZORVA.CNF with the new f1", lambda: cnf_lines(disk) == want)
    for number, (got, line) in enumerate(zip(cnf_lines(disk), want)):
        expect_equal("ZORVA.CNF line %d" % (number + 1), got, line)
    pane.wait_for_text("╰──────────┴──────┴───")  # the bottom rule is drawn again
    keys(pane, "F3")
    pane.wait_for_text(" ﾀｲﾄﾙ ")
    pane.wait_for_text("[TOOLS   ] [道具")
    keys(pane, "F3")
    pane.wait_for_text(" ﾌｧｲﾙ ")
    keys(pane, "F3")
    pane.wait_for_text("zorve-status=1")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    if shutil.which("tmux") is None:
        print("tmux is missing: the real-terminal test is skipped")
        return 77
    zorve, cnf = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    passed = []
    disk = Disk(cnf)
    pane = None
    try:
        pane = start(zorve, disk)
        for scenario in (scenario_command_editor, scenario_save_lines, scenario_import, scenario_function_keys):
            scenario(pane, disk)
            passed.append(scenario.__name__)
    except Failure as f:
        print("passed: %s" % (", ".join(passed) or "nothing"))
        print("FAILED: %s" % f)
        return 1
    finally:
        if pane:
            pane.close()
        disk.remove()
    print("passed: %s" % ", ".join(passed))
    return 0


if __name__ == "__main__":
    sys.exit(main())

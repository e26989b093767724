#!/usr/bin/env python3
"""ZORVE in a real terminal with drives that are not ready, and a menu on a
D88 floppy image. A: is a host directory with ZORVA.CNF; B: a D88 image
(made by mkfs.fat and our own container writer) holding MAIN, which
another process holds locked when ZORVE starts; C: a mapping whose "#N"
is malformed. As a user would, the test starts ZORVE on B:\\MAIN in tmux
at 80x25 and reads row 23, which says why B: is not ready; f6 into C:
says why C: is not ready; the second f6 into C: says what f6 says of a
directory it cannot find. Once the other process lets the image go, the
menu loads from it. After f3 the reasons are on standard error, each
once, naming the file and the mapping.

Every wait polls the pane until what is expected appears, with a generous
timeout; nothing sleeps for a fixed time.

Usage: zorve_not_ready_test.py ZORVE MAKE_TEST_IMAGE EXAMPLES_DIR
Exit status 0 when all checks pass, 1 on a failure, 77 when tmux or the
disk tools are missing.
"""

import fcntl
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from tmux_pane import Failure, Pane, check_restored, run_test  # noqa: E402
from zorve_test import MARKER  # noqa: E402

TOOLS_PATH = os.environ.get("PATH", "") + ":/usr/sbin:/sbin"
LOCKED = "B: ドライブの準備が出来ていません（ほかのプログラムが使用中です）"
BAD_MAPPING = "C: ドライブの準備が出来ていません（割り当ての指定が不正です）"
NOT_FOUND = "ディレクトリが見つかりません"


def tool(*args):
    env = dict(os.environ, MTOOLS_SKIP_CHECK="1", PATH=TOOLS_PATH)
    result = subprocess.run(list(args), capture_output=True, env=env)
    if result.returncode != 0:
        raise Failure("%s: %s" % (" ".join(args), result.stderr.decode(errors="replace").strip()))
    return result.stdout


class Setup:
    def __init__(self, make_image, examples):
        self.root = tempfile.mkdtemp(prefix="zorve-not-ready-")
        self.host = os.path.join(self.root, "a")
        os.mkdir(self.host)
        shutil.copy(os.path.join(examples, "ZORVA.CNF"), self.host)
        volume = os.path.join(self.root, "volume")
        tool("mkfs.fat", "-C", "-F", "12", "-S", "1024", "-s", "1", "-r", "192", "-g", "2/8", volume, "1232")
        tool("mcopy", "-i", volume, os.path.join(examples, "MAIN.MNU"), "::/MAIN.MNU")
        self.image = os.path.join(self.root, "menus.d88")
        tool(make_image, self.image, "d88", volume)
        self.notes = os.path.join(self.root, "notes.txt")
        with open(self.notes, "w") as f:
            f.write("not a disk image\n")
        self.stderr = os.path.join(self.root, "stderr.txt")

    def start(self, zorve, *args):
        command = ("env TERM=tmux-256color sh -c 'cd \"$1\" && shift && \"$0\" \"$@\" 2>\"%s\"; "
                   "echo %s-status=$?; stty -a; echo %s; exec sleep 600' '%s' '%s' %s"
                   % (self.stderr, MARKER, MARKER, zorve, self.host, " ".join("'%s'" % a for a in args)))
        drives = "A=%s;B=%s;C=%s#x" % (self.host, self.image, self.notes)
        return Pane(command, {"ZORVA_DRIVES": drives})

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


def row(pane, n):
    return pane.lines()[n].rstrip()


def wait_row23(pane, text):
    pane.wait_for("%r on row 23" % text, lambda: row(pane, 23) == text)


def f6_into(pane, path):
    pane.send("F6")
    pane.wait_for_text("カレントディレクトリ変更")
    pane.send("-l", path)
    pane.send("Enter")


def check_stderr(setup):
    with open(setup.stderr, encoding="utf-8") as f:
        lines = f.read().splitlines()
    want = ["B: is not ready: %s: the image is locked for writing by another process" % setup.image,
            "C: is not ready: the mapping C=%s#x: \"#x\" is not a partition number (#1 to #99)" % setup.notes]
    if lines != want:
        raise Failure("standard error holds %r, not %r" % (lines, want))


def checks(paths, steps):
    zorve, make_image, examples = paths
    if not all(shutil.which(t, path=TOOLS_PATH) for t in ("mkfs.fat", "mcopy")):
        print("mkfs.fat or mtools is missing")
        sys.exit(77)
    setup = Setup(make_image, examples)
    try:
        other = open(setup.image, "r+b")
        fcntl.lockf(other, fcntl.LOCK_EX)
        pane = setup.start(zorve, "/H=A:\\", "B:\\MAIN")
        try:
            pane.wait_for("the editor on the empty menu", lambda: pane.lines()[24].startswith(" ﾀｲﾄﾙ"))
            wait_row23(pane, LOCKED)
            steps.append("the load says why B: is not ready")
            pane.send("F3")
            pane.wait_for("the prompt", lambda: pane.lines()[24].startswith(" ﾌｧｲﾙ"))
            f6_into(pane, "C:\\MENUS")
            wait_row23(pane, BAD_MAPPING)
            pane.send("Enter")  # the same directory again: the reason was given
            wait_row23(pane, NOT_FOUND)
            pane.send("Escape")
            pane.wait_for("the window closed", lambda: "カレントディレクトリ変更" not in "\n".join(pane.lines()))
            steps.append("f6 says why C: is not ready, once")
            fcntl.lockf(other, fcntl.LOCK_UN)
            other.close()
            pane.send("S-Home")  # CLR empties the name field
            pane.send("-l", "B:\\MAIN")
            pane.send("Enter")
            pane.wait_for("MAIN from the D88 image", lambda: "メインメニュー" in pane.lines()[2])
            steps.append("MAIN loads once the image is let go")
            pane.send("F3")
            pane.wait_for("the prompt", lambda: pane.lines()[24].startswith(" ﾌｧｲﾙ"))
            pane.send("F3")
            check_restored(pane, MARKER, 1)
        finally:
            pane.close()
        check_stderr(setup)
        steps.append("standard error names each reason once")
    finally:
        setup.close()


if __name__ == "__main__":
    sys.exit(run_test(__doc__, 3, checks))

#!/usr/bin/env python3
"""Every program under `env -i` (no locale at all, as under cron), where the
C library's charset is ASCII: what each prints is UTF-8, never raw
Shift-JIS. ZORVX's and ZORVL's messages, ZORVT's listings and its graph
(which dot reads), ZORVE's parameter error after the terminal is back, and
ZORVE's and ZORVK's screens in tmux at 80x25.

Every wait polls the pane or the files until what is expected appears, with
a generous timeout; nothing sleeps for a fixed time.

Usage: c_locale_test.py ZORVE ZORVK ZORVX ZORVL ZORVT EXAMPLES_DIR
Exit status 0 when all checks pass, 1 on a failure, 77 when tmux is missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from tmux_pane import Failure, Pane, run_test  # noqa: E402


def bare(program, args, cwd):
    """The program with an empty environment."""
    return subprocess.run(["env", "-i", program, *args], cwd=cwd, capture_output=True)


def expect_utf8(what, data, text):
    try:
        decoded = data.decode("utf-8")
    except UnicodeDecodeError:
        raise Failure("%s is not UTF-8: %r" % (what, data[:200]))
    if text not in decoded:
        raise Failure("%s lacks %r:\n%s" % (what, text, decoded))


def check_command_line(paths, work, passed):
    zorvx, zorvl, zorvt = paths["zorvx"], paths["zorvl"], paths["zorvt"]
    cases = [
        ("zorvx without its input", bare(zorvx, ["NONE", "OUT"], work).stdout, "入力メニューファイルが見つかりません"),
        ("zorvx into a missing directory", bare(zorvx, ["MENUCOM.TXT", "GONE/OUT"], work).stdout,
         "出力メニューファイルが生成できません"),
        ("zorvl's failure", bare(zorvl, ["/T=./NONE"], work).stderr, "no such directory"),
        ("zorvt map", bare(zorvt, ["map", "MAIN"], work).stdout, "メインメニュー"),
        ("zorvt check", bare(zorvt, ["check", "MAIN"], work).stdout, "menus read"),
        ("zorvt diff", bare(zorvt, ["diff", "MAIN", "MAIN2"], work).stdout, "ツールメニュー"),
        ("zorvt show", bare(zorvt, ["show", "MAIN"], work).stdout, "メインメニュー"),
    ]
    for what, data, text in cases:
        expect_utf8(what, data, text)
    if shutil.which("dot"):
        graph = bare(zorvt, ["map", "--dot", "MAIN"], work).stdout
        svg = subprocess.run(["env", "-i", shutil.which("dot"), "-Tsvg"], input=graph, capture_output=True)
        if svg.returncode != 0:
            raise Failure("dot refused the graph: %s" % svg.stderr.decode(errors="replace"))
        expect_utf8("the picture of the graph", svg.stdout, "メインメニュー")
    passed.append("ZORVX, ZORVL and ZORVT print UTF-8 under env -i")


def check_screens(paths, work, passed):
    err = os.path.join(work, "zorve-stderr")
    pane = Pane("cd %s && env -i TERM=tmux-256color %s /X 2> %s; "
                "env -i TERM=tmux-256color ZORVA_DRIVES=A=%s %s MAIN; exec sleep 600"
                % (work, paths["zorve"], err, work, paths["zorve"]))
    try:
        pane.wait_for("the parameter error", lambda: os.path.exists(err) and os.path.getsize(err) > 0)
        with open(err, "rb") as f:
            expect_utf8("zorve's parameter error", f.read(), "パラメータエラー /X")
        pane.wait_for("ZORVE's screen", lambda: "メインメニュー" in pane.lines()[2])
    finally:
        pane.close()
    pane = Pane("cd %s && env -i TERM=tmux-256color ZORVA_DRIVES=A=%s %s; exec sleep 600"
                % (work, work, paths["zorvk"]))
    try:
        pane.wait_for_text("↵  ：決定")
    finally:
        pane.close()
    passed.append("ZORVE's error and the screens of ZORVE and ZORVK under env -i")


def checks(args, passed):
    names = ["zorve", "zorvk", "zorvx", "zorvl", "zorvt"]
    paths = dict(zip(names, args))
    work = tempfile.mkdtemp(prefix="zorva-c-locale-")
    try:
        for name in ["MAIN.MNU", "MAIN2.MNU", "MAIN3.MNU", "MENUCOM.TXT"]:
            shutil.copy(os.path.join(args[5], name), work)
        check_command_line(paths, work, passed)
        check_screens(paths, work, passed)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(run_test(__doc__, 6, checks))

#!/usr/bin/env python3
"""ZORVK in a real terminal: runs the installer in tmux at 80x25 with drive
A: on a temporary directory that holds the sixteen system files (in SRC,
the current directory) and an AUTOEXEC.BAT, presses keys and checks the
screen, its colours and the files the installation leaves.

Scenarios: TAB and Enter with the defaults; the same with the RAM disk
emptied and an old PATH line; the defaults twice, the second run over the
first one's batch file, which it leaves as it was; a refused path (a file where a directory is
needed) with its red message; a missing system file named in the failure
box; Ctrl+C and SIGINT ignored, then ESC and Enter to abort.

Every wait polls the pane until what is expected appears, with a generous
timeout; nothing sleeps for a fixed time.

Usage: zorvk_terminal_test.py ZORVK
Exit status 0 when all checks pass, 1 on a failure, 77 when tmux is missing.
"""

import os
import shutil
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from tmux_pane import Failure, Pane, run_test, style_at  # noqa: E402

SYSTEM_FILES = ["ZORVA.COM", "ZORVA.EXE", "ZORVE.EXE", "ZORVL.EXE", "ZORVK.EXE", "ZORVX.EXE",
                "ZORVA.CNF", "ZORVA.TXT", "ZORVKDOC.TXT", "ZORVABEG.TXT", "ZORVADOC.TXT",
                "ZORVEDOC.TXT", "ZORVXDOC.TXT", "ZORVA.ICO", "ZORVA2.ICO", "ZORVAICO.TXT"]
RED = 9  # the terminal colour of PC-98 colour code 2


def sample(name):
    return ("sample %s\r\n" % name).encode() * (50 if name.endswith(".EXE") else 1)


def skeleton(directory):
    menu = bytearray(1242)
    menu[0] = 9
    menu[32:32 + len(directory)] = directory.encode()
    menu[1239] = 5
    return bytes(menu)


class Disk:
    """Drive A: in a temporary directory: SRC with the system files, each
    with its own time stamp (on an even second, as DOS keeps them)."""

    def __init__(self, autoexec=b"ECHO OFF\r\nKEYB JP\r\n", missing=()):
        self.root = tempfile.mkdtemp(prefix="zorvk-tmux-")
        os.mkdir(self.path("SRC"))
        for i, name in enumerate(SYSTEM_FILES):
            if name in missing:
                continue
            with open(self.path("SRC", name), "wb") as f:
                f.write(sample(name))
            stamp = 820000000 + 86400 * i + 2 * i
            os.utime(self.path("SRC", name), (stamp, stamp))
        if autoexec is not None:
            self.write("AUTOEXEC.BAT", autoexec)

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def read(self, *parts):
        with open(self.path(*parts), "rb") as f:
            return f.read()

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)


class Run:
    """ZORVK started in a pane on a disk; both go away at the end."""

    def __init__(self, zorvk, disk):
        self.zorvk = zorvk
        self.disk = disk
        self.pane = None

    def __enter__(self):
        try:
            self.pane = start(self.zorvk, self.disk)
        except BaseException:
            self.disk.remove()
            raise
        return self.pane, self.disk

    def __exit__(self, *exc):
        self.pane.close()
        self.disk.remove()


def start(zorvk, disk):
    command = ("env TERM=tmux-256color ZORVA_DRIVES='A=%s' sh -c 'cd \"$1\" && \"$0\"; "
               "echo zorvk-status=$?; exec sleep 600' '%s' '%s'" % (disk.root, zorvk, disk.path("SRC")))
    pane = Pane(command)
    try:
        pane.wait_for_text("ZORVA Installer  ZORVK Ver.2.54")
        pane.wait_for_text("↵  ：決定")
    except BaseException:
        pane.close()
        raise
    return pane


def keys(pane, *names):
    pane.tmux("send-keys", "-t", "probe", *names)


def text(pane, literal):
    pane.tmux("send-keys", "-t", "probe", "-l", literal)


def expect_status(pane, status):
    pane.wait_for_text("zorvk-status=")
    screen = "\n".join(pane.lines())
    if "zorvk-status=%d" % status not in screen:
        raise Failure("zorvk did not end with status %d:\n%s" % (status, screen))


def expect_equal(what, got, want):
    if got != want:
        raise Failure("%s: %r, not %r" % (what, got, want))


def check_copied(disk):
    for name in SYSTEM_FILES:
        source, target = disk.path("SRC", name), disk.path("ZORVA", name)
        if not os.path.exists(target):
            raise Failure("%s was not copied" % name)
        expect_equal(name, disk.read("ZORVA", name), sample(name))
        expect_equal(name + "'s time", int(os.stat(target).st_mtime), int(os.stat(source).st_mtime))


def install(pane, saved_line):
    """TAB, Enter at the question, Enter at the menu notice and the final box."""
    keys(pane, "Tab")
    pane.wait_for_text("インストールを開始します。条件を確認してください。")
    keys(pane, "Enter")
    pane.wait_for_text("メインメニューの枠のみを作成しました。")
    keys(pane, "Enter")
    pane.wait_for_text("インストールは終了しました。")
    pane.wait_for_text(saved_line)
    keys(pane, "Enter")
    expect_status(pane, 0)


def crlf(*lines):
    return b"".join(line.encode() + b"\r\n" for line in lines)


def scenario_defaults(zorvk):
    with Run(zorvk, Disk()) as (pane, disk):
        install(pane, '今までのバッチファイルは "A:\\AUTOEXEC.OLD" に保存しました。')
        check_copied(disk)
        expect_equal("MAIN.MNU", disk.read("MAIN.MNU"), skeleton("A:\\"))
        expect_equal("AUTOEXEC.OLD", disk.read("AUTOEXEC.OLD"), b"ECHO OFF\r\nKEYB JP\r\n")
        expect_equal("AUTOEXEC.BAT", disk.read("AUTOEXEC.BAT"),
                     b"ECHO OFF\r\nKEYB JP\r\n" + crlf(
                         "PATH=A:\\;%PATH%", "COPY A:\\ZORVA\\ZORVA.COM A:\\", "COPY A:\\ZORVA\\ZORVA.EXE A:\\",
                         "COPY A:\\ZORVA\\ZORVE.EXE A:\\", "COPY A:\\ZORVA\\ZORVA.CNF A:\\",
                         "COPY A:\\ZORVA\\ZORVA.HIS A:\\", "ZORVL", "ZORVA A:\\MAIN /H=A:\\ZORVA /S"))


def scenario_no_ram_disk(zorvk):
    with Run(zorvk, Disk(autoexec=b"ECHO OFF\r\nPATH A:\\DOS\r\n")) as (pane, disk):
        keys(pane, "Down", "Down", "Down")
        pane.wait_for_text("ＲＡＭディスクを使用する場合そのパスを指定してください。")
        keys(pane, "Home", "Enter")
        pane.wait_for_text("テンポラリーファイルを作成するパスを指定してください。")
        install(pane, '今までのバッチファイルは "A:\\AUTOEXEC.OLD" に保存しました。')
        check_copied(disk)
        expect_equal("AUTOEXEC.BAT", disk.read("AUTOEXEC.BAT"),
                     crlf("ECHO OFF", "PATH A:\\DOS;A:\\ZORVA", "ZORVL", "ZORVA A:\\MAIN /S"))


def scenario_twice(zorvk):
    """ZORVK run a second time over its own batch file: one PATH entry, one
    set of COPY lines, one ZORVL and one ZORVA line."""
    disk = Disk(autoexec=crlf("ECHO OFF", "PATH=A:\\DOS"))
    try:
        pane = start(zorvk, disk)
        try:
            install(pane, '今までのバッチファイルは "A:\\AUTOEXEC.OLD" に保存しました。')
        finally:
            pane.close()
        first = disk.read("AUTOEXEC.BAT")
        pane = start(zorvk, disk)
        try:
            keys(pane, "Tab")
            pane.wait_for_text("インストールを開始します。条件を確認してください。")
            keys(pane, "Enter")
            pane.wait_for_text("メニューファイルが既に存在します。")
            keys(pane, "Enter")
            pane.wait_for_text("インストールは終了しました。")
            keys(pane, "Enter")
            expect_status(pane, 0)
        finally:
            pane.close()
        expect_equal("AUTOEXEC.BAT after the second run", disk.read("AUTOEXEC.BAT"), first)
        expect_equal("AUTOEXEC.BAT", first, crlf(
            "ECHO OFF", "PATH=A:\\;A:\\DOS", "COPY A:\\ZORVA\\ZORVA.COM A:\\", "COPY A:\\ZORVA\\ZORVA.EXE A:\\",
            "COPY A:\\ZORVA\\ZORVE.EXE A:\\", "COPY A:\\ZORVA\\ZORVA.CNF A:\\", "COPY A:\\ZORVA\\ZORVA.HIS A:\\",
            "ZORVL", "ZORVA A:\\MAIN /H=A:\\ZORVA /S"))
    finally:
        disk.remove()


def scenario_refused_path(zorvk):
    disk = Disk()
    disk.write("FILE.TXT", b"a file, not a directory\r\n")
    with Run(zorvk, disk) as (pane, disk):
        keys(pane, "Home")
        text(pane, "A:\\FILE.TXT")
        keys(pane, "Enter")
        refusal = "このディレクトリ名は使えません。"
        pane.wait_for_text(refusal)
        fg, bg, flags = style_at(pane.styled_line(19), refusal)
        if (fg, bg) != (RED, 0):
            raise Failure("the refusal is drawn in colour %s on %s, not red" % (fg, bg))
        pane.wait_for_text("↵  キーを押してください。")
        keys(pane, "Enter")
        pane.wait_for_text("インストール先ディレクトリを指定してください。")
        keys(pane, "Escape")
        pane.wait_for_text("中断します。よろしいですか。")
        keys(pane, "Enter")
        expect_status(pane, 0)
        if os.path.exists(disk.path("MAIN.MNU")):
            raise Failure("an aborted run wrote the main menu")


def scenario_missing_file(zorvk):
    with Run(zorvk, Disk(missing=("ZORVKDOC.TXT",))) as (pane, disk):
        keys(pane, "Tab")
        pane.wait_for_text("インストールを開始します。条件を確認してください。")
        keys(pane, "Enter")
        pane.wait_for_text("コピーに失敗したファイルがありました。")
        row = pane.lines()[21]
        if "ZORVKDOC.TXT" not in row:
            raise Failure("the failure box does not name ZORVKDOC.TXT on its third line:\n%s"
                          % "\n".join(pane.lines()))
        fg, bg, flags = style_at(pane.styled_line(21), "ZORVKDOC.TXT")
        if (fg, bg) != (RED, 0):
            raise Failure("the failure box is drawn in colour %s on %s, not red" % (fg, bg))
        pane.wait_for_text("次に進みます。")
        keys(pane, "Enter")
        pane.wait_for_text("メインメニューの枠のみを作成しました。")
        keys(pane, "Enter")
        pane.wait_for_text("インストールは終了しました。")
        keys(pane, "Enter")
        expect_status(pane, 0)
        if not os.path.exists(disk.path("ZORVA", "ZORVABEG.TXT")):
            raise Failure("the files after the missing one were not copied")


def scenario_abort(zorvk):
    with Run(zorvk, Disk()) as (pane, disk):
        before = pane.lines()
        keys(pane, "C-c")
        os.kill(pane.probe_pid(), signal.SIGINT)  # the pane shell's child: zorvk
        keys(pane, "Down")
        pane.wait_for_text("作成するメインメニューのファイル名を指定してください。")
        if pane.lines()[0] != before[0]:
            raise Failure("Ctrl+C changed the screen:\n%s" % "\n".join(pane.lines()))
        keys(pane, "Escape")
        pane.wait_for_text("中断します。よろしいですか。")
        pane.wait_for_text("↵  ：終了   ESC ：続行")
        keys(pane, "Enter")
        expect_status(pane, 0)
        for name in ("ZORVA", "MAIN.MNU", "AUTOEXEC.OLD"):
            if os.path.exists(disk.path(name)):
                raise Failure("an aborted run made %s" % name)
        expect_equal("AUTOEXEC.BAT", disk.read("AUTOEXEC.BAT"), b"ECHO OFF\r\nKEYB JP\r\n")


def checks(paths, passed):
    for scenario in (scenario_defaults, scenario_no_ram_disk, scenario_twice, scenario_refused_path,
                     scenario_missing_file, scenario_abort):
        scenario(paths[0])
        passed.append(scenario.__name__)

if __name__ == "__main__":
    sys.exit(run_test(__doc__, 1, checks))

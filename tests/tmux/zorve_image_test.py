#!/usr/bin/env python3
"""ZORVE in a real terminal on a PC-98 disk image: drive A: is the FAT16
partition of an HDI image (made by mkfs.fat and our own image writer,
filled with the example menus and ZORVA.CNF by mtools). As a user would,
the test starts ZORVE with /H=A:\\ in tmux at 80x25, changes to A:\\WORK
with f6, loads MAIN at the prompt, edits its title and an item's header,
registers with f1, escapes to the shell with f5 (which runs beside the
image, while the image is let go: another process may lock it and there is
no journal), and quits. mtools then reads the menu and its .bak out of the
image, and fsck.fat finds nothing on the partition. A program started on
a file that is no image says so on standard error, naming the file.

Every wait polls the pane until what is expected appears, with a generous
timeout; nothing sleeps for a fixed time.

Usage: zorve_image_test.py ZORVE MAKE_TEST_IMAGE EXAMPLES_DIR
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
from zorve_test import MARKER, MENUS, SHELL_SCRIPT, to_prompt, window_rows  # noqa: E402
from editing_test import Editor, Layout, check_file_layout, read_menu  # noqa: E402

TOOLS_PATH = os.environ.get("PATH", "") + ":/usr/sbin:/sbin"
VOLUME_KB = 20480


def tool(*args, data=None):
    env = dict(os.environ, MTOOLS_SKIP_CHECK="1", PATH=TOOLS_PATH)
    result = subprocess.run(list(args), input=data, capture_output=True, env=env)
    if result.returncode != 0:
        raise Failure("%s: %s" % (" ".join(args), result.stderr.decode(errors="replace").strip()))
    return result.stdout


class ImageSetup:
    """The image, the shell script and the host directory ZORVE starts in."""

    def __init__(self, make_image, examples):
        self.root = tempfile.mkdtemp(prefix="zorve-image-")
        self.image = os.path.join(self.root, "pc98.hdi")
        volume = os.path.join(self.root, "volume")
        tool("mkfs.fat", "-C", "-F", "16", "-S", "1024", volume, str(VOLUME_KB))
        self.offset = int(tool(make_image, self.image, "hdi", volume).split()[0])
        os.remove(volume)
        self.at = "%s@@%d" % (self.image, self.offset)
        tool("mmd", "-i", self.at, "::/WORK")
        for name in MENUS:
            tool("mcopy", "-i", self.at, os.path.join(examples, name), "::/WORK/" + name)
        tool("mcopy", "-i", self.at, os.path.join(examples, "ZORVA.CNF"), "::/ZORVA.CNF")
        self.shell = os.path.join(self.root, "shell.sh")
        with open(self.shell, "w") as f:
            f.write(SHELL_SCRIPT)
        os.chmod(self.shell, 0o755)
        self.mark = os.path.join(self.root, "shell-ran")
        self.start_dir = os.path.join(self.root, "elsewhere")  # on no drive: ZORVE starts on A:
        os.mkdir(self.start_dir)

    def start(self, zorve, *args):
        command = ("env TERM=tmux-256color sh -c 'cd \"$1\" && shift && \"$0\" \"$@\"; echo %s-status=$?; "
                   "stty -a; echo %s; exec sleep 600' '%s' '%s' %s"
                   % (MARKER, MARKER, zorve, self.start_dir, " ".join("'%s'" % a for a in args)))
        return Pane(command, {"ZORVA_DRIVES": "A=%s" % self.image, "COMSPEC": self.shell,
                              "ZORVE_TEST_MARK": self.mark})

    def read(self, name):
        return tool("mcopy", "-n", "-i", self.at, name, "-")

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


def others_may_lock(path):
    with open(path, "r+b") as f:
        try:
            fcntl.lockf(f, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except OSError:
            return False
        fcntl.lockf(f, fcntl.LOCK_UN)
        return True


def change_to_work(pane):
    pane.send("F6")
    pane.wait_for_text("カレントディレクトリ変更")
    pane.send("-l", "A:\\WORK")
    pane.send("Enter")
    pane.wait_for_rows("A:\\WORK on row 22", {22: "A:\\WORK>"})


def load_main(pane):
    pane.send("S-Home")  # CLR empties the name field
    pane.send("-l", "MAIN")
    pane.send("Enter")
    pane.wait_for("the editor on MAIN's title", lambda: pane.lines()[24].startswith(" ﾀｲﾄﾙ"))
    rows = window_rows()
    del rows[24]  # the editor's labels, not the prompt's
    pane.wait_for_rows("MAIN from the image", rows)


def edit_and_register(pane):
    """The title and item 1's header, f1, then back to the prompt (each key
    is taken in turn, so the save is done before the prompt shows)."""
    ed = Editor(pane, Layout(False))
    lay = ed.layout
    ed.wait_field("ﾀｲﾄﾙ", lay.title_col, lay.head_row)
    ed.send("S-Home")  # CLR
    ed.type("画像の中で編集")
    ed.send("Enter")
    ed.wait_field("ＤＩＲ", lay.dir_col, lay.head_row)
    ed.send("Enter")  # the directory as it is
    ed.wait_field("次ﾒﾆｭｰ", 68, lay.head_row)
    ed.send("Enter")
    ed.wait_field("ヘッダ", lay.header_col(0), lay.item_row(0))
    ed.send("S-Home")
    ed.type("新しい見出し")
    ed.send("Enter")
    ed.wait_field("ＤＩＲ", 0, 23)
    ed.send("F1")
    ed.send("F3")  # to the header
    ed.wait_field("ヘッダ", lay.header_col(0), lay.item_row(0))
    ed.send("F3")  # to the title
    ed.wait_field("ﾀｲﾄﾙ", lay.title_col, lay.head_row)
    ed.send("F3")
    pane.wait_for("the prompt", lambda: pane.lines()[24].startswith(" ﾌｧｲﾙ"))


def shell_beside_the_image(pane, setup):
    pane.send("F5")
    pane.wait_for_text("SHELL-WAITING")
    if os.path.exists(setup.image + ".journal"):
        raise Failure("the journal stays while the shell runs")
    if not others_may_lock(setup.image):
        raise Failure("the image stays locked while the shell runs")
    with open(setup.mark) as f:
        ran = f.read().split("\n")[0]
    if ran != "ran in %s" % os.path.realpath(setup.root):
        raise Failure("the shell did not start beside the image: %r" % ran)
    pane.send("-l", "exit")
    pane.send("Enter")
    pane.wait_for_rows("ZORVE's screen after the shell", {22: "A:\\WORK>"})
    if others_may_lock(setup.image):
        raise Failure("the image was not taken again after the shell")


def check_files(setup, original):
    with tempfile.TemporaryDirectory() as out:
        path = os.path.join(out, "MAIN.MNU")
        with open(path, "wb") as f:
            f.write(setup.read("::/WORK/MAIN.MNU"))
        menu = read_menu(path)
        if menu["title"] != "画像の中で編集" or menu["items"][0][0] != "新しい見出し":
            raise Failure("MAIN.MNU in the image holds %r" % {k: menu[k] for k in ("title", "items")})
        if menu["items"][1:] != original["items"][1:] or menu["next"] != "MAIN2":
            raise Failure("the other fields of MAIN.MNU changed")
        check_file_layout(menu, "MAIN.MNU")
    if setup.read("::/WORK/MAIN.bak") != original["bytes"]:
        raise Failure("MAIN.bak in the image is not the menu as it was")
    listing = tool("mdir", "-b", "-i", setup.at, "::/WORK").decode().split()
    if sorted(os.path.basename(n) for n in listing) != ["MAIN.BAK", "MAIN.MNU", "MAIN2.MNU", "MAIN3.MNU"]:
        raise Failure("A:\\WORK holds %r" % listing)
    if os.path.exists(setup.image + ".journal"):
        raise Failure("the journal stays after the program")
    with open(setup.image, "rb") as f:
        f.seek(setup.offset)
        partition = f.read(VOLUME_KB * 1024)
    copy = os.path.join(setup.root, "partition")
    with open(copy, "wb") as f:
        f.write(partition)
    env = dict(os.environ, PATH=TOOLS_PATH)
    fsck = subprocess.run(["fsck.fat", "-n", copy], capture_output=True, text=True, env=env)
    problems = [line for line in fsck.stdout.splitlines()
                if not line.startswith("fsck.fat ") and " files, " not in line]
    if fsck.returncode != 0 or problems:
        raise Failure("fsck.fat on the partition: %s" % fsck.stdout)


def check_not_an_image(zorve, setup):
    """ZORVL (a program without a screen) on a drive mapped to a file that
    is no image: the message names the file, and the file stays as it was."""
    zorvl = os.path.join(os.path.dirname(zorve), "zorvl")
    notes = os.path.join(setup.root, "notes.hdi")
    with open(notes, "wb") as f:
        f.write(b"not a disk image\n")
    env = dict(os.environ, ZORVA_DRIVES="A=%s" % notes, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    result = subprocess.run([zorvl, "/T=A:\\"], capture_output=True, text=True, env=env)
    want = "A: is not ready: %s: not a disk image" % notes
    if want not in result.stderr:
        raise Failure("no %r on standard error: %r" % (want, result.stderr))
    with open(notes, "rb") as f:
        if f.read() != b"not a disk image\n" or os.path.exists(notes + ".journal"):
            raise Failure("the file that is no image was written")


def checks(paths, steps):
    zorve, make_image, examples = paths
    if not all(shutil.which(t, path=TOOLS_PATH) for t in ("mkfs.fat", "mcopy", "fsck.fat")):
        print("mkfs.fat, mtools or fsck.fat is missing")
        sys.exit(77)
    setup = ImageSetup(make_image, examples)
    try:
        original = read_menu(os.path.join(examples, "MAIN.MNU"))
        pane = setup.start(zorve, "/H=A:\\", "A:\\WORK\\MAIN")
        try:
            to_prompt(pane)
            change_to_work(pane)
            steps.append("f6 into the image")
            load_main(pane)
            steps.append("MAIN loaded from the image")
            edit_and_register(pane)
            steps.append("edited and registered")
            shell_beside_the_image(pane, setup)
            steps.append("f5 beside the image, let go")
            pane.send("F3")
            check_restored(pane, MARKER, 1)
            steps.append("f3")
        finally:
            pane.close()
        check_files(setup, original)
        steps.append("mtools and fsck.fat")
        check_not_an_image(zorve, setup)
        steps.append("a file that is no image")
    finally:
        setup.close()


if __name__ == "__main__":
    sys.exit(run_test(__doc__, 3, checks))

#!/usr/bin/env python3
"""Every state a power cut may leave, for each update that the programs
make on a host drive or on a disk image: the update's system calls are
recorded with strace, replayed (the replay of every call must give exactly
the files the update left, or the recording is incomplete and the test
fails), and at every point of the recording each file is checked in every
state that the ext4 and the weak model allow (crash_model.py says what they
are and how the states are gone through without taking them all):

- every file is wholly its old self (or absent, when it was) or wholly new;
- a menu's backup is whole (the new backup) in every state once the save has
  made the rename that gives the menu its new bytes;
- once the user is told the update is done (ZORVE's save shown when it next
  waits for a key, the function-key editor's ZORVA.CNF rewritten, the text
  editor's save answered, ZORVK's "installation complete" shown, ZORVX's
  exit with 0), every file is new in every state.

On an image (one save over a menu and its backup; two saves, each by its
own program; ZORVX over its outputs on a nearly full volume, so that each
output goes into the clusters that the one before it has just freed) the
states are those of the image file and its journal, and each is judged as
the next program to open the image meets it (image_states.py says how they
are gone through): after that program's roll-back the drive is ready, the
journal is gone, fsck.fat -n finds nothing on the partition, mtools and our
own reader read the same files, and every file holds its bytes from before
or after the update (before or after each program, for two), the new ones
once a program said it was done, and the new backup wherever the menu is
new. Each broken state has a kind that --only= selects: "ready", "clean",
"whole" or "durable" (image_states.ImageCheck.problem); --every-state=N
also builds every state of each point of at most N states one by one and
fails where they show other outcomes than the exploration ("exploration").

Broken states are printed (the update, the model, the point, what the file
held or what the opener and the referees said, and the state) and make the
test fail; so does a missing strace (or mkfs.fat, fsck.fat, mtools) or a
recording that does not replay.

Usage: crash_states_test.py CRASH_UPDATES ZORVX CRASH_OPENER MAKE_TEST_IMAGE [UPDATE...] [--only=KIND...]
         [--every-state=N]  (all updates without names)
"""

import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from crash_model import Checker, Recording, RecordingError, describe, snapshot, tree_of, tree_of_snapshot  # noqa: E402
from image_states import Exhaustive, ImageCheck  # noqa: E402

MODELS = ("ext4", "weak")
TRACED = ("open,openat,creat,close,write,pwrite64,writev,lseek,ftruncate,dup,dup2,dup3,fcntl,link,linkat,"
          "rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,rmdir,fsync,fdatasync,syncfs,sync,chdir,"
          "symlink,symlinkat,access,exit_group")


def menu_com(items, tag):
    """A menu.com menu file of `items` items in CP932 with CR LF."""
    lines = ["%%MENU%%", "; written by the crash-state check", "メニュー " + tag]
    lines += ["項目%d %s\x01cd \\apps\\p%d & p%d /%s & cd \\" % (i, tag, i, i, tag) for i in range(1, items + 1)]
    return ("\r\n".join(lines) + "\r\n").encode("cp932")


class Update:
    """One update: how its starting files are made (untraced), the command
    that makes it (recorded), and the backups that it promises."""

    def __init__(self, name, setup, command, backups=None, max_flushes=None):
        self.name, self.setup, self.command, self.backups = name, setup, command, backups or {}
        self.max_flushes = max_flushes  # the device flushes (fsync, fdatasync, syncfs) it may cost


def driver_update(tools, name, backups=None, max_flushes=None):
    def setup(root):
        subprocess.run([tools["crash_updates"], "setup", name, root], check=True)

    return Update(name, setup, lambda root: [tools["crash_updates"], "run", name, root], backups, max_flushes)


def zorvx_update(tools, name, before, items):
    def setup(root):
        if before:
            with open(os.path.join(root, "IN.MNU"), "wb") as f:
                f.write(menu_com(before, "old"))
            subprocess.run([tools["zorvx"], "A:\\IN.MNU", "M"], cwd=root, env=drive_env(root), check=True,
                           stdout=subprocess.DEVNULL)
        with open(os.path.join(root, "IN.MNU"), "wb") as f:
            f.write(menu_com(items, "new"))

    return Update(name, setup, lambda root: [tools["zorvx"], "A:\\IN.MNU", "M"])


def drive_env(root):
    return dict(os.environ, ZORVA_DRIVES="A=" + root)


# --- updates on disk images ------------------------------------------------------

IMAGE = "disk.img"


class ImageUpdate:
    """One update on a disk image that is A:: the volume it starts from
    (FAT12, `kb` kilobytes, `sector_bytes` a sector, wrapped as `wrap`),
    how its starting files are written into it (untraced), the command
    that makes it (recorded; several programs one after the other), the
    backups it promises, and the findings it shows when it breaks."""

    def __init__(self, name, kb, wrap, fill, command, backups=None, sector_bytes=512):
        self.name, self.kb, self.wrap, self.fill, self.command = name, kb, wrap, fill, command
        self.backups = backups or {}
        self.sector_bytes = sector_bytes


def make_image(tools, work, root, update):
    """The volume file inside its container at root/IMAGE: (offset, size) of the volume."""
    volume = os.path.join(work, update.name + ".volume")
    subprocess.run(["mkfs.fat", "-C", "-F", "12", "-S", str(update.sector_bytes), "-s", "1", "-n", "CRASH",
                    volume, str(update.kb)], check=True, stdout=subprocess.DEVNULL)
    image = os.path.join(root, IMAGE)
    if update.wrap == "bare":
        shutil.move(volume, image)
        return 0, update.kb * 1024
    out = subprocess.run([tools["make_test_image"], image, update.wrap, volume], check=True,
                         stdout=subprocess.PIPE).stdout.split()
    os.unlink(volume)
    return int(out[0]), update.kb * 1024


def mtools(args, image, offset, **kw):
    return subprocess.run(args[:1] + ["-i", "%s@@%d" % (image, offset)] + args[1:], check=True,
                          env=dict(os.environ, MTOOLS_SKIP_CHECK="1"), **kw)


def put_in_image(image, offset, name, data, work):
    host = os.path.join(work, "put-" + name)
    with open(host, "wb") as f:
        f.write(data)
    mtools(["mcopy", "-o", host, "::" + name], image, offset)
    os.unlink(host)


def free_bytes(image, offset):
    out = mtools(["mdir", "::"], image, offset, stdout=subprocess.PIPE).stdout.decode("latin-1")
    return int(re.search(r"([\d ]+) bytes free", out).group(1).replace(" ", ""))


def image_updates(tools):
    def saves(*steps):
        def command(image):
            line = " && ".join("%s run %s %s" % (shlex.quote(tools["crash_updates"]), step, shlex.quote(image))
                               for step in steps)
            return ["sh", "-c", line]
        return command

    def menu_and_backup(image, offset, work):
        subprocess.run([tools["crash_updates"], "setup", "menu-save", image], check=True)

    def zorvx_outputs_then_full(image, offset, work):
        # ZORVX's outputs of an older menu.com file; then the volume filled so
        # that its free clusters hold one output (of up to 4.5 KB) and no
        # more, so that each output written anew goes into the clusters that
        # the one before it has just given up.
        put_in_image(image, offset, "IN.MNU", menu_com(130, "old"), work)
        subprocess.run([tools["zorvx"], "A:\\IN.MNU", "M"], env=dict(os.environ, ZORVA_DRIVES="A=" + image),
                       check=True, stdout=subprocess.DEVNULL)
        put_in_image(image, offset, "IN.MNU", menu_com(150, "new"), work)
        put_in_image(image, offset, "FILLER.DAT", bytes(free_bytes(image, offset) - 9 * 512), work)

    bak = {"MAIN.BAK": "MAIN.MNU"}
    zorvx = lambda image: [tools["zorvx"], "A:\\IN.MNU", "M"]  # noqa: E731
    return [
        ImageUpdate("image-save", 320, "hdi", menu_and_backup, saves("menu-save"), bak),
        ImageUpdate("image-two-saves", 320, "hdi", menu_and_backup, saves("menu-save", "second-save"), bak),
        ImageUpdate("image-zorvx-nearly-full", 200, "bare", zorvx_outputs_then_full, zorvx),
    ]


def check_image(update, work, tools, jobs, every_state=0):
    """The broken states of one update on an image, and its figures; with
    `every_state`, also the points where building each of at most that many
    states one by one shows other outcomes than the exploration."""
    root = os.path.join(work, update.name)
    os.mkdir(root)
    offset, size = make_image(tools, work, root, update)
    image = os.path.join(root, IMAGE)
    update.fill(image, offset, work)
    initial = snapshot(root)
    trace = os.path.join(work, update.name + ".trace")
    env = dict(os.environ, ZORVA_DRIVES="A=" + image)
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    command = ["strace", "-f", "-qq", "-s", "100000000", "-xx", "-e", "trace=" + TRACED, "-e", "signal=none",
               "-o", trace] + update.command(image)
    status = subprocess.run(command, cwd=root, env=env, stdout=subprocess.DEVNULL).returncode
    if status != 0:
        raise RecordingError("%s ended with status %d" % (update.name, status))
    final = snapshot(root)
    rec = Recording(root, initial, trace, sector_files=(IMAGE, IMAGE + ".journal"))
    if tree_of(rec) != tree_of_snapshot(final):
        replayed, actual = tree_of(rec), tree_of_snapshot(final)
        differ = sorted(n for n in set(replayed) | set(actual) if replayed.get(n) != actual.get(n))
        raise RecordingError("the replay of %s does not give its files: %s" % (update.name, ", ".join(differ)))
    marks = [op.index for op in rec.ops if op.kind == "mark"]
    if not marks:
        marks = [op.index for op in rec.ops if op.kind == "exit" and op.status == 0][-1:]
    if not marks:
        raise RecordingError("the update never said it was done")
    check = ImageCheck(rec, IMAGE, (offset, size, 0), tools, marks, update.backups, jobs)
    try:
        broken, new = check.run()
        if new != check.settled(*check.points.applied(len(rec.ops) - 1))["files"]:
            raise RecordingError("what %s left is not what it had when it said it was done" % update.name)
        figures = check.figures()
        if every_state:
            every = Exhaustive(check, every_state)
            broken += [("exploration", d) for d in every.run()]
            figures.update({"states built one by one": every.compared, "points too large for that": every.skipped,
                            "runs without strace": every.runs})
    finally:
        check.close()
    flushes = sum(op.kind in ("fsync", "dirsync", "syncfs") for op in rec.ops)
    return [(kind, "%s, %s" % (update.name, b)) for kind, b in broken], figures, len(rec.ops), flushes


def updates(tools):
    bak = {"MAIN.bak": "MAIN.MNU"}
    return [
        driver_update(tools, "menu-save", bak, max_flushes=4),
        driver_update(tools, "first-save", bak, max_flushes=4),
        driver_update(tools, "new-menu"),
        zorvx_update(tools, "zorvx-over-existing", 130, 150),
        zorvx_update(tools, "zorvx-into-empty", 0, 150),
        driver_update(tools, "config"),
        driver_update(tools, "editor-save"),
        driver_update(tools, "install"),
    ]


def record(update, root, trace):
    """Runs the update under strace; its exit status."""
    command = ["strace", "-f", "-qq", "-s", "100000000", "-xx", "-e", "trace=" + TRACED, "-e", "signal=none",
               "-o", trace] + update.command(root)
    env = drive_env(root)
    # LeakSanitizer cannot run under ptrace; the sanitizers' other checks do.
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    return subprocess.run(command, cwd=root, env=env, stdout=subprocess.DEVNULL).returncode


def promise_points(update, rec, names):
    """The point from which each name must be new in every state."""
    done = [op.index for op in rec.ops if op.kind == "mark"]
    if not done:
        done = [op.index for op in rec.ops if op.kind == "exit" and op.status == 0]
    if not done:
        raise RecordingError("the update never said it was done")
    points = {n: done[0] for n in names}
    for backup, menu in update.backups.items():
        old = rec.initial["names"].get(menu)
        for op in rec.ops:
            if op.kind in ("rename", "link", "create") and any(n == menu and v != old for n, v in op.sets):
                points[backup] = min(points[backup], op.index)
                break
    return points


def check(update, work):
    """The broken states of one update (descriptions) and the number of
    states looked at."""
    root = os.path.join(work, update.name)
    os.mkdir(root)
    update.setup(root)
    initial = snapshot(root)
    trace = os.path.join(work, update.name + ".trace")
    status = record(update, root, trace)
    if status != 0:
        raise RecordingError("%s ended with status %d" % (update.name, status))
    final = snapshot(root)
    rec = Recording(root, initial, trace)
    if tree_of(rec) != tree_of_snapshot(final):
        replayed, actual = tree_of(rec), tree_of_snapshot(final)
        differ = sorted(n for n in set(replayed) | set(actual) if replayed.get(n) != actual.get(n))
        raise RecordingError("the replay of %s does not give its files: %s" % (update.name, ", ".join(differ)))
    old_tree, new_tree = tree_of_snapshot(initial), tree_of_snapshot(final)
    names = sorted(set(old_tree) | set(new_tree))
    promised = promise_points(update, rec, names)
    checker = Checker(rec)
    broken = []
    for name in names:
        old, new = old_tree.get(name), new_tree.get(name)
        for model in MODELS:
            for k in sorted(set(checker.points(name)) | {promised[name]}):
                allowed = {new} if k >= promised[name] else {old, new}
                for content in checker.outcomes(name, k, model) - allowed:
                    broken.append("%s, %s model, after %r: %s holds %s%s" % (
                        update.name, model, rec.ops[k], name, describe(content, old, new),
                        " (it must be new by now)" if k >= promised[name] else ""))
    flushes = sum(op.kind in ("fsync", "dirsync", "syncfs") for op in rec.ops)
    if update.max_flushes is not None and flushes > update.max_flushes:
        broken.append("%s: %d device flushes, more than %d" % (update.name, flushes, update.max_flushes))
    return broken, checker.states, len(rec.ops), flushes


def main():
    if len(sys.argv) < 5:
        print(__doc__)
        return 2
    for program in ("strace", "mkfs.fat", "fsck.fat", "mcopy", "mdir"):
        if not shutil.which(program):
            print("FAILED: %s is missing; the crash-state check cannot record or judge the updates "
                  "(install Debian's strace, dosfstools and mtools)" % program)
            return 1
    tools = {"crash_updates": os.path.abspath(sys.argv[1]), "zorvx": os.path.abspath(sys.argv[2]),
             "crash_opener": os.path.abspath(sys.argv[3]), "make_test_image": os.path.abspath(sys.argv[4])}
    asked = [a for a in sys.argv[5:] if not a.startswith("--")]
    only = [a[len("--only="):] for a in sys.argv[5:] if a.startswith("--only=")]
    every = [int(a[len("--every-state="):]) for a in sys.argv[5:] if a.startswith("--every-state=")]
    host = [u for u in updates(tools) if not asked or u.name in asked]
    images = [u for u in image_updates(tools) if not asked or u.name in asked]
    unknown = set(asked) - {u.name for u in host + images}
    if unknown:
        print("FAILED: no such update: " + " ".join(sorted(unknown)))
        return 1
    jobs = max(1, min(8, os.cpu_count() or 1))
    failures = 0
    with tempfile.TemporaryDirectory(prefix="zorva-crash-", dir="/tmp") as work:
        for update in host:
            try:
                broken, states, ops, flushes = check(update, work)
            except (RecordingError, subprocess.CalledProcessError) as e:
                print("FAILED: %s: %s" % (update.name, e))
                failures += 1
                continue
            print("%-24s %6d operations %3d flushes %7d states  %d broken" % (
                update.name, ops, flushes, states, len(broken)))
            failures += report(broken)
        for update in images:
            started = time.monotonic()
            try:
                kinds, figures, ops, flushes = check_image(update, work, tools, jobs, every[-1] if every else 0)
                broken = [b for kind, b in kinds if not only or kind in only]
            except (RecordingError, subprocess.CalledProcessError) as e:
                print("FAILED: %s: %s" % (update.name, e))
                failures += 1
                continue
            print("%-24s %6d operations %3d flushes %7d states  %d broken  (%s, %.1f s)" % (
                update.name, ops, flushes, figures.pop("states"), len(broken),
                ", ".join("%d %s" % (v, k) for k, v in figures.items()), time.monotonic() - started))
            failures += report(broken)
    count = len(host) + len(images)
    print("%d passed, %d failed" % (count - failures, failures))
    return 1 if failures else 0


def report(broken):
    for b in broken[:20]:
        print("    " + b)
    if len(broken) > 20:
        print("    ... and %d more" % (len(broken) - 20))
    return bool(broken)


if __name__ == "__main__":
    sys.exit(main())

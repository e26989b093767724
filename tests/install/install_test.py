#!/usr/bin/env python3
"""`cmake --install` into a temporary prefix, as a Linux user installs the
suite: the five programs and the default ZORVA.CNF beside them in bin/, a
manual page for each in share/man/man1 that man finds and groff renders
without a warning, --help and --version answered by every program (and /?
by ZORVL), and the installed ZORVE finding its ZORVA.CNF in tmux at 80x25
with only a drive A: of its own mapped.

Every wait polls the pane until what is expected appears, with a generous
timeout; nothing sleeps for a fixed time.

Usage: install_test.py CMAKE BUILD_DIR SOURCE_DIR VERSION
Exit status 0 when all checks pass, 1 on a failure, 77 when tmux is missing.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from tmux_pane import Failure, Pane, leave_zorve, run_test, wait_for_zorve_on_main  # noqa: E402

PROGRAMS = ["zorve", "zorvk", "zorvx", "zorvl", "zorvt"]
MARKER = "INSTALLED-ZORVE-ENDED"


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, text=True, **kwargs)


def check_files(prefix, source):
    for name in PROGRAMS:
        if not os.access(os.path.join(prefix, "bin", name), os.X_OK):
            raise Failure("%s is not installed in bin/" % name)
    with open(os.path.join(prefix, "bin", "ZORVA.CNF"), "rb") as f, \
            open(os.path.join(source, "examples", "ZORVA.CNF"), "rb") as g:
        if f.read() != g.read():
            raise Failure("bin/ZORVA.CNF is not the default ZORVA.CNF")
    pages = sorted(os.path.basename(p) for p in glob.glob(os.path.join(source, "man", "*.1")))
    for name in PROGRAMS:
        if name + ".1" not in pages:
            raise Failure("man/%s.1 is missing" % name)
    for page in pages:
        installed = os.path.join(prefix, "share", "man", "man1", page)
        found = run("man", "-M", os.path.join(prefix, "share", "man"), "-w", page[:-2])
        if found.returncode != 0 or found.stdout.strip() != installed:
            raise Failure("man does not find %s: %s%s" % (page, found.stdout, found.stderr))
        rendered = run("groff", "-k", "-man", "-ww", "-z", "-Tutf8", installed, env=dict(os.environ, LC_ALL="C.UTF-8"))
        if rendered.returncode != 0 or rendered.stderr:
            raise Failure("groff warns about %s:\n%s" % (page, rendered.stderr))
        with open(installed, encoding="utf-8") as f:
            if "@" in f.readline():
                raise Failure("%s: the version is not filled in" % page)


def check_options(prefix, version):
    for name in PROGRAMS:
        program = os.path.join(prefix, "bin", name)
        answer = run(program, "--version", stdin=subprocess.DEVNULL)
        if answer.returncode != 0 or answer.stdout != "%s (ZORVA) %s\n" % (name, version):
            raise Failure("%s --version: %r, status %d" % (name, answer.stdout, answer.returncode))
        usage = run(program, "--help", stdin=subprocess.DEVNULL)
        if usage.returncode != 0 or not usage.stdout.startswith("Usage: %s" % name) or "--version" not in usage.stdout:
            raise Failure("%s --help: %r, status %d" % (name, usage.stdout, usage.returncode))
        if name == "zorvl":
            dos = run(program, "/?", stdin=subprocess.DEVNULL)
            if dos.returncode != 0 or dos.stdout != usage.stdout:
                raise Failure("zorvl /?: %r, status %d" % (dos.stdout, dos.returncode))


def check_installed_zorve(prefix, source):
    drive = tempfile.mkdtemp(prefix="zorva-installed-")
    try:
        shutil.copy(os.path.join(source, "examples", "MAIN.MNU"), drive)
        command = ("env TERM=tmux-256color ZORVA_DRIVES='A=%s' sh -c 'cd \"$1\" && \"$0\" MAIN; echo %s; "
                   "exec sleep 600' '%s' '%s'" % (drive, MARKER, os.path.join(prefix, "bin", "zorve"), drive))
        pane = Pane(command)
        try:
            wait_for_zorve_on_main(pane, "the installed ZORVE on MAIN")
            leave_zorve(pane, MARKER)
        finally:
            pane.close()
    finally:
        shutil.rmtree(drive, ignore_errors=True)


def checks(paths, steps):
    cmake, build, source = paths[:3]
    version = sys.argv[4]
    prefix = tempfile.mkdtemp(prefix="zorva-prefix-")
    try:
        result = run(cmake, "--install", build, "--prefix", prefix)
        if result.returncode != 0:
            raise Failure("cmake --install failed:\n%s%s" % (result.stdout, result.stderr))
        steps.append("cmake --install")
        check_files(prefix, source)
        steps.append("programs, ZORVA.CNF and manual pages")
        check_options(prefix, version)
        steps.append("--help and --version")
        check_installed_zorve(prefix, source)
        steps.append("installed zorve finds its ZORVA.CNF")
    finally:
        shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(run_test(__doc__, 4, checks))

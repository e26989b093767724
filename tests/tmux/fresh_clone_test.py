#!/usr/bin/env python3
"""Trying ZORVE leaves a fresh clone as it was: the files of the working tree
(those git tracks or would track) are committed into a new repository, and
`tools/run-zorve` runs there in tmux at 80x25 on the build tree of the
tests (ZORVA_BUILD_DIR), so that nothing is built again. ZORVE comes up on
the example MAIN, f1 registers it (the copy in the build tree gets its
MAIN.bak), f3 twice ends it; then `git status` in the clone shows nothing,
and the default build tree is one that git ignores.

Every wait polls the pane until what is expected appears, with a generous
timeout; nothing sleeps for a fixed time.

Usage: fresh_clone_test.py SOURCE_DIR BUILD_DIR
Exit status 0 when all checks pass, 1 on a failure, 77 when tmux or git is
missing or the source is not a git working tree.
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from tmux_pane import Failure, Pane, leave_zorve, run_test, wait_for_zorve_on_main  # noqa: E402

MARKER = "RUN-ZORVE-ENDED"


def git(cwd, *args):
    result = subprocess.run(["git", "-c", "user.name=test", "-c", "user.email=test@localhost", *args], cwd=cwd,
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure("git %s: %s" % (" ".join(args), result.stderr.strip()))
    return result.stdout


def make_clone(source, clone):
    """A repository holding the source's working tree as one commit."""
    names = git(source, "ls-files", "-z", "--cached", "--others", "--exclude-standard").split("\0")
    for name in filter(None, names):
        path = os.path.join(source, name)
        if not os.path.isfile(path):
            continue  # deleted in the working tree
        os.makedirs(os.path.dirname(os.path.join(clone, name)), exist_ok=True)
        shutil.copy2(path, os.path.join(clone, name))
    git(clone, "init", "-q")
    git(clone, "add", "-A")
    git(clone, "commit", "-q", "-m", "fresh clone")


def checks(paths, steps):
    source, build = paths
    if shutil.which("git") is None or subprocess.run(["git", "-C", source, "rev-parse"],
                                                     capture_output=True).returncode != 0:
        print("git or a git working tree is missing: the fresh-clone test is skipped")
        sys.exit(77)
    clone = tempfile.mkdtemp(prefix="zorva-fresh-clone-")
    try:
        make_clone(source, clone)
        steps.append("clone")
        command = ("env TERM=tmux-256color sh -c 'cd \"$0\" && tools/run-zorve; echo %s; exec sleep 600' '%s'"
                   % (MARKER, clone))
        pane = Pane(command, {"ZORVA_BUILD_DIR": build})
        try:
            wait_for_zorve_on_main(pane, "ZORVE on MAIN")
            pane.send("F1")
            copy = os.path.join(build, "examples-copy")
            pane.wait_for("MAIN.bak in the copy", lambda: os.path.exists(os.path.join(copy, "MAIN.bak")))
            steps.append("f1 registers in the copy")
            leave_zorve(pane, MARKER)
        finally:
            pane.close()
        status = git(clone, "status", "--porcelain")
        if status:
            raise Failure("tools/run-zorve changed the clone:\n%s" % status)
        steps.append("git status clean")
        if subprocess.run(["git", "check-ignore", "-q", "build/gcc/bin/zorve"], cwd=clone).returncode != 0:
            raise Failure("the default build tree is not ignored by git")
        steps.append("build ignored")
    finally:
        shutil.rmtree(clone, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(run_test(__doc__, 2, checks))

#!/usr/bin/env python3
"""ZORVT as a program beside ZORVE: edits a copy of the example menus in
ZORVE in tmux at 80x25 (a new title, registered with f1) and compares the
menu with its .bak through `zorvt diff`; uses `zorvt show --no-name` as the
textconv driver of `git diff` in a scratch repository, where a menu changed
by `zorvt build` shows as the one line that changed; draws the examples'
tree with `zorvt map --dot` through Graphviz's dot when it is there; and
checks that show writes UTF-8 whatever the locale, and Shift-JIS with
--sjis.

Every wait polls the pane or the files until what is expected appears, with
a generous timeout; nothing sleeps for a fixed time.

Usage: zorvt_test.py ZORVT ZORVE EXAMPLES_DIR
Exit status 0 when all checks pass, 1 on a failure, 77 when tmux is missing.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from tmux_pane import POLL, TIMEOUT, Failure, check_restored, run_test  # noqa: E402
from zorve_test import MARKER, Setup  # noqa: E402

NEW_TITLE = "編集後のメニュー"


def zorvt(program, args, cwd, env_extra=None, check_status=None):
    env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
    env.pop("ZORVA_DRIVES", None)
    env.update(env_extra or {})
    result = subprocess.run([program, *args], cwd=cwd, capture_output=True, env=env)
    if check_status is not None and result.returncode != check_status:
        raise Failure("zorvt %s ended with %d, not %d:\n%s%s" % (" ".join(args), result.returncode, check_status,
                                                                result.stdout.decode(errors="replace"),
                                                                result.stderr.decode(errors="replace")))
    return result


def wait_for_file(path, what, test):
    deadline = time.monotonic() + TIMEOUT
    while time.monotonic() < deadline:
        if os.path.exists(path):
            with open(path, "rb") as f:
                if test(f.read()):
                    return
        time.sleep(POLL)
    raise Failure("no %s in %s within %ds" % (what, path, TIMEOUT))


def check_diff_after_zorve(program, zorve, examples, passed):
    setup = Setup(examples)
    try:
        pane = setup.start(zorve, "MAIN")
        try:
            pane.wait_for("the editor on the title", lambda: pane.lines()[24].startswith(" ﾀｲﾄﾙ"))
            pane.send("S-Home")  # CLR empties the title
            pane.send("-l", NEW_TITLE)
            pane.send("Enter")
            pane.send("F1")
            wait_for_file(os.path.join(setup.work, "MAIN.MNU"), "the new title",
                          lambda data: data[1:1 + len(NEW_TITLE.encode("cp932"))] == NEW_TITLE.encode("cp932"))
            wait_for_file(os.path.join(setup.work, "MAIN.bak"), "the backup", lambda data: len(data) > 0)
            pane.send("F3")  # from the menu directory back to the title
            pane.wait_for("the title", lambda: pane.lines()[24].startswith(" ﾀｲﾄﾙ"))
            pane.send("F3")
            pane.wait_for("the prompt", lambda: pane.lines()[24].startswith(" ﾌｧｲﾙ"))
            pane.send("F3")
            check_restored(pane, MARKER, 1)
        finally:
            pane.close()
        drives = {"ZORVA_DRIVES": "A=%s" % setup.root}
        result = zorvt(program, ["diff", "MAIN.bak", "MAIN"], setup.work, drives, 1)
        expected = 'title: "メインメニュー" -> "%s"\n' % NEW_TITLE
        if result.stdout.decode() != expected:
            raise Failure("diff of MAIN.bak and MAIN printed %r, not %r" % (result.stdout.decode(), expected))
        zorvt(program, ["diff", "MAIN.MNU", "A:\\WORK\\MAIN"], setup.work, drives, 0)
    finally:
        setup.close()
    passed.append("diff of a menu and its .bak after an edit in ZORVE")


def git(repo, *args, env_extra=None, check=True):
    env = dict(os.environ, GIT_CONFIG_NOSYSTEM="1", HOME=repo, LANG="C.UTF-8", LC_ALL="C.UTF-8",
               GIT_AUTHOR_NAME="t", GIT_AUTHOR_EMAIL="t@example.org", GIT_COMMITTER_NAME="t",
               GIT_COMMITTER_EMAIL="t@example.org")
    env.pop("ZORVA_DRIVES", None)
    env.update(env_extra or {})
    result = subprocess.run(["git", "-C", repo, *args], capture_output=True, env=env)
    if not check:
        return result
    if result.returncode != 0:
        raise Failure("git %s: %s" % (" ".join(args), result.stderr.decode(errors="replace")))
    return result.stdout.decode()


def check_git_textconv(program, examples, passed):
    if shutil.which("git") is None:
        raise Failure("git is missing (tools/packages.sh installs it)")
    repo = tempfile.mkdtemp(prefix="zorvt-git-")
    try:
        git(repo, "init", "-q")
        git(repo, "config", "diff.zorva.textconv", "%s show --no-name" % program)
        with open(os.path.join(repo, ".gitattributes"), "w") as f:
            f.write("*.MNU diff=zorva\n")
        shutil.copy(os.path.join(examples, "MAIN.MNU"), repo)
        git(repo, "add", ".")
        git(repo, "commit", "-q", "-m", "menus")
        text = zorvt(program, ["show", "MAIN"], repo, check_status=0).stdout.decode()
        text = text.replace('"ZORVA MAIN3"', '"ZORVA GAMES"')
        with open(os.path.join(repo, "main.toml"), "w") as f:
            f.write(text)
        zorvt(program, ["build", "main.toml"], repo, check_status=0)
        os.remove(os.path.join(repo, "main.toml"))
        os.remove(os.path.join(repo, "MAIN.bak"))
        diff = git(repo, "diff", "--no-color")
        changed = [line for line in diff.split("\n") if line and line[0] in "+-" and line[:3] not in ("+++", "---")]
        if changed != ['-command = "ZORVA MAIN3"', '+command = "ZORVA GAMES"']:
            raise Failure("git diff through the textconv driver shows:\n%s" % diff)
    finally:
        shutil.rmtree(repo, ignore_errors=True)
    passed.append("git diff through the textconv driver")


def edited_menu(program, repo, name, old, new):
    """Replaces a text in a menu of the repository through show and build."""
    text = zorvt(program, ["show", name], repo, check_status=0).stdout.decode()
    if old not in text:
        raise Failure("%s does not hold %s" % (name, old))
    result = subprocess.run([program, "build", "-o", name, "-"], cwd=repo, input=text.replace(old, new).encode(),
                            capture_output=True, env=dict(os.environ, LC_ALL="C.UTF-8"))
    if result.returncode != 0:
        raise Failure("build from standard input: %s" % result.stderr.decode(errors="replace"))


def check_git_merge(program, examples, passed):
    """The merge driver with ZORVA_DRIVES lacking Z: = / (git's temporary
    files lie outside every drive): a clean merge of two branches that
    changed different fields, then a conflict that leaves ours."""
    repo = tempfile.mkdtemp(prefix="zorvt-merge-")
    try:
        git(repo, "init", "-q", "-b", "main")
        git(repo, "config", "merge.zorva.driver", "%s merge %%O %%A %%B" % program)
        with open(os.path.join(repo, ".gitattributes"), "w") as f:
            f.write("*.MNU merge=zorva\n")
        with open(os.path.join(repo, ".gitignore"), "w") as f:
            f.write("*.bak\n")
        shutil.copy(os.path.join(examples, "MAIN.MNU"), repo)
        git(repo, "add", ".")
        git(repo, "commit", "-q", "-m", "menus")
        git(repo, "checkout", "-q", "-b", "theirs")
        edited_menu(program, repo, "MAIN.MNU", '"ZORVA MAIN3"', '"ZORVA GAMES"')
        git(repo, "commit", "-q", "-am", "their command")
        git(repo, "checkout", "-q", "main")
        edited_menu(program, repo, "MAIN.MNU", 'title = "メインメニュー"', 'title = "新しいメニュー"')
        git(repo, "commit", "-q", "-am", "our title")
        drives = {"ZORVA_DRIVES": "A=" + repo}
        git(repo, "merge", "-q", "--no-edit", "theirs", env_extra=drives)
        text = zorvt(program, ["show", "MAIN.MNU"], repo, check_status=0).stdout.decode()
        if 'title = "新しいメニュー"' not in text or '"ZORVA GAMES"' not in text:
            raise Failure("the clean merge lost a side:\n%s" % text)
        if git(repo, "status", "--porcelain").strip():
            raise Failure("the clean merge left changes: %s" % git(repo, "status", "--porcelain"))
        left = sorted(set(os.listdir(repo)) - {".git", ".gitattributes", ".gitignore", "MAIN.MNU", "MAIN.bak"})
        if left:
            raise Failure("the merge left files behind in the work tree: %s" % left)

        git(repo, "checkout", "-q", "theirs")
        edited_menu(program, repo, "MAIN.MNU", '"ZORVA GAMES"', '"ZORVA THEIRS"')
        git(repo, "commit", "-q", "-am", "their second command")
        git(repo, "checkout", "-q", "main")
        edited_menu(program, repo, "MAIN.MNU", '"ZORVA GAMES"', '"ZORVA OURS"')
        git(repo, "commit", "-q", "-am", "our second command")
        with open(os.path.join(repo, "MAIN.MNU"), "rb") as f:
            ours = f.read()
        result = git(repo, "merge", "--no-edit", "theirs", env_extra=drives, check=False)
        if result.returncode == 0:
            raise Failure("a conflicting merge succeeded")
        said = result.stdout.decode() + result.stderr.decode()
        if 'conflict: item 11 command: ours "ZORVA OURS", theirs "ZORVA THEIRS"' not in said:
            raise Failure("the conflict is not named:\n%s" % said)
        with open(os.path.join(repo, "MAIN.MNU"), "rb") as f:
            if f.read() != ours:
                raise Failure("a conflict changed ours")
    finally:
        shutil.rmtree(repo, ignore_errors=True)
    passed.append("git merge through the merge driver: clean, then a conflict")


def check_pipes(program, examples, passed):
    """show, build and diff through standard input and output, and a
    process's pipe as a file (the shell's <(...))."""
    env = dict(os.environ, LC_ALL="C.UTF-8")
    with open(os.path.join(examples, "MAIN.MNU"), "rb") as f:
        menu = f.read()
    shell = ("%s show - < MAIN.MNU | %s build -o - - | cmp - MAIN.MNU && "
             "%s diff <(cat MAIN.MNU) MAIN.MNU && ! %s diff MAIN.MNU MAIN2.MNU > /dev/null && "
             "%s build -o /dev/null <(%s show MAIN)") % ((program,) * 6)
    result = subprocess.run(["bash", "-c", shell], cwd=examples, capture_output=True, env=env)
    if result.returncode != 0:
        raise Failure("zorvt through pipes: %s%s" % (result.stdout.decode(errors="replace"),
                                                     result.stderr.decode(errors="replace")))
    if os.path.exists("/dev/null.MNU"):
        raise Failure("build -o /dev/null wrote /dev/null.MNU")
    if len(menu) == 0:
        raise Failure("no example menu")
    passed.append("show, build and diff through pipes")


def check_dot(program, examples, passed):
    if shutil.which("dot") is None:
        passed.append("(dot is missing: the graph is not drawn)")
        return
    graph = zorvt(program, ["map", "--dot", "MAIN"], examples, check_status=0).stdout
    result = subprocess.run(["dot", "-Tsvg"], input=graph, capture_output=True)
    if result.returncode != 0 or b"<svg" not in result.stdout or result.stderr:
        raise Failure("dot -Tsvg refused the map: %s\n%s" % (result.stderr.decode(errors="replace"), graph.decode()))
    for title in ["メインメニュー", "ツールメニュー", "ゲームメニュー"]:
        if title.encode() not in result.stdout:
            raise Failure("the picture lacks %s" % title)
    passed.append("map --dot through dot -Tsvg")


def check_charsets(program, examples, passed):
    title = 'title = "メインメニュー"\n'
    for env in [{"LANG": "C", "LC_ALL": "C"}, {}]:
        out = zorvt(program, ["show", "MAIN"], examples, env, 0).stdout
        if title.encode() not in out:
            raise Failure("show under %r does not write UTF-8" % env)
    out = zorvt(program, ["show", "--sjis", "MAIN"], examples, check_status=0).stdout
    if title.encode("cp932") not in out:
        raise Failure("show --sjis does not write Shift-JIS")
    passed.append("show writes UTF-8 in any locale and Shift-JIS with --sjis")


def checks(paths, passed):
    program, zorve, examples = paths
    check_charsets(program, examples, passed)
    check_dot(program, examples, passed)
    check_git_textconv(program, examples, passed)
    check_git_merge(program, examples, passed)
    check_pipes(program, examples, passed)
    check_diff_after_zorve(program, zorve, examples, passed)


if __name__ == "__main__":
    sys.exit(run_test(__doc__, 3, checks))

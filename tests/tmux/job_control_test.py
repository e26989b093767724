#!/usr/bin/env python3
"""Job control in tmux at 80x25, from an interactive shell: ZORVE and ZORVK
stopped by Ctrl-Z and by a SIGTSTP sent from outside give the shell its
terminal back as it was (the same `stty -a`, no alternate screen), and
`fg` brings each back with its screen exactly as before, colours and
cursor included; the program goes on working afterwards.

Every wait polls the pane until what is expected appears, with a generous
timeout; nothing sleeps for a fixed time.

Usage: job_control_test.py ZORVE ZORVK EXAMPLES_DIR
Exit status 0 when all checks pass, 1 on a failure, 77 when tmux is missing.
"""

import os
import shutil
import signal
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from tmux_pane import Failure, Pane, run_test  # noqa: E402

PROMPT = "job-test$ "


def shell_pane(work):
    pane = Pane("env -i PATH=/usr/bin:/bin HOME=%s LC_ALL=C.UTF-8 TERM=tmux-256color PS1='%s' "
                "bash --norc --noprofile -i" % (work, PROMPT))
    pane.wait_for_text(PROMPT.strip())
    return pane


def run_line(pane, line):
    pane.send("-l", line)
    pane.send("Enter")


def stty_of(path):
    with open(path) as f:
        return f.read()


def wait_stopped(pane, count):
    """The shell says the job stopped (count times so far) and shows its
    prompt on the normal screen."""
    pane.wait_for("the job to stop",
                  lambda: "\n".join(pane.lines()).count("Stopped") >= count and pane.fmt("#{alternate_on}") == "0")


def check_stops(pane, work, start_line, shown, ignore_rows, program):
    """Starts the program, then stops it with Ctrl-Z and with a SIGTSTP from
    outside, each followed by fg; returns the pane with the program back."""
    before_stty = os.path.join(work, "stty-before")
    run_line(pane, "stty -a > %s; %s" % (before_stty, start_line))
    pane.wait_for("%s to start" % program, lambda: shown in "\n".join(pane.lines()))
    for round_, stop in enumerate(["Ctrl-Z", "SIGTSTP"], start=1):
        before = pane.screen_state(ignore_rows)
        if stop == "Ctrl-Z":
            pane.send("C-z")
        else:
            os.kill(pane.child_pid(), signal.SIGTSTP)
        wait_stopped(pane, round_)
        after_stty = os.path.join(work, "stty-%d" % round_)
        run_line(pane, "stty -a > %s; fg" % after_stty)
        pane.wait_for("the stty file", lambda: os.path.exists(after_stty) and os.path.getsize(after_stty) > 0)
        if stty_of(after_stty) != stty_of(before_stty):
            raise Failure("%s after %s left the terminal changed:\n%s\n---\n%s"
                          % (program, stop, stty_of(before_stty), stty_of(after_stty)))
        pane.wait_for("%s back after fg" % program,
                      lambda: pane.fmt("#{alternate_on}") == "1" and pane.screen_state(ignore_rows) == before)


def check_zorve(zorve, examples, passed):
    work = tempfile.mkdtemp(prefix="zorva-jobs-")
    try:
        shutil.copy(os.path.join(examples, "MAIN.MNU"), work)
        pane = shell_pane(work)
        try:
            run_line(pane, "cd %s" % work)
            check_stops(pane, work, "%s MAIN" % zorve, "メインメニュー", {0}, "ZORVE")
            pane.send("F3")  # the editor still takes keys: to the prompt, then quit
            pane.wait_for("the prompt", lambda: pane.lines()[24].startswith(" ﾌｧｲﾙ"))
            pane.send("F3")
            pane.wait_for("the shell again", lambda: pane.fmt("#{alternate_on}") == "0" and
                          "\n".join(pane.lines()).count(PROMPT.strip()) >= 5)
        finally:
            pane.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    passed.append("ZORVE stopped by Ctrl-Z and by SIGTSTP, back with fg")


def check_zorvk(zorvk, passed):
    work = tempfile.mkdtemp(prefix="zorva-jobs-")
    try:
        pane = shell_pane(work)
        try:
            run_line(pane, "cd %s" % work)
            check_stops(pane, work, "ZORVA_DRIVES='A=%s' %s" % (work, zorvk), "ZORVA Installer", set(), "ZORVK")
            pane.send("Escape")
            pane.wait_for_text("中断します。よろしいですか。")
        finally:
            pane.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    passed.append("ZORVK stopped by Ctrl-Z and by SIGTSTP, back with fg")


def checks(paths, passed):
    zorve, zorvk, examples = paths
    check_zorve(zorve, examples, passed)
    check_zorvk(zorvk, passed)


if __name__ == "__main__":
    sys.exit(run_test(__doc__, 3, checks))

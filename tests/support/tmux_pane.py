"""Helpers of the real-terminal tests: a tmux server of our own with one
pane at 80x25 running a command, its screen as text and with styles (and
the SGR state at a word), the process that the pane's shell started, and waits that poll the pane until
what is expected appears, with a generous timeout (nothing sleeps for a
fixed time)."""

import os
import shutil
import subprocess
import sys
import time
import unicodedata

TIMEOUT = 30.0
POLL = 0.05
# Terminal colour numbers of the PC-98 colour codes 1-7, in their bright
# forms (tmux-256color has 256 colours).
BRIGHT_COLOURS = [12, 9, 13, 10, 14, 11, 15]


class Failure(Exception):
    pass


class Pane:
    """One tmux server of our own with one pane running a shell command."""

    count = 0

    def __init__(self, command, env_extra=None):
        Pane.count += 1
        self.socket = "zorva-terminal-test-%d-%d" % (os.getpid(), Pane.count)
        self.env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.env.pop("TMUX", None)
        self.env.update(env_extra or {})
        self.tmux("new-session", "-d", "-x", "80", "-y", "25", "-s", "probe", command)

    def tmux(self, *args):
        result = subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", *args],
                                capture_output=True, text=True, env=self.env)
        if result.returncode != 0:
            raise Failure("tmux %s: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout

    def send(self, *keys):
        """Keys as tmux names them; ("-l", text) types text literally."""
        self.tmux("send-keys", "-t", "probe", *keys)

    def lines(self):
        return self.tmux("capture-pane", "-p", "-t", "probe").split("\n")

    def styled_line(self, row):
        return self.tmux("capture-pane", "-p", "-e", "-t", "probe", "-S", str(row), "-E", str(row))

    def screen_state(self, ignore_rows=()):
        """The whole screen as it shows, row by row (rows in ignore_rows
        left out), and where the cursor is (or that it is hidden)."""
        shown = visible_cells(self.tmux("capture-pane", "-p", "-e", "-t", "probe").split("\n"))
        rows = [cells for row, cells in enumerate(shown) if row not in ignore_rows]
        cursor = self.fmt("#{cursor_flag} #{cursor_x},#{cursor_y}")
        return rows, cursor if cursor.startswith("1") else "hidden"

    def fmt(self, format_string):
        return self.tmux("display-message", "-p", "-t", "probe", format_string).strip()

    def wait_for(self, what, test):
        deadline = time.monotonic() + TIMEOUT
        while time.monotonic() < deadline:
            if test():
                return
            time.sleep(POLL)
        raise Failure("no %s within %ds; the pane shows:\n%s" % (what, TIMEOUT, "\n".join(self.lines())))

    def wait_for_text(self, text):
        self.wait_for(repr(text), lambda: any(text in line for line in self.lines()))

    def wait_for_rows(self, what, rows):
        """Waits until each row (number: text) reads exactly so, trailing
        blanks aside."""
        def shown():
            lines = self.lines()
            return all(lines[row].rstrip() == text.rstrip() for row, text in rows.items())
        self.wait_for(what, shown)

    def child_pid(self):
        """The program: the child of the pane's shell."""
        shell = self.fmt("#{pane_pid}")
        for entry in os.listdir("/proc"):
            if not entry.isdigit():
                continue
            try:
                with open("/proc/%s/stat" % entry) as f:
                    fields = f.read().rsplit(")", 1)[1].split()
            except OSError:
                continue
            if fields[1] == shell:
                return int(entry)
        raise Failure("the program is not running")

    probe_pid = child_pid  # the name the tests of the probe and of ZORVK use

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True, env=self.env)


def apply_sgr(params, state):
    """The SGR state (foreground, background, flags) after one sequence's
    parameters."""
    fg, bg, flags = state
    flags = set(flags)
    while params:
        p = params.pop(0)
        if p == 0:
            fg, bg, flags = None, None, set()
        elif p in (38, 48) and len(params) >= 2 and params[0] == 5:
            fg, bg = (params[1], bg) if p == 38 else (fg, params[1])
            params = params[2:]
        elif 30 <= p <= 37 or 90 <= p <= 97:
            fg = p - 30 if p < 90 else p - 90 + 8
        elif 40 <= p <= 47 or 100 <= p <= 107:
            bg = p - 40 if p < 100 else p - 100 + 8
        elif p == 39:
            fg = None
        elif p == 49:
            bg = None
        elif 1 <= p <= 9:
            flags.add(p)
        elif 21 <= p <= 29:
            flags.discard(p - 20)
    return fg, bg, flags


def styled_cells(styled, state=(None, None, set())):
    """Each character of a line of capture-pane -e with its SGR state,
    starting from the state given (a capture of several lines changes the
    state only where it changes, across line ends); and the state after
    the line."""
    out = []
    i = 0
    while i < len(styled):
        if styled.startswith("\x1b[", i):
            end = styled.index("m", i)
            state = apply_sgr([int(p or 0) for p in styled[i + 2:end].split(";")], state)
            i = end + 1
            continue
        out.append((styled[i], state))
        i += 1
    return out, state


def style_at(styled, word):
    """The SGR state (foreground, background, flags) where word begins in
    a line of capture-pane -e."""
    cells_before, _ = styled_cells(styled[:styled.index(word) + 1])
    return cells_before[-1][1]


def visible_cells(styled_lines):
    """What the lines of a capture-pane -e show: each character with its
    colours, a blank without reverse or underline as a plain blank (its pen
    shows nothing)."""
    state = (None, None, set())
    shown = []
    for line in styled_lines:
        chars, state = styled_cells(line, state)
        out = []
        for ch, (fg, bg, flags) in chars:
            if ch == " " and 7 not in flags and 4 not in flags:
                out.append((" ", bg or 0))
            else:
                out.append((ch, fg, bg or 0, tuple(sorted(flags))))
        while out and out[-1] == (" ", 0):
            out.pop()
        shown.append(out)
    return shown


def cells(text):
    """Columns a string takes in the terminal."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def screen_row(*pieces, width=80):
    """A row as capture-pane gives it: (column, text) pieces on blanks."""
    row = ""
    for col, text in pieces:
        row += " " * (col - cells(row)) + text
    return (row + " " * (width - cells(row))).rstrip()


def wait_for_zorve_on_main(pane, what):
    """ZORVE with the example MAIN loaded: its title in the window layout."""
    pane.wait_for(what, lambda: "メインメニュー" in pane.lines()[2])


def leave_zorve(pane, marker):
    """From ZORVE's editor on a menu's title: f3 to the prompt, f3 to quit,
    then the marker that the pane's shell prints."""
    pane.send("F3")
    pane.wait_for("the prompt", lambda: pane.lines()[24].startswith(" ﾌｧｲﾙ"))
    pane.send("F3")
    pane.wait_for_text(marker)


KEY_MAP_TITLE = "キー一覧"


def check_key_map(pane, close_key, shows, ignore_rows=()):
    """F12 over the program's screen: the key map appears holding each text
    of `shows`, close_key (tmux's name) closes it, and the screen is then
    exactly as before, colours and cursor included (rows in ignore_rows,
    such as a running clock, aside). Returns the lines the key map showed.
    Whether close_key reached the program is for the caller to check."""
    before = pane.screen_state(ignore_rows)
    pane.send("F12")
    pane.wait_for("the key map", lambda: all(any(t in line for line in pane.lines()) for t in [KEY_MAP_TITLE, *shows]))
    shown = pane.lines()
    pane.send(close_key)
    pane.wait_for("the key map to close", lambda: not any(KEY_MAP_TITLE in line for line in pane.lines()))
    after = pane.screen_state(ignore_rows)
    if after != before:
        rows = ["%s\n  before %s\n  after  %s" % (i, a, b) for i, (a, b) in enumerate(zip(before[0], after[0])) if a != b]
        raise Failure("the screen after the key map differs from the one before (cursor %s, %s):\n%s\n%s"
                      % (before[1], after[1], "\n".join(rows), "\n".join(pane.lines())))
    return shown


def check_restored(pane, marker, status):
    """After the program: the marker line, no alternate screen, the tty in
    cooked mode with echo, and the program's exit status, which the pane's
    shell prints as "marker-status=N" before `stty -a`."""
    pane.wait_for_text(marker)
    if pane.fmt("#{alternate_on}") != "0":
        raise Failure("the pane is still in the alternate screen")
    text = "\n".join(pane.lines())
    if "status=%d" % status not in text:
        raise Failure("the program did not end with status %d:\n%s" % (status, text))
    words = set(text.split())
    for flag in ["icanon", "echo", "isig", "icrnl", "opost", "ixon"]:
        if flag not in words or "-" + flag in words:
            raise Failure("the tty was not restored (%s):\n%s" % (flag, text))


def run_test(doc, arg_count, checks):
    """The main of a real-terminal test: checks(paths, passed) runs with the
    test's arguments as absolute paths and appends the name of each check
    that passed. Returns the exit status: 0, 1 after a failure, 2 for wrong
    arguments, 77 (skipped) without tmux."""
    if len(sys.argv) != arg_count + 1:
        print(doc)
        return 2
    if shutil.which("tmux") is None:
        print("tmux is missing: the real-terminal test is skipped")
        return 77
    passed = []
    try:
        checks([os.path.abspath(a) for a in sys.argv[1:]], passed)
    except Failure as f:
        print("passed: %s" % (", ".join(passed) or "nothing"))
        print("FAILED: %s" % f)
        return 1
    print("passed: %s" % ", ".join(passed))
    return 0

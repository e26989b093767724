#!/usr/bin/env python3
"""ZORVE's menu editor in a real terminal, in both layouts: starts the
program in tmux at 80x25 on copies of the example menus and, as a user
would, edits the title, the menu directory (a refused and an accepted one),
a header, an item directory and a 200-byte command, registers with f1 and
checks the file's bytes and its .bak; inserts, deletes, holds and pastes
items and checks their order in the file; changes the colour with f6 and
SHIFT+f6; leaves the title with typed text by f8 and checks that the text
was not stored; carries the held item into the next menu; makes the menu
file read-only and checks the failure message and that nothing was lost,
then registers again once the file may be written.

Every wait polls the pane (its text, its styles, its cursor) or the files
until what is expected appears, with a generous timeout; nothing sleeps
for a fixed time.

Usage: editing_test.py ZORVE EXAMPLES_DIR
Exit status 0 when all checks pass, 1 on a failure, 77 when tmux is missing.
"""

import os
import stat
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from tmux_pane import BRIGHT_COLOURS, POLL, TIMEOUT, Failure, check_restored, run_test, style_at  # noqa: E402
from zorve_test import MARKER, Setup, columns  # noqa: E402

FILE_SIZE = 10682


# --- the menu file ---------------------------------------------------------

def read_menu(path):
    """The texts of a menu file (version 9) as the loader composes them."""
    with open(path, "rb") as f:
        data = f.read()
    image = data + bytes(FILE_SIZE - len(data))

    def text(raw):
        return raw.split(b"\0")[0].decode("cp932")

    def composed(slot, in_pieces):
        if not in_pieces:
            return text(slot), []
        out, numbers = b"", []
        for n in slot:
            if n == 0:
                break
            numbers.append(n)
            out += image[1241 + 32 * (n - 1):1241 + 32 * (n - 1) + 31].split(b"\0")[0]
        return out.decode("cp932"), numbers

    items, numbers = [], []
    for i in range(20):
        header = text(image[139 + 21 * i:160 + 21 * i])
        command, c_numbers = composed(image[879 + 16 * i:895 + 16 * i], image[1219 + i])
        directory, d_numbers = composed(image[559 + 16 * i:575 + 16 * i], image[1199 + i])
        numbers += c_numbers + d_numbers
        items.append((header, directory, command))
    return {"version": image[0], "title": text(image[1:32]), "dir": text(image[32:113]),
            "next": text(image[113:126]), "items": items, "colour": (image[1239], image[1240]),
            "size": len(data), "pieces": numbers, "bytes": data}


def pieces_for(text):
    n = len(text.encode("cp932"))
    return 0 if n < 16 else (n - 1) // 31 + 1


def check_file_layout(menu, what):
    """The saver's layout: odd piece numbers in storing order, the length
    that they give, version 9 and the colour's 0xFF."""
    count = sum(pieces_for(c) + pieces_for(d) for _, d, c in menu["items"])
    if menu["pieces"] != list(range(1, 2 * count, 2)):
        raise Failure("%s: pieces %r are not 1, 3, 5, ..." % (what, menu["pieces"]))
    if menu["size"] != 1242 + 64 * count or menu["version"] != 9 or menu["colour"][1] != 0xFF:
        raise Failure("%s: %d bytes, version %d, colour %r" % (what, menu["size"], menu["version"], menu["colour"]))


def wait_for_file(path, what, test):
    deadline = time.monotonic() + TIMEOUT
    menu = None
    while time.monotonic() < deadline:
        try:
            menu = read_menu(path)
            if test(menu):
                return menu
        except (OSError, UnicodeDecodeError):
            pass
        time.sleep(POLL)
    raise Failure("%s: %s never came; the file holds %r" % (os.path.basename(path), what,
                                                            menu and {k: menu[k] for k in ("title", "items")}))


# --- the screen --------------------------------------------------------------

class Layout:
    """Where the fields are: the window layout, or the full-screen one."""

    def __init__(self, full):
        self.full = full
        self.head_row = 0 if full else 2
        self.title_col = 13 if full else 14
        self.dir_col = 47 if full else 48
        self.counter_col = 67 if full else 65
        self.frame_row = 1

    def item_row(self, i):
        return 2 + 2 * (i % 10) if self.full else 3 + i % 10

    def header_col(self, i):
        return 5 if i < 10 else (45 if self.full else 43)


class Editor:
    """The pane with waits on what the editor shows."""

    def __init__(self, pane, layout):
        self.pane, self.layout = pane, layout

    def send(self, *keys):
        self.pane.send(*keys)

    def type(self, text):
        self.pane.send("-l", text)

    def cursor(self):
        return tuple(int(v) for v in self.pane.fmt("#{cursor_x},#{cursor_y}").split(","))

    def wait_field(self, name, col, row):
        """The field's name on row 24 and the cursor at (col, row)."""
        self.pane.wait_for("the field %s with the cursor at %d,%d (it is at %r)" % (name, col, row, self.cursor()),
                           lambda: columns(self.pane.lines()[24], 0, 6).strip() == name
                           and self.cursor() == (col, row))

    def cells(self, row, col, width):
        return columns(self.pane.lines()[row], col, col + width)

    def wait_cells(self, what, row, col, text):
        self.pane.wait_for(what, lambda: self.cells(row, col, len(text) * 2).startswith(text))

    def wait_header(self, i, text):
        lay = self.layout
        self.wait_cells("item %d's header %r" % (i + 1, text), lay.item_row(i), lay.header_col(i), text)

    def wait_frame_colour(self, code):
        lay = self.layout
        corner = "╭"

        def coloured():
            fg, _, _ = style_at(self.pane.styled_line(lay.frame_row), corner)
            return fg == BRIGHT_COLOURS[code - 1]
        self.pane.wait_for("the frame in colour %d" % code, coloured)


# --- the scenario ----------------------------------------------------------

COMMAND = "ECHO " + "".join(chr(ord("a") + i % 26) for i in range(195))  # 200 bytes


def edit_every_field(ed, work, original):
    lay = ed.layout
    ed.wait_field("ﾀｲﾄﾙ", lay.title_col, lay.head_row)
    ed.send("S-Home")  # CLR
    ed.type("編集テスト")
    ed.wait_field("ﾀｲﾄﾙ", lay.title_col + 10, lay.head_row)
    ed.send("Enter")
    ed.wait_field("ＤＩＲ", lay.dir_col, lay.head_row)
    ed.send("S-Home")
    ed.type("TOOLS")
    ed.wait_field("ＤＩＲ", lay.dir_col + 5, lay.head_row)
    ed.send("Enter")  # refused: the field starts again from its start
    ed.wait_field("ＤＩＲ", lay.dir_col, lay.head_row)
    if ed.cells(lay.head_row, lay.counter_col, 2) != "00":
        raise Failure("the directory's counter shows %r" % ed.cells(lay.head_row, lay.counter_col, 2))
    ed.send("S-Home")
    ed.type("A:\\TOOLS")
    ed.send("Enter")
    ed.wait_field("次ﾒﾆｭｰ", 71 if lay.full else 68, lay.head_row)
    ed.send("Enter")
    ed.wait_field("ヘッダ", lay.header_col(0), lay.item_row(0))
    ed.send("S-Home")
    ed.type("見出し")
    ed.send("Enter")
    ed.wait_field("ＤＩＲ", 0, 23)
    ed.send("S-Home")
    ed.type("C:\\DOS WORK")
    ed.send("Enter")
    ed.wait_field("ｺﾏﾝﾄﾞ", 0, 23)
    ed.send("S-Home")
    ed.type(COMMAND)
    ed.wait_field("ｺﾏﾝﾄﾞ", 75, 23)  # scrolled: the cursor in the field's last cell
    if ed.cells(23, 77, 3) != "200":
        raise Failure("the command's counter shows %r" % ed.cells(23, 77, 3))
    ed.send("Enter")
    ed.wait_field("ヘッダ", lay.header_col(1), lay.item_row(1))
    ed.send("F1")
    path = os.path.join(work, "MAIN.MNU")
    menu = wait_for_file(path, "the edits", lambda m: m["title"] == "編集テスト")
    want = list(original["items"])
    want[0] = ("見出し", "C:\\DOS", COMMAND)
    if (menu["dir"], menu["next"], menu["items"]) != ("A:\\TOOLS", "MAIN2", want):
        raise Failure("MAIN.MNU holds %r" % {k: menu[k] for k in ("dir", "next", "items")})
    check_file_layout(menu, "MAIN.MNU")
    with open(os.path.join(work, "MAIN.bak"), "rb") as f:
        if f.read() != original["bytes"]:
            raise Failure("MAIN.bak is not the file as it was")
    return want


def rearrange_items(ed, work, items):
    """On the header of item 2 (index 1): insert, delete, hold, paste, delete
    and paste again, as a user rearranging the list; returns the order and
    the held item."""
    lay = ed.layout
    ed.send("F6")  # insert: an empty item 2
    ed.wait_header(2, items[1][0])
    ed.send("F7")  # delete the empty item again
    ed.wait_header(2, items[2][0])
    ed.send("F8")  # hold item 2
    ed.send("Down", "Down")
    ed.wait_field("ヘッダ", lay.header_col(3), lay.item_row(3))
    ed.send("F9")  # paste it before item 4
    ed.wait_header(4, items[3][0])
    ed.send("Down")
    ed.wait_field("ヘッダ", lay.header_col(4), lay.item_row(4))
    ed.send("F7")  # delete item 5 (the old item 4), which is then held
    ed.wait_header(4, items[4][0])
    ed.send("Up", "Up", "Up")
    ed.wait_field("ヘッダ", lay.header_col(1), lay.item_row(1))
    ed.send("F9")  # paste it before item 2
    ed.wait_header(2, items[1][0])
    held = items[3]
    want = [items[0], items[3], items[1], items[2], items[1]] + items[4:19]
    want = want[:20]
    ed.send("F1")
    menu = wait_for_file(os.path.join(work, "MAIN.MNU"), "the new order", lambda m: m["items"] == want)
    check_file_layout(menu, "MAIN.MNU")
    return want, held


def change_colour(ed, work):
    """f6 steps up (6, 7, then 1 after 7), SHIFT+f6 steps down (7 before 1,
    then 6); f1 writes the colour."""
    lay = ed.layout
    ed.send("F3")  # from the header to the title
    ed.wait_field("ﾀｲﾄﾙ", lay.title_col, lay.head_row)
    for key, code in [("F6", 6), ("F6", 7), ("F6", 1), ("S-F6", 7), ("S-F6", 6)]:
        ed.send(key)
        ed.wait_frame_colour(code)
    ed.send("F1")
    wait_for_file(os.path.join(work, "MAIN.MNU"), "colour 6", lambda m: m["colour"] == (6, 0xFF))


def leave_with_typed_text(ed, work):
    """Text typed into the title and left with f8 is not stored: MAIN2
    follows and MAIN.MNU keeps its registered title."""
    lay = ed.layout
    ed.send("S-Home")
    ed.type("捨てる")
    ed.send("F8")
    ed.wait_cells("MAIN2's name", lay.head_row, 1 if lay.full else 3, "MAIN2")
    ed.wait_field("ﾀｲﾄﾙ", lay.title_col, lay.head_row)
    if read_menu(os.path.join(work, "MAIN.MNU"))["title"] != "編集テスト":
        raise Failure("the typed title reached MAIN.MNU")


def carry_held_item(ed, work, held):
    lay = ed.layout
    path = os.path.join(work, "MAIN2.MNU")
    before = read_menu(path)
    ed.send("Down")
    ed.wait_field("ヘッダ", lay.header_col(0), lay.item_row(0))
    ed.send("F9")
    ed.wait_header(1, before["items"][0][0])
    ed.send("F1")
    want = [held] + before["items"][:19]
    wait_for_file(path, "the carried item", lambda m: m["items"] == want)


def read_bytes(path):
    """The file's bytes, or None when it cannot be read (there is none)."""
    try:
        with open(path, "rb") as f:
            return f.read()
    except OSError:
        return None


def read_only_file(ed, work):
    """f1 on a read-only menu file: the messages, the file, its older backup
    and what the model holds stay; f1 again once the file may be written
    makes the backup a copy of the file that stayed."""
    lay = ed.layout
    path = os.path.join(work, "MAIN2.MNU")
    backup = os.path.join(work, "MAIN2.bak")
    with open(path, "rb") as f:
        before = f.read()
    older = read_bytes(backup)
    os.chmod(path, stat.S_IRUSR | stat.S_IRGRP | stat.S_IROTH)
    ed.send("F3")
    ed.wait_field("ﾀｲﾄﾙ", lay.title_col, lay.head_row)
    ed.send("S-Home")
    ed.type("新")
    ed.send("Enter")
    ed.wait_field("ＤＩＲ", lay.dir_col, lay.head_row)
    ed.send("F3")
    ed.wait_field("ﾀｲﾄﾙ", lay.title_col, lay.head_row)
    ed.send("F1")
    ed.pane.wait_for_text("メニューファイル書き込みエラー 13")
    with open(path, "rb") as f:
        if f.read() != before:
            raise Failure("the read-only file changed")
    if read_bytes(backup) != older:
        raise Failure("the failed save changed MAIN2.bak")
    os.chmod(path, 0o644)
    ed.send("F1")
    wait_for_file(path, "the title kept in memory", lambda m: m["title"] == "新")
    if read_bytes(backup) != before:
        raise Failure("MAIN2.bak is not a copy of the file as it was")


def run_layout(zorve, examples, full):
    setup = Setup(examples)
    try:
        original = read_menu(os.path.join(setup.work, "MAIN.MNU"))
        pane = setup.start(zorve, *(["/F"] if full else []), "MAIN")
        try:
            ed = Editor(pane, Layout(full))
            items = edit_every_field(ed, setup.work, original)
            items, held = rearrange_items(ed, setup.work, items)
            change_colour(ed, setup.work)
            leave_with_typed_text(ed, setup.work)
            carry_held_item(ed, setup.work, held)
            read_only_file(ed, setup.work)
            ed.send("F3")  # from the title to the prompt
            pane.wait_for("the prompt", lambda: pane.lines()[24].startswith(" ﾌｧｲﾙ"))
            ed.send("F3")
            check_restored(pane, MARKER, 1)
        finally:
            pane.close()
    finally:
        setup.close()


def checks(paths, passed):
    zorve, examples = paths
    for name, full in [("window layout", False), ("full-screen layout", True)]:
        run_layout(zorve, examples, full)
        passed.append(name)

if __name__ == "__main__":
    sys.exit(run_test(__doc__, 2, checks))

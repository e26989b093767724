"""The layers of the source tree: a file includes only its own folder and the
folders below it, host headers only in the platform libraries, and each
library lists in its DEPENDS exactly the folders that its files include. No
library folder holds more than a quarter of the libraries' code, and no two
headers of the tree share a file name.

Usage: layering_test.py SOURCE_ROOT. Checks the tree, and first checks that
the checker itself catches each kind of fault in a small tree of its own.
Prints one line a fault; exits 1 when there is any."""

import os
import re
import sys
import tempfile

# The folders from the bottom up: a file may include its own folder and any
# folder of a lower level; folders of one level never include each other.
# A new folder goes into this table at the level above everything it uses.
LEVELS = {
    "sjis": 0,         # Shift-JIS byte rules and literals
    "zorva": 0,        # the generated version header
    "cp932": 1,        # CP932 text rules, DOS names and codes
    "diskimage": 2,    # FAT volumes inside disk images
    "int21": 3,        # the emulated DOS: services, drives, C library
    "terminal": 4,     # the terminal front end: VRAM, console, keyboard, session
    "screen": 5,       # text screen, boxes, key reader
    "dos": 5,          # DOS file services
    "ui": 6,           # line editors, windows, dialogs
    "editor": 7,       # the full-screen text editor
    "config": 7,       # ZORVA.CNF
    "menufile": 8,     # menu files
    "tool": 9,         # ZORVE
    "installer": 9,    # ZORVK
    "converter": 9,    # ZORVX
    "initializer": 9,  # ZORVL
    "menutext": 9,     # ZORVT
    "examples": 10,    # the example files, written with the programs' code
}

# Headers included without a folder (generated ones), and the folder each
# stands for.
LOOSE_HEADERS = {"cp932_table.h": "sjis"}

# Libraries whose names are not their folders'; names outside the tree
# (PkgConfig::NCURSESW) are not ours and are left out of the comparison.
LIBRARY_FOLDERS = {"zorva_version": "zorva", "example_files": "examples"}

# Only the platform libraries talk to the host: elsewhere an angle include is a standard
# C++ header (a plain name: <cstring>, <string_view>, <new>), or the header
# of a Debian library that does no I/O of its own, in the folders named here.
HOST_FOLDERS = ("cp932", "diskimage", "int21", "terminal")
STANDARD_HEADER = re.compile(r"^[a-z_]+$")
LIBRARY_HEADERS = {"toml++/toml.h": {"menutext"}}  # the TOML parser of ZORVT's text form

# The largest share of the libraries' lines (.h and .cpp) that one folder
# may hold, so that no library grows into the place where everything lives.
MAX_SHARE = 0.25

# Where headers may stand besides the library folders; a header name is
# unique across all of them, so that an include names one file to a reader.
OTHER_SOURCE_FOLDERS = ("tests", "bench", "fuzz", "tools")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
LIBRARY = re.compile(r"zorva_library\(\s*(\w+)(.*?)\)", re.S)


def source_files(root, folder):
    for dirpath, _, names in os.walk(os.path.join(root, folder)):
        for name in sorted(names):
            if name.endswith((".h", ".cpp", ".h.in")):
                yield os.path.join(dirpath, name)


def included_folder(header):
    if "/" in header:
        return header.split("/", 1)[0]
    return LOOSE_HEADERS.get(header)


def check_includes(root, folder, faults):
    """Returns the folders that the folder's files include."""
    used = set()
    for path in source_files(root, folder):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        where = os.path.relpath(path, root)
        for kind, header in INCLUDE.findall(text):
            if kind == "<":
                allowed = STANDARD_HEADER.match(header) or folder in LIBRARY_HEADERS.get(header, ())
                if folder not in HOST_FOLDERS and not allowed:
                    faults.append("%s: host header <%s> outside the platform libraries" % (where, header))
                continue
            target = included_folder(header)
            if target is None or target not in LEVELS:
                faults.append('%s: "%s" is not in a folder of the layer table' % (where, header))
                continue
            if target != folder:
                used.add(target)
                if LEVELS[target] >= LEVELS[folder]:
                    faults.append('%s: "%s" is not below %s/' % (where, header, folder))
    return used


def declared_libraries(root, folder):
    """The zorva_library calls of the folder's CMakeLists.txt: name -> DEPENDS."""
    path = os.path.join(root, folder, "CMakeLists.txt")
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"#[^\n]*", "", f.read())
    libraries = {}
    for name, body in LIBRARY.findall(text):
        depends = body.split("DEPENDS", 1)[1].split() if "DEPENDS" in body else []
        libraries[name] = depends
    return libraries


def check_depends(root, folder, used, faults):
    libraries = declared_libraries(root, folder)
    for name, depends in libraries.items():
        linked = set()
        for d in depends:
            target = LIBRARY_FOLDERS.get(d, d)
            if target in LEVELS:
                linked.add(target)
        linked.discard(folder)
        for missing in sorted(used - linked):
            faults.append("%s/CMakeLists.txt: %s includes %s/ but does not link it" % (folder, name, missing))
        for extra in sorted(linked - used):
            faults.append("%s/CMakeLists.txt: %s links %s but includes nothing of it" % (folder, name, extra))


def line_count(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return sum(1 for _ in f)


def check_shares(root, faults):
    sizes = {folder: sum(line_count(p) for p in source_files(root, folder)) for folder in LEVELS}
    total = sum(sizes.values())
    for folder, size in sorted(sizes.items()):
        if total and size > MAX_SHARE * total:
            faults.append("%s/: %d%% of the libraries' code (at most %d%%)"
                          % (folder, 100 * size // total, 100 * MAX_SHARE))


def check_header_names(root, faults):
    where = {}
    for folder in sorted(set(LEVELS) | set(OTHER_SOURCE_FOLDERS)):
        for path in source_files(root, folder):
            if path.endswith(".h"):
                where.setdefault(os.path.basename(path), []).append(os.path.relpath(os.path.dirname(path), root))
    for name, folders in sorted(where.items()):
        if len(folders) > 1:
            faults.append("%s: a header name in %s" % (name, ", ".join(f + "/" for f in sorted(folders))))


def check_tree(root):
    faults = []
    check_shares(root, faults)
    check_header_names(root, faults)
    for entry in sorted(os.listdir(root)):
        cmake = os.path.join(root, entry, "CMakeLists.txt")
        if os.path.exists(cmake) and declared_libraries(root, entry) and entry not in LEVELS:
            faults.append("%s/: a library folder missing from the layer table" % entry)
    for folder in LEVELS:
        if not os.path.isdir(os.path.join(root, folder)):
            continue
        used = check_includes(root, folder, faults)
        check_depends(root, folder, used, faults)
    return faults


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


# A small tree with one fault of each kind, and the lines they must give.
FIXTURE = {
    "terminal/term.cpp": '#include <unistd.h>\n#include "sjis/text.h"\n',
    "terminal/CMakeLists.txt": "zorva_library(terminal SOURCES term.cpp DEPENDS sjis PkgConfig::NCURSESW)\n",
    "screen/draw.cpp": '#include "terminal/term.h"\n#include "ui/window.h"\n',
    "screen/CMakeLists.txt": "zorva_library(screen SOURCES draw.cpp DEPENDS ui terminal)\n",
    "dos/files.cpp": '#include <sys/stat.h>\n#include "screen/draw.h"\n#include "terminal/term.h"\n',
    "dos/CMakeLists.txt": "# DEPENDS screen in a comment does not count\nzorva_library(dos SOURCES files.cpp DEPENDS terminal sjis)\n",
    "initializer/zorvl.cpp": '#include "dos/files.h"\n#include "zorva/version.h"\n#include <cstring>\n'
                             '#include <toml++/toml.h>\n',
    "menutext/reader.cpp": '#include <toml++/toml.h>\n#include "sjis/text.h"\n',
    "menutext/CMakeLists.txt": "zorva_library(menutext SOURCES reader.cpp DEPENDS sjis)\n",
    "initializer/CMakeLists.txt": "zorva_library(initializer SOURCES zorvl.cpp DEPENDS terminal zorva_version)\n",
    "extras/more.cpp": '#include "tests/helper.h"\n',
    "int21/drive.cpp": '#include "diskimage/volume.h"\n#include "cp932/names.h"\n',
    "int21/CMakeLists.txt": "zorva_library(int21 SOURCES drive.cpp DEPENDS cp932)\n",
    "ui/keyboard.h": "".join("// line %d\n" % n for n in range(24)),
    "screen/keyboard.h": "",
    "tests/ui/keyboard.h": "",
    "extras/CMakeLists.txt": "zorva_library(extras SOURCES more.cpp)\n",
}
FIXTURE_FAULTS = {
    "extras/: a library folder missing from the layer table",
    'screen/draw.cpp: "ui/window.h" is not below screen/',
    "dos/files.cpp: host header <sys/stat.h> outside the platform libraries",
    'dos/files.cpp: "screen/draw.h" is not below dos/',
    "dos/CMakeLists.txt: dos includes screen/ but does not link it",
    "dos/CMakeLists.txt: dos links sjis but includes nothing of it",
    "initializer/CMakeLists.txt: initializer includes dos/ but does not link it",
    "initializer/CMakeLists.txt: initializer links terminal but includes nothing of it",
    "initializer/zorvl.cpp: host header <toml++/toml.h> outside the platform libraries",
    "int21/CMakeLists.txt: int21 includes diskimage/ but does not link it",
    "ui/: 61% of the libraries' code (at most 25%)",
    "keyboard.h: a header name in screen/, tests/ui/, ui/",
}


def check_checker():
    """The checker on its own small tree: the faults it must find, and no
    others (a host header in a platform library, a standard header, a
    library header where it is allowed, the version header, a link that is
    used and a folder of a quarter of the code or less are no faults)."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in FIXTURE.items():
            write(root, path, text)
        faults = set(check_tree(root))
    wrong = ["the checker missed: " + f for f in sorted(FIXTURE_FAULTS - faults)]
    wrong += ["the checker wrongly found: " + f for f in sorted(faults - FIXTURE_FAULTS)]
    return wrong


def main():
    if len(sys.argv) != 2:
        print("usage: layering_test.py SOURCE_ROOT")
        return 2
    faults = check_checker() + check_tree(sys.argv[1])
    for f in faults:
        print(f)
    print("layering: %d faults" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

"""Power cuts, state by state: the system calls of an update as strace
recorded them, their replay, and every state of the files that a power cut
may leave at any point of the recording, under two models of what a file
system keeps.

The recording is read into operations on a small model of the directory
tree under one root: names that point to files (inodes), files that hold
bytes. Every operation is taken with the meaning it had when it was made (a
rename of T over N is "T goes, N names the file that T named"). Writes are
split at 4 KB boundaries of the file: each piece reaches the disk or not on
its own (at 512-byte boundaries for the files named as sector files: a disk
image and its journal, whose writes a disk keeps sector by sector). A piece
that lies beyond the file's end when it is written is an append, any other
an overwrite.

The two models, in our own words:

- ext4, data=ordered. Directory operations (create, link, rename, unlink,
  mkdir, rmdir) reach the disk in the order they were made, and before any
  later append or directory operation: what is kept of them is the ones
  before some cut. An append reaches the disk with its bytes or not at all,
  and only when every directory operation before it did (it is before the
  cut). An append made to a file before a rename of that file over an
  existing one is on the disk before the rename. Overwrites in place reach
  the disk in any order. fsync of a file keeps its bytes written before it
  and every directory operation before it (the journal commits); fsync of a
  directory keeps every directory operation before it; syncfs and sync keep
  everything before them.
- weak. Nothing that was not flushed is kept, in any order: each operation
  may or may not be on the disk, unless a flush keeps it: fsync of a file
  keeps the bytes written to it before the fsync (not its name); fsync of
  a directory keeps the directory operations on its entries before it;
  syncfs and sync keep everything before them.

The check of one name is exact for these models, yet bounded. What a name
holds after a crash depends only on the operations that set or remove that
name (or create the directories above it) and on the pieces written to the
files it may name; every other operation matters only through the
constraints of the model, which the check carries over: in ext4 through the
cut (a state is the operations before a cut, and the cuts that give a name
different outcomes lie just before that name's own directory operations,
taken as late as possible so that the most appends are free), in the weak
model through the flushes. So each name is checked on its own, at each point
of the recording where one of its operations or a flush was made. The
pieces of one file are grouped by 4 KB page: the pages of a file are set by
disjoint pieces, so the contents a file may hold are the combinations of
its pages' outcomes (each page's found by trying every subset of its free
pieces); when two pages of one file may each end two ways, some combination
is neither the old file nor the new one, and the state is broken without
going through all of them. The number of states is then the sum over the
names, not their product, and every update is checked in seconds.
"""

import os
import re
import stat
from itertools import product

PAGE = 4096
SECTOR = 512

DIR_OPS = ("create", "link", "rename", "unlink", "mkdir", "rmdir")


class RecordingError(Exception):
    pass


# --- reading strace's lines -------------------------------------------------

LINE = re.compile(r"^(\d+) +(\w+)\((.*)\) += (-?\d+|\?)(?: .*)?$")


def unquote(token):
    """The bytes of a string argument as strace -xx writes it."""
    token = token.strip()
    if token.endswith("..."):
        raise RecordingError("a string was cut short: strace needs a larger -s")
    assert token[0] == '"' and token[-1] == '"', token
    body = token[1:-1]
    out = bytearray()
    i = 0
    while i < len(body):
        if body[i] == "\\" and body[i + 1] == "x":
            out.append(int(body[i + 2:i + 4], 16))
            i += 4
        elif body[i] == "\\":
            out.append({"n": 10, "t": 9, "r": 13, "v": 11, "f": 12, '"': 34, "\\": 92}[body[i + 1]])
            i += 2
        else:
            out.append(ord(body[i]))
            i += 1
    return bytes(out)


def split_args(text):
    """The top-level arguments of a call, split at commas outside quotes,
    brackets and braces."""
    args, depth, quoted, start, i = [], 0, False, 0, 0
    while i < len(text):
        c = text[i]
        if quoted:
            if c == "\\":
                i += 1
            elif c == '"':
                quoted = False
        elif c == '"':
            quoted = True
        elif c in "[{":
            depth += 1
        elif c in "]}":
            depth -= 1
        elif c == "," and depth == 0:
            args.append(text[start:i].strip())
            start = i + 1
        i += 1
    if text[start:].strip():
        args.append(text[start:].strip())
    return args


def read_calls(trace_path):
    """(pid, name, args, result) for every call of the recording, with the
    calls that strace split in two (unfinished, resumed) put together."""
    calls, unfinished = [], {}
    with open(trace_path, encoding="latin-1") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not line or line.split(" ", 1)[-1].lstrip().startswith(("---", "+++")):
                continue
            m = re.match(r"^(\d+) +(.*) <unfinished \.\.\.>$", line)
            if m:
                unfinished[m.group(1)] = m.group(2)
                continue
            m = re.match(r"^(\d+) +<\.\.\. \w+ resumed>(.*)$", line)
            if m:
                line = m.group(1) + " " + unfinished.pop(m.group(1)) + m.group(2)
            m = LINE.match(line)
            if not m:
                if "exit_group" in line:
                    continue
                raise RecordingError("a line of the recording was not understood: " + line[:200])
            result = m.group(4)
            calls.append((m.group(1), m.group(2), split_args(m.group(3)), None if result == "?" else int(result)))
    return calls


# --- the model of the tree ----------------------------------------------------

class Op:
    """One operation on the tree: kind, its place in the recording, and
    what it does (see Recording)."""

    def __init__(self, kind, **fields):
        self.kind = kind
        self.index = 0
        self.__dict__.update(fields)

    def __repr__(self):
        return "#%d %s %s" % (self.index, self.kind, {k: v for k, v in self.__dict__.items()
                                                      if k not in ("kind", "index", "data")})


class Recording:
    """The operations under `root` of a recording, and the tree the root
    held before it (names relative to the root; "DIR" for a directory,
    else an inode number; inode contents as bytes). The files of the names
    in `sector_files` are written in pieces of SECTOR bytes."""

    def __init__(self, root, initial, trace_path, sector_files=()):
        self.root = os.path.realpath(root)
        self.sector_files = set(sector_files)
        self.piece_bytes = {}  # inode -> the size of its pieces, where not PAGE
        self.names = dict(initial["names"])  # the tree as the operations go
        self.contents = {i: bytearray(b) for i, b in initial["contents"].items()}
        self.initial = initial
        self.next_inode = max(list(initial["contents"]) + [0]) + 1
        self.fds = {}  # (pid, fd) -> ("file", inode) | ("dir", relpath) | ("out",)
        self.cwd = {}
        self.ops = []
        self.parse(read_calls(trace_path))

    # -- paths
    def rel(self, path):
        """The name under the root of a host path, or None outside it."""
        path = os.path.normpath(path)
        if path == self.root:
            return ""
        if path.startswith(self.root + "/"):
            return path[len(self.root) + 1:]
        return None

    def at(self, pid, dirfd, path):
        """The host path of a path argument, relative to a directory fd."""
        if path.startswith("/"):
            return path
        if dirfd == "AT_FDCWD":
            base = self.cwd.get(pid, os.getcwd())
        else:
            entry = self.fds.get((pid, int(dirfd)))
            if not entry or entry[0] != "dir":
                raise RecordingError("a path relative to an unknown directory: %s" % path)
            base = os.path.join(self.root, entry[1])
        return os.path.join(base, path)

    def add(self, op):
        op.index = len(self.ops)
        self.ops.append(op)
        return op

    # -- operations with their effect on the running tree
    def dir_op(self, kind, sets, parents, replaces=None):
        for name, value in sets:
            if value is None:
                self.names.pop(name, None)
            else:
                self.names[name] = value
        return self.add(Op(kind, sets=sets, parents=parents, replaces=replaces))

    def write(self, inode, offset, data):
        content = self.contents[inode]
        unit = self.piece_bytes.get(inode, PAGE)
        pos = offset
        while data:
            n = min(len(data), unit - pos % unit)
            piece, data = data[:n], data[n:]
            append = pos + n > len(content)
            if len(content) < pos:
                content.extend(bytes(pos - len(content)))
            content[pos:pos + n] = piece
            self.add(Op("append" if append else "overwrite", inode=inode, offset=pos, data=bytes(piece)))
            pos += n

    def truncate(self, inode, size):
        content = self.contents[inode]
        if size < len(content):
            del content[size:]
        else:
            content.extend(bytes(size - len(content)))
        self.add(Op("truncate", inode=inode, size=size))

    def new_inode(self):
        i = self.next_inode
        self.next_inode += 1
        self.contents[i] = bytearray()
        return i

    # -- the calls
    def parse(self, calls):
        positions = {}
        for pid, name, args, result in calls:
            handler = getattr(self, "call_" + name, None)
            if handler and result is not None and result >= 0:
                handler(pid, args, result, positions)
            elif name == "access" and result is not None and "zorva-crash-check:done" in unquote(args[0]).decode("latin-1"):
                self.add(Op("mark"))
            elif name == "exit_group":
                self.add(Op("exit", status=int(args[0])))

    def call_openat(self, pid, args, fd, positions):
        self.open_path(pid, self.at(pid, args[0], unquote(args[1]).decode("latin-1")), args[2], fd, positions)

    def call_open(self, pid, args, fd, positions):
        self.open_path(pid, unquote(args[0]).decode("latin-1"), args[1], fd, positions)

    def open_path(self, pid, path, flags, fd, positions):
        rel = self.rel(path)
        if rel is None:
            self.fds[(pid, fd)] = ("out",)
            return
        positions[(pid, fd)] = 0
        if "O_TMPFILE" in flags:
            self.fds[(pid, fd)] = ("file", self.new_inode())
            return
        node = self.names.get(rel)
        if node == "DIR" or (rel == "" and node is None):
            self.fds[(pid, fd)] = ("dir", rel)
            return
        if node is None:
            if "O_CREAT" not in flags:
                raise RecordingError("an open of a file the model does not have: " + rel)
            node = self.new_inode()
            self.dir_op("create", [(rel, node)], [os.path.dirname(rel)])
        elif "O_TRUNC" in flags and self.contents[node]:
            self.truncate(node, 0)
        self.fds[(pid, fd)] = ("file", node)
        if rel in self.sector_files:
            self.piece_bytes[node] = SECTOR
        if "O_APPEND" in flags:
            positions[(pid, fd)] = None

    def file_of(self, pid, fd):
        entry = self.fds.get((pid, int(fd)))
        return entry[1] if entry and entry[0] == "file" else None

    def call_write(self, pid, args, n, positions):
        inode = self.file_of(pid, args[0])
        if inode is None:
            return
        key = (pid, int(args[0]))
        at = positions.get(key, 0)
        if at is None:
            at = len(self.contents[inode])
        self.write(inode, at, unquote(args[1])[:n])
        if positions.get(key) is not None:
            positions[key] = at + n

    def call_pwrite64(self, pid, args, n, positions):
        inode = self.file_of(pid, args[0])
        if inode is not None:
            self.write(inode, int(args[3]), unquote(args[1])[:n])

    def call_writev(self, pid, args, n, positions):
        inode = self.file_of(pid, args[0])
        if inode is None:
            return
        data = b"".join(unquote(s) for s in re.findall(r'iov_base=("(?:[^"\\]|\\.)*")', args[1]))[:n]
        key = (pid, int(args[0]))
        at = positions.get(key, 0)
        self.write(inode, at, data)
        positions[key] = at + n

    def call_lseek(self, pid, args, result, positions):
        if (pid, int(args[0])) in positions:
            positions[(pid, int(args[0]))] = result

    def call_ftruncate(self, pid, args, result, positions):
        inode = self.file_of(pid, args[0])
        if inode is not None:
            self.truncate(inode, int(args[1]))

    def call_close(self, pid, args, result, positions):
        self.fds.pop((pid, int(args[0])), None)
        positions.pop((pid, int(args[0])), None)

    def call_dup(self, pid, args, fd, positions):
        self.copy_fd(pid, int(args[0]), fd, positions)

    def call_dup2(self, pid, args, fd, positions):
        self.copy_fd(pid, int(args[0]), fd, positions)

    call_dup3 = call_dup2

    def call_fcntl(self, pid, args, fd, positions):
        if args[1].startswith("F_DUPFD"):
            self.copy_fd(pid, int(args[0]), fd, positions)

    def copy_fd(self, pid, old, new, positions):
        if (pid, old) in self.fds:
            self.fds[(pid, new)] = self.fds[(pid, old)]
            if self.fds[(pid, new)][0] != "out":
                raise RecordingError("a duplicated descriptor of a file under the root")

    def call_linkat(self, pid, args, result, positions):
        src = unquote(args[1]).decode("latin-1")
        dst = self.rel(self.at(pid, args[2], unquote(args[3]).decode("latin-1")))
        if dst is None:
            return
        m = re.match(r"^/proc/self/fd/(\d+)$", src)
        inode = self.file_of(pid, m.group(1)) if m else self.names.get(self.rel(self.at(pid, args[0], src)))
        self.dir_op("link", [(dst, inode)], [os.path.dirname(dst)])

    def call_link(self, pid, args, result, positions):
        self.call_linkat(pid, ["AT_FDCWD", args[0], "AT_FDCWD", args[1]], result, positions)

    def call_renameat2(self, pid, args, result, positions):
        src = self.rel(self.at(pid, args[0], unquote(args[1]).decode("latin-1")))
        dst = self.rel(self.at(pid, args[2], unquote(args[3]).decode("latin-1")))
        if src is None or dst is None:
            if (src is None) != (dst is None):
                raise RecordingError("a rename across the root")
            return
        node = self.names.get(src)
        replaces = self.names.get(dst)
        self.dir_op("rename", [(src, None), (dst, node)], [os.path.dirname(src), os.path.dirname(dst)],
                    replaces=replaces)

    def call_renameat(self, pid, args, result, positions):
        self.call_renameat2(pid, args + ["0"], result, positions)

    def call_rename(self, pid, args, result, positions):
        self.call_renameat2(pid, ["AT_FDCWD", args[0], "AT_FDCWD", args[1], "0"], result, positions)

    def call_unlinkat(self, pid, args, result, positions):
        rel = self.rel(self.at(pid, args[0], unquote(args[1]).decode("latin-1")))
        if rel is not None:
            self.dir_op("rmdir" if "AT_REMOVEDIR" in args[2] else "unlink", [(rel, None)], [os.path.dirname(rel)])

    def call_unlink(self, pid, args, result, positions):
        self.call_unlinkat(pid, ["AT_FDCWD", args[0], "0"], result, positions)

    def call_rmdir(self, pid, args, result, positions):
        self.call_unlinkat(pid, ["AT_FDCWD", args[0], "AT_REMOVEDIR"], result, positions)

    def call_mkdirat(self, pid, args, result, positions):
        rel = self.rel(self.at(pid, args[0], unquote(args[1]).decode("latin-1")))
        if rel is not None:
            self.dir_op("mkdir", [(rel, "DIR")], [os.path.dirname(rel)])

    def call_mkdir(self, pid, args, result, positions):
        self.call_mkdirat(pid, ["AT_FDCWD", args[0]], result, positions)

    def call_fsync(self, pid, args, result, positions):
        entry = self.fds.get((pid, int(args[0])))
        if entry and entry[0] == "file":
            self.add(Op("fsync", inode=entry[1]))
        elif entry and entry[0] == "dir":
            self.add(Op("dirsync", dir=entry[1]))

    call_fdatasync = call_fsync

    def call_syncfs(self, pid, args, result, positions):
        self.add(Op("syncfs"))

    def call_sync(self, pid, args, result, positions):
        self.add(Op("syncfs"))

    def call_chdir(self, pid, args, result, positions):
        self.cwd[pid] = self.at(pid, "AT_FDCWD", unquote(args[0]).decode("latin-1"))

    def call_symlinkat(self, pid, args, result, positions):
        if self.rel(self.at(pid, args[1], unquote(args[2]).decode("latin-1"))) is not None:
            raise RecordingError("a symbolic link made under the root")

    def call_symlink(self, pid, args, result, positions):
        self.call_symlinkat(pid, [args[0], "AT_FDCWD", args[1]], result, positions)


def snapshot(root):
    """The tree under a root: {"names": {rel: inode | "DIR"}, "contents":
    {inode: bytes}}, the inodes numbered in the order of a sorted walk."""
    names, contents = {}, {}
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames.sort()
        for d in dirnames:
            names[os.path.relpath(os.path.join(dirpath, d), root)] = "DIR"
        for f in sorted(filenames):
            path = os.path.join(dirpath, f)
            if not stat.S_ISREG(os.lstat(path).st_mode):
                raise RecordingError("not a regular file under the root: " + path)
            inode = len(contents) + 1
            names[os.path.relpath(path, root)] = inode
            with open(path, "rb") as fh:
                contents[inode] = fh.read()
    return {"names": names, "contents": contents}


def tree_of(rec):
    """The names and bytes that the replay of the whole recording gives."""
    return {n: ("DIR" if v == "DIR" else bytes(rec.contents[v])) for n, v in rec.names.items()}


def tree_of_snapshot(snap):
    return {n: ("DIR" if v == "DIR" else snap["contents"][v]) for n, v in snap["names"].items()}


# --- the states after a crash ------------------------------------------------

def ancestors(name):
    out, d = [], os.path.dirname(name)
    while d:
        out.append(d)
        d = os.path.dirname(d)
    return out


class Checker:
    """The states one recording may leave, name by name (see the top)."""

    def __init__(self, rec):
        self.rec = rec
        self.ops = rec.ops
        self.initial = rec.initial
        self.states = 0

    # -- what flushes keep
    def last_flush_before(self, k):
        """The index of the last fsync, dirsync or syncfs at or before k (-1)."""
        for i in range(k, -1, -1):
            if self.ops[i].kind in ("fsync", "dirsync", "syncfs"):
                return i
        return -1

    def data_forced(self, op, k, model):
        """Whether a piece of data is kept by a flush made up to k."""
        for f in self.ops[op.index + 1:k + 1]:
            if f.kind == "syncfs" or (f.kind == "fsync" and f.inode == op.inode):
                return True
        return False

    def dir_forced_weak(self, op, k):
        for f in self.ops[op.index + 1:k + 1]:
            if f.kind == "syncfs" or (f.kind == "dirsync" and f.dir in op.parents):
                return True
        return False

    # -- one name at one point
    def relevant(self, name, k):
        """The directory operations up to k that set the name or make or
        remove a directory above it."""
        above = set(ancestors(name))
        return [op for op in self.ops[:k + 1] if op.kind in DIR_OPS and
                any(n == name or n in above for n, _ in op.sets)]

    def resolve(self, name, persisted):
        """What the name holds when these of its operations are kept: an
        inode, or None (absent)."""
        node = self.initial["names"].get(name)
        dirs = {d: self.initial["names"].get(d) for d in ancestors(name)}
        for op in persisted:
            for n, v in op.sets:
                if n == name:
                    node = v
                elif n in dirs:
                    dirs[n] = v
        if any(v != "DIR" for v in dirs.values()):
            return None
        return node

    def dir_choices(self, name, k, model):
        """(kept directory operations of the name, the cut or None) for
        every outcome the model allows up to k."""
        ops = self.relevant(name, k)
        if model == "ext4":
            start = self.last_flush_before(k)
            kept = [op for op in ops if op.index < start]
            free = [op for op in ops if op.index >= start]
            out = []
            for j in range(len(free) + 1):
                cut = free[j].index if j < len(free) else k + 1
                out.append((kept + free[:j], cut))
            return out
        forced = [op for op in ops if self.dir_forced_weak(op, k)]
        free = [op for op in ops if op not in forced]
        if len(free) > 12:
            raise RecordingError("more than 12 free directory operations on " + name)
        out = []
        for mask in range(1 << len(free)):
            chosen = forced + [op for b, op in enumerate(free) if mask >> b & 1]
            out.append((sorted(chosen, key=lambda o: o.index), None))
        return out

    def data_status(self, inode, k, model, cut, kept_dirs):
        """The pieces of a file up to k, each "forced", "free" or "lost"."""
        status = {}
        renames = [op for op in kept_dirs if op.kind == "rename" and op.replaces not in (None, "DIR")
                   and any(v == inode for _, v in op.sets)]
        for op in self.ops[:k + 1]:
            if op.kind not in ("append", "overwrite", "truncate") or op.inode != inode:
                continue
            if self.data_forced(op, k, model):
                s = "forced"
            elif model == "ext4" and op.kind == "append" and op.index >= cut:
                s = "lost"
            elif model == "ext4" and op.kind == "append" and any(r.index > op.index for r in renames):
                s = "forced"
            else:
                s = "free"
            status[op.index] = s
        return status

    def contents(self, inode, status):
        """Every content the file may hold: a set of bytes, or None when two
        of its pages may each end two ways (some mix of them is neither
        the old file nor the new one)."""
        base = bytes(self.rec.initial["contents"].get(inode, b"")) if inode in self.initial["contents"] else b""
        pieces = [self.ops[i] for i in sorted(status) if status[i] != "lost"]
        if any(p.kind == "truncate" and status[p.index] == "free" for p in pieces):
            return self.all_subsets(base, pieces, status)
        pages = {}
        for p in pieces:
            if p.kind == "truncate":
                pages.setdefault("t", []).append(p)
            else:
                pages.setdefault(p.offset // PAGE, []).append(p)
        if "t" in pages:  # forced truncates: order matters across pages
            return self.all_subsets(base, pieces, status)
        outcomes = []
        for page, ps in sorted(pages.items()):
            free = [p for p in ps if status[p.index] == "free"]
            if len(free) > 12:
                raise RecordingError("more than 12 free pieces in one page")
            seen = set()
            for mask in range(1 << len(free)):
                chosen = [p for p in ps if status[p.index] == "forced" or (p in free and free.index(p) >= 0 and
                                                                           mask >> free.index(p) & 1)]
                seen.add(tuple((p.offset, p.data) for p in sorted(chosen, key=lambda o: o.index)))
            outcomes.append(sorted(seen))
        varying = [o for o in outcomes if len(o) > 1]
        if len(varying) > 1:
            return None
        results = set()
        for combo in product(*outcomes) if outcomes else [()]:
            content = bytearray(base)
            for group in combo:
                for offset, data in group:
                    if len(content) < offset:
                        content.extend(bytes(offset - len(content)))
                    content[offset:offset + len(data)] = data
            results.add(bytes(content))
        return results

    def all_subsets(self, base, pieces, status):
        free = [p for p in pieces if status[p.index] == "free"]
        if len(free) > 14:
            raise RecordingError("more than 14 free pieces with a truncate among them")
        results = set()
        for mask in range(1 << len(free)):
            content = bytearray(base)
            for p in pieces:
                if status[p.index] == "free" and not mask >> free.index(p) & 1:
                    continue
                if p.kind == "truncate":
                    content = content[:p.size] + bytearray(max(0, p.size - len(content)))
                else:
                    if len(content) < p.offset:
                        content.extend(bytes(p.offset - len(content)))
                    content[p.offset:p.offset + len(p.data)] = p.data
            results.add(bytes(content))
        return results

    def outcomes(self, name, k, model):
        """Every content (bytes, "DIR" or None for absent) the name may
        hold after a crash right after operation k; "MIXED" stands for a
        file whose pages may mix (broken whatever the old and new files)."""
        out = set()
        for kept, cut in self.dir_choices(name, k, model):
            node = self.resolve(name, kept)
            self.states += 1
            if node is None or node == "DIR":
                out.add(node)
                continue
            got = self.contents(node, self.data_status(node, k, model, cut, kept))
            if got is None:
                out.add("MIXED")
            else:
                out.update(got)
        return out

    def points(self, name):
        """The points of the recording where what a name may hold changes:
        its directory operations, the pieces of the files it may name, the
        flushes and the marks."""
        inodes = {self.initial["names"].get(name)}
        for op in self.ops:
            if op.kind in DIR_OPS:
                inodes.update(v for n, v in op.sets if n == name)
        above = set(ancestors(name))
        pts = []
        for op in self.ops:
            if (op.kind in DIR_OPS and any(n == name or n in above for n, _ in op.sets)) or \
               (op.kind in ("append", "overwrite", "truncate") and op.inode in inodes) or \
               op.kind in ("fsync", "dirsync", "syncfs", "mark", "exit"):
                pts.append(op.index)
        return pts


def describe(content, old, new):
    if content is None:
        return "absent"
    if content == "MIXED":
        return "pages of different writes"
    if content == "DIR":
        return "a directory"
    if content == old:
        return "old"
    if content == new:
        return "new"
    if not content:
        return "empty"
    if content.count(0) == len(content):
        return "%d zero bytes" % len(content)
    return "%d bytes, neither old nor new" % len(content)

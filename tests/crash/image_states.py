"""Power cuts on disk images: every state that the two models of
crash_model.py allow for an image file and its journal at each point of a
recording, as the next program to open the image meets it, and what
fsck.fat, mtools and our own reader make of the volume after that program's
roll-back.

The files. A recording of an update on an image drive touches two host
files: the image, which only ever changes in place (its size never moves),
and its journal beside it, which is created, written, cut and removed. Their
writes are split at 512 bytes (a disk keeps a sector or not; a sector of
the volume larger than that may be torn). At a point k of the recording the
models say, slot by slot (a slot is 512 bytes of a file), which contents
each slot may hold; what they allow for one slot does not depend on
another, once three things that act on the whole file are fixed: whether
the journal's name is there and which file it names (the directory
operations kept), which of its cuts (truncations) reached the disk, and how
long it is (the end of its last slot that holds anything). Those are
enumerated; for each, the slots are free choices. The models, as
crash_model.py states them, with one addition for these files in the weak
model: a write that grew a file may have left its new size without its
bytes (zeros where they would be), as file systems that journal only their
metadata do.

The next opener. What the next program makes of a state is found by
running the program that the check has for it, crash_opener (the volume
library's open: the roll-back or redo of the journal), under strace. The
opener is deterministic: what it does depends only on what its system calls
return. So the states are gone through as a tree of its calls: a run on one
state shows the calls it makes, and at each call that reads something the
state decides (a read of the journal or of the image, whether the journal
is there, its size) the other values that the states still possible could
give are branches, each explored with a state that gives it. A state whose
answers follow a path already run needs no run of its own: the path says
what the opener did with it (its writes into the image, whether it removed
the journal, whether the drive was ready). Slots that the opener never read
on a path are still free after it, as are the image slots that it did not
overwrite. The tree is shared by every point and both models, and a run
whose calls leave the tree where the states say they cannot (the opener
saw bytes that the state does not hold, or called something else after the
same answers) stops the check. A journal is read front to back and given
up at its first bad record, so the tree stays near the number of its
records, not the number of their combinations; the image sectors that the
opener reads to prove what they hold are free only while a checkpoint
writes them, a few at a time. Bounds on the runs, on the values one read
may see and on the referees' combinations fail the check loudly rather
than leave states out.

The volume after it. What remains free in the image after the opener is
judged through a set of reachable sectors computed from the volume's boot
sector, FATs and directories (generously: whole metadata area, whole
directory clusters, file data up to its size): a free sector outside it
cannot change what fsck.fat, mtools or our reader see, whatever it holds
and whatever the other free sectors hold, since what is reachable is
decided by the reachable bytes alone. A free sector inside it is tried in
each of its contents against the referees; when they see no difference, it
changes nothing any of them reads, also together with other such sectors
(their parse of the volume stays the same). When some do, their contents
are combined (each combination judged afresh), and two of them that change
the bytes of one file are already a broken state (four mixes of the file,
at most two of them allowed). Every representative is then read by our own
reader (crash_opener list), by mtools (-i image@@offset) and checked by
fsck.fat -n on the partition's bytes.
"""

import hashlib
import os
import re
import shutil
import subprocess
import tempfile
import threading
from collections import defaultdict
from concurrent.futures import ThreadPoolExecutor
from itertools import product

from crash_model import SECTOR, DIR_OPS, Checker, RecordingError, read_calls, unquote

MAX_VALUES = 4096     # the contents one read of the opener may see in one state space
MAX_RUNS = 20000      # runs of the opener for one update
MAX_SEEN = 64         # combinations of free sectors that the referees see


# --- the states of one file at one point ------------------------------------------

class FileSpace:
    """What one host file may hold: absent, or `length` bytes whose slots
    are free choices: `free` maps a slot to its contents (the first is the
    one `default` holds, the newest), every other slot is as in `default`."""

    __slots__ = ("present", "length", "default", "free")

    def __init__(self, present, length=0, default=b"", free=None):
        self.present, self.length, self.default = present, length, default
        self.free = free or {}

    def key(self):
        return (self.present, self.length, digest(self.default),
                tuple(sorted((s, tuple(digest(a) for a in alts)) for s, alts in self.free.items())))

    def choose(self, choice):
        """The bytes when each free slot holds choice[slot] (an index into
        its contents; missing: the first)."""
        if not self.present:
            return None
        out = bytearray(self.default)
        for slot, alts in self.free.items():
            i = choice.get(slot, 0)
            if i:
                out[slot * SECTOR:slot * SECTOR + len(alts[i])] = alts[i]
        return bytes(out)


def digest(data):
    return hashlib.blake2b(data, digest_size=16).digest()


def apply_local(content, op, slot, zeros=False):
    """A write or a truncation applied to the bytes of one slot."""
    start = slot * SECTOR
    if op.kind == "truncate":
        size = op.size - start
        if size <= 0:
            return b""
        if size < len(content):
            return content[:size]
        return content + bytes(min(size, SECTOR) - len(content))
    at = op.offset - start
    data = bytes(len(op.data)) if zeros else op.data
    if len(content) < at:
        content = content + bytes(at - len(content))
    return content[:at] + data + content[at + len(data):]


def slot_contents(base, ops, status, slot, weak):
    """The contents one slot may hold: `base` (its bytes before these ops),
    then the ops that touch it in order, each free one kept or not (or, in
    the weak model, an append as zeros); the newest (every free op kept)
    first."""
    local = [op for op in ops if op.kind == "truncate" or op.offset // SECTOR == slot]
    free = [op for op in local if status[op.index] == "free" and op.kind != "truncate"]
    if len(free) > 10:
        raise RecordingError("more than 10 unflushed writes of one sector")
    choices = [(1, 0, 2) if weak and op.kind == "append" else (1, 0) for op in free]
    out = []
    for combo in product(*choices):
        pick = dict(zip((op.index for op in free), combo))
        content = base
        for op in local:
            c = pick.get(op.index, 1)
            if c:
                content = apply_local(content, op, slot, zeros=c == 2)
        if content not in out:
            out.append(content)
    return out


def file_spaces(base, ops, status, weak):
    """The FileSpaces of one file from its starting bytes and its data ops
    (truncations that may be lost enumerated, then each possible length)."""
    ops = [op for op in ops if status[op.index] != "lost"]
    free_cuts = [op for op in ops if op.kind == "truncate" and status[op.index] == "free"]
    if len(free_cuts) > 6:
        raise RecordingError("more than 6 unflushed truncations of one file")
    spaces = []
    for mask in range(1 << len(free_cuts)):
        dropped = {op.index for b, op in enumerate(free_cuts) if not mask >> b & 1}
        kept = [op for op in ops if op.index not in dropped]
        forced = dict(status)
        for op in kept:
            if op.kind == "truncate":
                forced[op.index] = "forced"
        ends = [len(base)] + [op.offset + len(op.data) for op in kept if op.kind != "truncate"] + \
               [op.size for op in kept if op.kind == "truncate"]
        slots = (max(ends) + SECTOR - 1) // SECTOR
        contents = [slot_contents(base[s * SECTOR:(s + 1) * SECTOR], kept, forced, s, weak) for s in range(slots)]
        spaces.extend(spaces_by_length(contents))
    out, seen = [], set()
    for sp in spaces:
        if sp.key() not in seen:
            seen.add(sp.key())
            out.append(sp)
    return out


def spaces_by_length(contents):
    """One FileSpace for each length the slots allow: the last slot that
    holds anything ends the file; the slots before it are whole (zeros
    where they hold less)."""
    out = []
    can_be_empty = [b"" in c for c in contents]
    for last in range(len(contents) - 1, -2, -1):
        if last >= 0 and not all(can_be_empty[last + 1:]):
            break
        if last < 0:
            if all(can_be_empty):
                out.append(FileSpace(True, 0, b"", {}))
            break
        for tail_len in sorted({len(c) for c in contents[last] if c}, reverse=True):
            slots = [[c.ljust(SECTOR, b"\0") for c in cs] for cs in contents[:last]]
            slots.append([c for c in contents[last] if len(c) == tail_len])
            slots = [list(dict.fromkeys(s)) for s in slots]
            default = b"".join(s[0] for s in slots)
            free = {i: tuple(s) for i, s in enumerate(slots) if len(s) > 1}
            out.append(FileSpace(True, last * SECTOR + tail_len, default, free))
    return out


class Points:
    """The states of the image and its journal at each point of a
    recording under one model (see the top)."""

    def __init__(self, rec, image_name, journal_name):
        self.rec, self.checker = rec, Checker(rec)
        self.image_name, self.journal_name = image_name, journal_name
        self.image_inode = rec.initial["names"][image_name]
        self.data_ops = defaultdict(list)
        self.flushes = defaultdict(list)  # inode -> indices of its fsyncs (and every syncfs)
        syncs = []
        for op in rec.ops:
            if op.kind in ("append", "overwrite", "truncate"):
                self.data_ops[op.inode].append(op)
            elif op.kind == "fsync":
                self.flushes[op.inode].append(op.index)
            elif op.kind == "syncfs":
                syncs.append(op.index)
        for inode in self.data_ops:
            self.flushes[inode] = sorted(self.flushes[inode] + syncs)
        for op in self.data_ops[self.image_inode]:
            if op.kind != "overwrite":
                raise RecordingError("the image changed its size: %r" % op)
        journals = {journal_name}
        for op in rec.ops:
            if op.kind in DIR_OPS and any(n not in journals for n, _ in op.sets):
                raise RecordingError("the update changed a name beside the image and its journal, which the "
                                     "check of images does not follow: %r" % op)
        named = {self.image_inode} | {v for op in rec.ops if op.kind in DIR_OPS for _, v in op.sets}
        for inode in self.data_ops:
            if inode not in named:
                raise RecordingError("the update wrote a file beside the image and its journal: %r" %
                                     self.data_ops[inode][0])
        self.image_forced = (0, bytearray(self.base(self.image_inode)))  # grows as k does

    def status(self, inode, k, model, cut, kept):
        """forced / free / lost for each data op of a file up to k (the
        rules of crash_model.Checker.data_status)."""
        flushes = self.flushes[inode]
        renames = [op for op in kept if op.kind == "rename" and op.replaces not in (None, "DIR")
                   and any(v == inode for _, v in op.sets)]
        out = {}
        for op in self.data_ops[inode]:
            if op.index > k:
                break
            if any(op.index < f <= k for f in flushes):
                out[op.index] = "forced"
            elif model == "ext4" and op.kind == "append" and cut is not None and op.index >= cut:
                out[op.index] = "lost"
            elif model == "ext4" and op.kind == "append" and any(r.index > op.index for r in renames):
                out[op.index] = "forced"
            else:
                out[op.index] = "free"
        return out

    def base(self, inode):
        return bytes(self.rec.initial["contents"].get(inode, b""))

    def image(self, k, model):
        """The FileSpace of the image at k: the bytes of its flushed writes,
        and a slot free for every write since."""
        st = self.status(self.image_inode, k, model, None, [])
        ops = [op for op in self.data_ops[self.image_inode] if op.index <= k]
        forced = [op for op in ops if st[op.index] == "forced"]
        if any(st[op.index] == "forced" for op in ops[len(forced):]):
            raise RecordingError("a flushed write of the image after one that was not")
        count, content = self.image_forced
        if count > len(forced):  # an earlier point: start again
            count, content = 0, bytearray(self.base(self.image_inode))
        for op in forced[count:]:
            content[op.offset:op.offset + len(op.data)] = op.data
        self.image_forced = (len(forced), content)
        default = bytearray(content)
        by_slot = defaultdict(list)
        for op in ops[len(forced):]:
            by_slot[op.offset // SECTOR].append(op)
        free = {}
        for slot, local in by_slot.items():
            alts = slot_contents(bytes(content[slot * SECTOR:(slot + 1) * SECTOR]), local, st, slot, False)
            default[slot * SECTOR:slot * SECTOR + len(alts[0])] = alts[0]
            if len(alts) > 1:
                free[slot] = tuple(alts)
        return FileSpace(True, len(default), bytes(default), free)

    def journals(self, k, model):
        """Every FileSpace of the journal at k (absent ones included)."""
        out, seen = [], set()
        for kept, cut in self.checker.dir_choices(self.journal_name, k, model):
            node = self.checker.resolve(self.journal_name, kept)
            if node is None or node == "DIR":
                spaces = [FileSpace(False)]
            else:
                ops = [op for op in self.data_ops[node] if op.index <= k]
                spaces = file_spaces(self.base(node), ops, self.status(node, k, model, cut, kept),
                                     model == "weak")
            for sp in spaces:
                if sp.key() not in seen:
                    seen.add(sp.key())
                    out.append(sp)
        return out

    def applied(self, k):
        """The image and journal with every operation up to k on the disk
        (what a program still running sees)."""
        names = dict(self.rec.initial["names"])
        for op in self.rec.ops[:k + 1]:
            if op.kind in DIR_OPS:
                for n, v in op.sets:
                    if v is None:
                        names.pop(n, None)
                    else:
                        names[n] = v
        out = {}
        for name in (self.image_name, self.journal_name):
            node = names.get(name)
            if node is None:
                out[name] = FileSpace(False)
                continue
            content = bytearray(self.base(node))
            for op in self.data_ops[node]:
                if op.index > k:
                    break
                if op.kind == "truncate":
                    del content[op.size:]
                    content.extend(bytes(op.size - len(content)))
                else:
                    if len(content) < op.offset:
                        content.extend(bytes(op.offset - len(content)))
                    content[op.offset:op.offset + len(op.data)] = op.data
            out[name] = FileSpace(True, len(content), bytes(content))
        return out[self.image_name], out[self.journal_name]


# --- the opener's calls -------------------------------------------------------------

OPENER_CALLS = ("openat,open,creat,close,pread64,read,readv,preadv,preadv2,pwrite64,write,writev,pwritev,"
                "pwritev2,lseek,fstat,newfstatat,stat,lstat,statx,access,faccessat,faccessat2,unlink,"
                "unlinkat,rename,renameat,renameat2,ftruncate,truncate,fsync,fdatasync,exit_group")

IMAGE, JOURNAL = "image", "journal"


class Node:
    """A point of the opener's runs: the effects it had since the node
    before (writes, truncations, removals, creations of the image or the
    journal), then the call that reads something (key, children by what it
    returned) or the end (result)."""

    __slots__ = ("effects", "key", "children", "result")

    def __init__(self):
        self.effects, self.key, self.children, self.result = None, None, {}, None


def opener_events(trace_path, names):
    """The events of one opener run: ("obs", key, value) for every call
    whose result the state decides, ("eff", effect) for what it changed."""
    fds, events = {}, []

    def which(path):
        base = os.path.basename(path)
        return names.get(base)

    for pid, name, args, result in read_calls(trace_path):
        if name in ("openat", "open", "creat"):
            path_arg, flags = (args[1], args[2]) if name == "openat" else (args[0], args[1] if len(args) > 1 else "")
            f = which(unquote(path_arg).decode("latin-1"))
            if f is None:
                continue
            if name == "creat":
                flags = "O_CREAT|O_TRUNC"
            if f == JOURNAL and ("O_CREAT" not in flags or "O_EXCL" in flags):
                events.append(("obs", ("exists", JOURNAL), result is not None and result >= 0))
            if result is not None and result >= 0:
                fds[int(result)] = f
                if "O_CREAT" in flags:
                    events.append(("eff", ("create", f, "O_TRUNC" in flags)))
                elif "O_TRUNC" in flags:
                    events.append(("eff", ("truncate", f, 0)))
        elif name == "close":
            fds.pop(int(args[0]), None)
        elif name == "pread64":
            f = fds.get(int(args[0]))
            if f is not None:
                data = unquote(args[1]) if result and result > 0 else b""
                events.append(("obs", ("read", f, int(args[3]), int(args[2])), data))
        elif name == "pwrite64":
            f = fds.get(int(args[0]))
            if f is not None and result and result > 0:
                events.append(("eff", ("write", f, int(args[3]), unquote(args[1])[:result])))
        elif name in ("read", "readv", "preadv", "preadv2", "write", "writev", "pwritev", "pwritev2"):
            fd = args[0]
            if fd.lstrip("-").isdigit() and int(fd) in fds:
                raise RecordingError("the opener used %s on the %s, which the check does not follow" %
                                     (name, fds[int(fd)]))
        elif name == "ftruncate":
            f = fds.get(int(args[0]))
            if f is not None and result == 0:
                events.append(("eff", ("truncate", f, int(args[1]))))
        elif name == "lseek":
            f = fds.get(int(args[0]))
            if f is not None and "SEEK_END" in args[2]:
                events.append(("obs", ("size", f), result))
        elif name in ("fstat", "newfstatat", "stat", "lstat", "statx"):
            if name == "fstat" or (name in ("newfstatat", "statx") and "AT_EMPTY_PATH" in " ".join(args)):
                f = fds.get(int(args[0]))
                if f is not None:
                    events.append(("obs", ("size", f), stat_size(args)))
                continue
            path_arg = args[1] if name in ("newfstatat", "statx") else args[0]
            f = which(unquote(path_arg).decode("latin-1"))
            if f == JOURNAL:
                present = result == 0
                events.append(("obs", ("stat", JOURNAL), (present, stat_size(args) if present else None)))
        elif name in ("access", "faccessat", "faccessat2"):
            f = which(unquote(args[0 if name == "access" else 1]).decode("latin-1"))
            if f == JOURNAL:
                events.append(("obs", ("exists", JOURNAL), result == 0))
        elif name in ("unlink", "unlinkat"):
            f = which(unquote(args[0 if name == "unlink" else 1]).decode("latin-1"))
            if f is not None:
                events.append(("obs", ("exists", f), result == 0))
                if result == 0:
                    events.append(("eff", ("unlink", f)))
        elif name in ("rename", "renameat", "renameat2", "truncate"):
            paths = [a for a in args if a.startswith('"')]
            if any(which(unquote(p).decode("latin-1")) for p in paths):
                raise RecordingError("the opener used %s on the image or its journal, which the check "
                                     "does not follow" % name)
        elif name == "exit_group":
            events.append(("end", int(args[0])))
    return events


def stat_size(args):
    m = re.search(r"st(?:x)?_size=(\d+)", ",".join(args))
    return int(m.group(1)) if m else None


class FileView:
    """A FileSpace seen through the opener's effects so far on one path."""

    def __init__(self, space, choice, effects):
        self.space, self.choice = space, choice  # choice: slot -> the allowed contents (indices)
        self.present, self.length = space.present, space.length
        self.effects = []  # writes and truncations since the file was what space holds
        for e in effects:
            self.apply(e)

    def apply(self, e):
        if e[0] == "create":
            if not self.present or e[2]:
                self.present, self.length = True, 0
                self.effects.append(("truncate", 0))
        elif e[0] == "unlink":
            self.present = False
        elif e[0] == "truncate":
            self.length = e[2]
            self.effects.append(("truncate", e[2]))
        elif e[0] == "write":
            self.length = max(self.length, e[2] + len(e[3]))
            self.effects.append(("write", e[2], e[3]))

    def contribution(self, slot, alt, off, n):
        """The bytes of [off, off + n) that lie in one slot, when it holds
        its content `alt` (None: the default bytes), after the effects."""
        lo, hi = max(off, slot * SECTOR), min(off + n, (slot + 1) * SECTOR)
        if alt is None:
            data = bytearray(self.space.default[lo:hi])
        else:
            data = bytearray(self.space.free[slot][alt][lo - slot * SECTOR:hi - slot * SECTOR])
        data.extend(bytes(hi - lo - len(data)))
        for e in self.effects:
            if e[0] == "truncate":
                for p in range(max(lo, e[1]), hi):
                    data[p - lo] = 0
            else:
                a, b = max(lo, e[1]), min(hi, e[1] + len(e[2]))
                if a < b:
                    data[a - lo:b - lo] = e[2][a - e[1]:b - e[1]]
        return bytes(data)

    def reads(self, off, n):
        """Every value a read may return, each with the slot choices that give it."""
        end = max(off, min(off + n, self.length))
        if end == off:
            return [(b"", {})]
        # bytes past the space's own length come only from the effects
        first, last = off // SECTOR, (end - 1) // SECTOR
        groups = []
        for slot in range(first, last + 1):
            covered = slot * SECTOR < self.space.length
            if covered and slot in self.space.free:
                by_value = {}
                for alt in self.choice.get(slot, range(len(self.space.free[slot]))):
                    by_value.setdefault(self.contribution(slot, alt, off, end - off), []).append(alt)
                groups.append([(v, {slot: tuple(a)}) for v, a in by_value.items()])
            else:
                groups.append([(self.contribution(slot, None, off, end - off), {})])
        total = 1
        for g in groups:
            total *= len(g)
        if total > MAX_VALUES:
            raise RecordingError("one read of the opener may see %d contents: the exploration cannot bound it" %
                                 total)
        out = []
        for combo in product(*groups):
            value = b"".join(v for v, _ in combo)
            cons = {}
            for _, c in combo:
                cons.update(c)
            out.append((value, cons))
        return out


class Opener:
    """The tree of the opener's runs for one update, and the runs."""

    def __init__(self, opener, image_name, partition, jobs):
        self.opener, self.image_name, self.partition = opener, image_name, partition
        self.journal_name = image_name + ".journal"
        self.root = Node()
        self.runs = 0
        self.jobs = jobs
        self.scratch = tempfile.mkdtemp(prefix="zorva-opener-", dir=scratch_base())
        self.lock = threading.Lock()
        self.slots = list(range(jobs))

    def close(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    # -- the values that one call may return
    def values(self, key, files, choice, effects):
        """[(value, choice additions)] for a call over the state space."""
        kind, f = key[0], key[1]
        view = FileView(files[f], choice.get(f, {}), [e for e in effects if e[1] == f])
        if kind == "read":
            if not view.present:
                return [(b"", {})]
            return [(v, {f: c}) for v, c in view.reads(key[2], key[3])]
        if kind == "exists":
            return [(view.present, {})]
        if kind == "stat":
            return [((view.present, view.length if view.present else None), {})]
        if kind == "size":
            return [(view.length, {})]
        raise RecordingError("an opener call the check does not know: %r" % (key,))

    # -- exploring
    def explore(self, files):
        """The classes of states of one state space: (choice, effects,
        result) for each path of the tree that its states follow."""
        done, waiting = [], [(self.root, {}, [])]
        while waiting:
            needs, later = {}, []
            while waiting:
                node, choice, effects = waiting.pop()
                if node.effects is None:
                    needs.setdefault(id(node), (node, choice, effects))
                    later.append((node, choice, effects))
                    continue
                effects = effects + node.effects
                if node.key == "end":
                    done.append((choice, effects, node.result))
                    continue
                for value, extra in self.values(node.key, files, choice, effects):
                    child = node.children.get(value)
                    if child is None:
                        child = node.children[value] = Node()
                    waiting.append((child, merge(choice, extra), effects))
            if needs:
                self.run_all([(files, choice) for _, choice, _ in needs.values()])
                for node, _, _ in needs.values():
                    if node.effects is None:
                        raise RecordingError("the opener's run did not reach a state it was run for")
            waiting = later
        return done

    def run_all(self, states):
        self.runs += len(states)
        if self.runs > MAX_RUNS:
            raise RecordingError("more than %d runs of the opener: the exploration cannot bound it" % MAX_RUNS)
        with ThreadPoolExecutor(max_workers=self.jobs) as pool:
            results = list(pool.map(lambda s: self.run(*s), states))
        for files, choice, events, result in results:
            self.insert(files, choice, events, result)

    def concrete(self, files, choice):
        """The bytes of each file in the first state that a choice allows."""
        out = {}
        for f, space in files.items():
            pick = {slot: alts[0] for slot, alts in choice.get(f, {}).items()}
            out[f] = space.choose(pick)
        return out

    def run(self, files, choice):
        with self.lock:
            slot = self.slots.pop()
        try:
            work = os.path.join(self.scratch, "w%d" % slot)
            os.makedirs(work, exist_ok=True)
            for name in os.listdir(work):
                os.unlink(os.path.join(work, name))
            data = self.concrete(files, choice)
            with open(os.path.join(work, self.image_name), "wb") as fh:
                fh.write(data[IMAGE])
            if data[JOURNAL] is not None:
                with open(os.path.join(work, self.journal_name), "wb") as fh:
                    fh.write(data[JOURNAL])
            trace = os.path.join(work, "trace")
            r = subprocess.run(["strace", "-f", "-qq", "-xx", "-s", "16777216", "-e", "trace=" + OPENER_CALLS,
                                "-e", "signal=none", "-o", trace, self.opener, "open", self.image_name,
                                str(self.partition)], cwd=work, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               env=opener_env())
            events = opener_events(trace, {self.image_name: IMAGE, self.journal_name: JOURNAL})
            said = r.stdout.decode("utf-8", "replace").strip().replace(os.path.realpath(work) + "/", "")
            said = said.replace(work + "/", "")
            return files, choice, events, (r.returncode, said)
        finally:
            with self.lock:
                self.slots.append(slot)

    def insert(self, files, choice, events, result):
        """Puts one run into the tree, checking that every value it saw is
        what the state holds."""
        fixed = {f: {slot: (choice.get(f, {}).get(slot, (0,))[0],) for slot in space.free}
                 for f, space in files.items()}
        node, effects, pending = self.root, [], []
        for ev in events:
            if ev[0] == "eff":
                pending.append(ev[1])
                continue
            key = ev[1] if ev[0] == "obs" else "end"
            if node.effects is None:
                node.effects, node.key = pending, key
            elif node.effects != pending or node.key != key:
                raise RecordingError("the opener made other calls after the same answers (%r, then %r): "
                                     "it is not deterministic" % (node.key, key))
            effects = effects + pending
            pending = []
            if ev[0] == "end":
                if node.result is not None and node.result != result:
                    raise RecordingError("the opener ended otherwise after the same answers: %r, %r" %
                                         (node.result, result))
                node.result = result
                return
            (expected, _), = self.values(key, files, fixed, effects)
            if ev[2] != expected:
                raise RecordingError("the opener's call %r returned other bytes than the state holds" % (key,))
            node = node.children.setdefault(ev[2], Node())
        raise RecordingError("the opener's recording ended without its exit")


def merge(choice, extra):
    if not extra:
        return choice
    out = {f: dict(c) for f, c in choice.items()}
    for f, slots in extra.items():
        out.setdefault(f, {}).update(slots)
    return out


def opener_env():
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
    return env


def scratch_base():
    return "/dev/shm" if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK) else None


# --- the volume after the opener ---------------------------------------------------

def u16(b, at):
    return b[at] | b[at + 1] << 8


def u32(b, at):
    return u16(b, at) | u16(b, at + 2) << 16


def reachable(image, offset):
    """The 512-byte slots of the image that fsck.fat, mtools or a reader may
    look at: {slot: None} for metadata and directories, {slot: (path, lo,
    hi)} for file data visible in [lo, hi) of the slot. None when the boot
    sector makes no sense (then everything counts)."""
    b = image[offset:offset + 512]
    if len(b) < 512:
        return None
    bps, spc, reserved, nfats = u16(b, 11), b[13], u16(b, 14), b[16]
    root_entries = u16(b, 17)
    total = u16(b, 19) or u32(b, 32)
    fat_size = u16(b, 22) or u32(b, 36)
    if bps not in (256, 512, 1024, 2048, 4096) or spc == 0 or nfats == 0 or fat_size == 0:
        return None
    root_sectors = (root_entries * 32 + bps - 1) // bps
    first_data = reserved + nfats * fat_size + root_sectors
    if total <= first_data:
        return None
    clusters = (total - first_data) // spc
    kind = 12 if clusters < 4085 else 16 if clusters < 65525 else 32
    fat_at = offset + reserved * bps
    cluster_bytes = bps * spc
    out = {}

    def mark(start, end, what):
        for s in range(start // SECTOR, (end + SECTOR - 1) // SECTOR):
            if s in out and out[s] != what:
                out[s] = None  # in two places at once: counts as metadata
            elif s not in out:
                out[s] = what

    def entry(n):
        if kind == 12:
            v = u16(image, fat_at + n * 3 // 2)
            return v >> 4 if n & 1 else v & 0xFFF
        if kind == 16:
            return u16(image, fat_at + n * 2)
        return u32(image, fat_at + n * 4) & 0x0FFFFFFF

    def chain(first):
        out_chain, n = [], first
        while 2 <= n < clusters + 2 and len(out_chain) <= clusters and n not in out_chain:
            out_chain.append(n)
            n = entry(n)
        return out_chain

    def cluster_at(n):
        return offset + (first_data + (n - 2) * spc) * bps

    mark(offset, offset + first_data * bps, None)

    def walk(dir_bytes_list, path, depth):
        if depth > 32:
            return
        for data in dir_bytes_list:
            for at in range(0, len(data) - 31, 32):
                e = data[at:at + 32]
                if e[0] in (0x00, 0xE5) or e[11] & 0x0F == 0x0F or e[11] & 0x08:
                    continue
                name = e[0:8].rstrip(b" ") + (b"." + e[8:11].rstrip(b" ") if e[8:11].strip(b" ") else b"")
                if name in (b".", b".."):
                    continue
                first = u16(e, 26) | (u16(e, 20) << 16 if kind == 32 else 0)
                sub = path + "/" + name.decode("latin-1")
                c = chain(first)
                if e[11] & 0x10:
                    dirs = []
                    for n in c:
                        mark(cluster_at(n), cluster_at(n) + cluster_bytes, None)
                        dirs.append(image[cluster_at(n):cluster_at(n) + cluster_bytes])
                    walk(dirs, sub, depth + 1)
                    continue
                size = u32(e, 28)
                for i, n in enumerate(c):
                    if i * cluster_bytes >= size:
                        break
                    start = cluster_at(n)
                    end = start + min(cluster_bytes, size - i * cluster_bytes)
                    for slot in range(start // SECTOR, (end + SECTOR - 1) // SECTOR):
                        lo, hi = max(start, slot * SECTOR), min(end, (slot + 1) * SECTOR)
                        what = (sub, lo - slot * SECTOR, hi - slot * SECTOR)
                        if slot in out and out[slot] != what:
                            out[slot] = None
                        elif slot not in out:
                            out[slot] = what

    if kind == 32:
        roots = []
        for n in chain(u32(b, 44)):
            mark(cluster_at(n), cluster_at(n) + cluster_bytes, None)
            roots.append(image[cluster_at(n):cluster_at(n) + cluster_bytes])
        walk(roots, "", 0)
    else:
        root_at = offset + (reserved + nfats * fat_size) * bps
        walk([image[root_at:root_at + root_sectors * bps]], "", 0)
    return out


class Referees:
    """What fsck.fat, mtools and our reader see in an image, cached by its bytes."""

    def __init__(self, opener, offset, size, partition):
        self.opener, self.offset, self.size, self.partition = opener, offset, size, partition
        self.cache = {}
        self.scratch = tempfile.mkdtemp(prefix="zorva-referees-", dir=scratch_base())
        self.lock = threading.Lock()
        self.count = 0
        self.serial = 0

    def close(self):
        shutil.rmtree(self.scratch, ignore_errors=True)

    def views(self, images, jobs):
        """The views of several images (in parallel), in order."""
        todo = {}
        for image in images:
            key = digest(image)
            if key not in self.cache:
                todo[key] = image
        if todo:
            with ThreadPoolExecutor(max_workers=jobs) as pool:
                for key, view in zip(todo, pool.map(self.see, todo.values())):
                    self.cache[key] = view
        return [self.cache[digest(image)] for image in images]

    def see(self, image):
        with self.lock:
            self.serial += 1
            self.count += 1
            work = os.path.join(self.scratch, "v%d" % self.serial)
        os.mkdir(work)
        try:
            return self.look(image, work)
        finally:
            shutil.rmtree(work, ignore_errors=True)

    def look(self, image, work):
        path, part = os.path.join(work, "image"), os.path.join(work, "partition")
        with open(path, "wb") as fh:
            fh.write(image)
        with open(part, "wb") as fh:
            fh.write(image[self.offset:self.offset + self.size])
        problems = []
        r = subprocess.run(["fsck.fat", "-n", part], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        said = [line for line in r.stdout.decode("latin-1").splitlines()
                if not line.startswith("fsck.fat ") and not (" files, " in line and " clusters" in line)]
        if said or r.returncode != 0:
            problems.append("fsck.fat: " + (" / ".join(l.strip() for l in said if l.strip()) or
                                            "status %d" % r.returncode))
        env = dict(os.environ, MTOOLS_SKIP_CHECK="1")
        at = "%s@@%d" % (path, self.offset)
        r = subprocess.run(["mdir", "-/", "-a", "-b", "-i", at, "::"], stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, env=env)
        names = [l for l in r.stdout.decode("latin-1").splitlines() if l.startswith("::/")]
        files, dirs = {}, set()
        out = os.path.join(work, "out")
        os.mkdir(out)
        if any(not n.endswith("/") for n in names) or any(n.endswith("/") for n in names):
            r2 = subprocess.run(["mcopy", "-s", "-n", "-i", at, "::*", out], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, env=env)
            if r2.returncode != 0:
                problems.append("mcopy: " + r2.stdout.decode("latin-1").strip().replace("\n", " / "))
        for n in names:
            rel = n[3:]
            if rel.endswith("/"):
                dirs.add(rel.rstrip("/").upper())
                continue
            host = os.path.join(out, rel)
            try:
                with open(host, "rb") as fh:
                    files[rel.upper()] = fh.read()
            except OSError:
                problems.append("mtools cannot read " + rel)
        r = subprocess.run([self.opener, "list", path, str(self.partition)], stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, env=opener_env())
        ours_files, ours_dirs = {}, set()
        for line in r.stdout.decode("latin-1").splitlines():
            fields = line.split("\t")
            if line.startswith("error") or line.startswith("not ready") or len(fields) < 2:
                problems.append("our reader: " + line)
                continue
            rel = fields[0].lstrip("\\").replace("\\", "/").upper()
            if fields[1] == "dir":
                ours_dirs.add(rel)
            else:
                ours_files[rel] = (int(fields[1]), fields[2])
        theirs = {n: (len(b), "%016x" % fnv64(b)) for n, b in files.items()}
        if ours_files != theirs or ours_dirs != dirs:
            differ = sorted(n for n in set(ours_files) | set(theirs) if ours_files.get(n) != theirs.get(n))
            problems.append("our reader and mtools disagree about " + (", ".join(differ) or "the directories"))
        return {"files": files, "dirs": dirs, "problems": problems}


def fnv64(data):
    h = 0xcbf29ce484222325
    for c in data:
        h = ((h ^ c) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


def same_view(a, b):
    return a["files"] == b["files"] and a["dirs"] == b["dirs"] and a["problems"] == b["problems"]


def final_images(space, choice, effects):
    """The image after the opener for one class of states: its bytes with
    each free slot at its first allowed content and the opener's writes
    made, and the slots that remain free (their contents after those
    writes, the first the one the bytes hold)."""
    view = FileView(space, choice, [e for e in effects if e[1] == IMAGE])
    image = bytearray(space.choose({slot: alts[0] for slot, alts in choice.items()}))
    for e in view.effects:
        if e[0] == "write":
            image[e[1]:e[1] + len(e[2])] = e[2]
        else:
            raise RecordingError("the opener cut the image")
    free = {}
    for slot, alts in space.free.items():
        allowed = choice.get(slot, range(len(alts)))
        contents = list(dict.fromkeys(view.contribution(slot, a, slot * SECTOR, len(alts[0])) for a in allowed))
        if len(contents) > 1:
            free[slot] = contents
    return bytes(image), free


class Judge:
    """The views that the states of one class of the opener may show, as
    few referee runs as the reachable sectors allow (see the top)."""

    def __init__(self, referees, offset, jobs):
        self.referees, self.offset, self.jobs = referees, offset, jobs

    def outcomes(self, image, free, depth=0):
        """[(view, {slot: content index}) ...]: a view for each way the free
        slots that the referees see may end (the others never matter), or
        a ("MIXED", path, slots) marker when two free slots of one file do."""
        (base,) = self.referees.views([image], self.jobs)
        reach = reachable(image, self.offset)
        cands = [s for s in free if reach is None or s in reach]
        if not cands:
            return [(base, {})]
        flips = [(s, i) for s in cands for i in range(1, len(free[s]))]
        views = self.referees.views([with_slot(image, s, free[s][i]) for s, i in flips], self.jobs)
        seen = sorted({s for (s, _), v in zip(flips, views) if not same_view(v, base)})
        if not seen:
            return [(base, {})]
        by_file = defaultdict(list)
        for s in seen:
            what = reach.get(s) if reach else None
            if what:
                by_file[what[0]].append(s)
        for path, slots in by_file.items():
            if len(slots) > 1:
                return [(("MIXED", path, slots[:2]), {})]
        combos = 1
        for s in seen:
            combos *= len(free[s])
        if combos > MAX_SEEN:
            raise RecordingError("%d free sectors that the referees see may each end more than one way" %
                                 len(seen))
        rest = {s: c for s, c in free.items() if s not in seen}
        out = []
        for pick in product(*(range(len(free[s])) for s in seen)):
            img = image
            for s, i in zip(seen, pick):
                img = with_slot(img, s, free[s][i])
            if depth > 8:
                raise RecordingError("the free sectors that the referees see keep changing what they see")
            for view, more in self.outcomes(img, rest, depth + 1):
                out.append((view, dict(zip(seen, pick), **more)))
        return out


def with_slot(image, slot, content):
    return image[:slot * SECTOR] + content + image[slot * SECTOR + len(content):]


# --- the check of one update ---------------------------------------------------------

class ImageCheck:
    """Every state of one recorded update on an image, judged: `marks` are
    the points where a program said it was done (each makes the files as
    they are then the new ones), `backups` maps a backup to the file it
    keeps (whenever that file is new, its backup must be new too)."""

    def __init__(self, rec, image_name, volume, tools, marks, backups, jobs, models=("ext4", "weak")):
        self.rec, self.image_name = rec, image_name
        self.offset, self.size, self.partition = volume
        self.marks, self.backups, self.jobs, self.models = marks, backups, jobs, models
        self.points = Points(rec, image_name, image_name + ".journal")
        self.opener = Opener(tools["crash_opener"], image_name, self.partition, jobs)
        self.referees = Referees(tools["crash_opener"], self.offset, self.size, self.partition)
        self.judge = Judge(self.referees, self.offset, jobs)
        self.classes, self.outcome_cache = {}, {}
        self.states = 0

    def close(self):
        self.opener.close()
        self.referees.close()

    def settled(self, image, journal):
        """The view of the volume that the opener leaves of one state
        without choices."""
        ((choice, effects, result),) = self.opener.explore({IMAGE: image, JOURNAL: journal})
        if result[0] != 0:
            raise RecordingError("the opener refuses what the update left: " + result[1])
        final, _ = final_images(image, choice.get(IMAGE, {}), effects)
        (view,) = self.referees.views([final], self.jobs)
        if view["problems"]:
            raise RecordingError("what the update left is not clean: " + "; ".join(view["problems"]))
        return view

    def versions(self):
        """The files at the start and at each mark."""
        start = FileSpace(True, len(self.points.base(self.points.image_inode)),
                          self.points.base(self.points.image_inode))
        out = [self.settled(start, FileSpace(False))]
        for m in self.marks:
            out.append(self.settled(*self.points.applied(m)))
        return [v["files"] for v in out]

    def run(self):
        """The broken states as (kind, description), and the files at the end."""
        versions = self.versions()
        broken = []
        for model in self.models:
            for k, op in enumerate(self.rec.ops):
                era = sum(m <= k for m in self.marks)
                for what in self.at(k, model):
                    problem = self.problem(what, versions, era)
                    if problem:
                        broken.append((problem[0], "%s model, after %r: %s (%s)" % (model, op, problem[1],
                                                                                  what["state"])))
        return broken, versions[-1]

    def at(self, k, model):
        """What the next opener and the referees make of every state at k."""
        image = self.points.image(k, model)
        out = []
        for journal in self.points.journals(k, model):
            out.extend(self.at_space(image, journal))
        return out

    def at_space(self, image, journal):
        """The outcomes of the states of one image and one journal space."""
        out = []
        key = (image.key(), journal.key())
        if key not in self.classes:
            self.classes[key] = self.opener.explore({IMAGE: image, JOURNAL: journal})
        for choice, effects, result in self.classes[key]:
            state = describe_state(image, journal, choice)
            left = FileView(journal, choice.get(JOURNAL, {}), [e for e in effects if e[1] == JOURNAL]).present
            if result[0] != 0:
                self.states += 1
                out.append({"ready": False, "said": result[1], "state": state})
                continue
            final, free = final_images(image, choice.get(IMAGE, {}), effects)
            okey = (digest(final), tuple(sorted((s, tuple(digest(c) for c in cs)) for s, cs in free.items())))
            if okey not in self.outcome_cache:
                self.outcome_cache[okey] = self.judge.outcomes(final, free)
            for view, picked in self.outcome_cache[okey]:
                self.states += 1
                extra = "; image sectors %s as before" % sorted(picked) if any(picked.values()) else ""
                out.append({"ready": True, "left": left, "view": view, "state": state + extra})
        return out

    # The kinds of broken states: the drive not ready ("ready"), a volume
    # that fsck.fat or the readers find damaged ("clean"), a file that holds
    # neither its old nor its new bytes ("whole"), a file older than what a
    # program said was done ("durable").
    def problem(self, what, versions, era):
        """(kind, why) for a broken outcome, or None."""
        if not what["ready"]:
            return "ready", "the drive is not ready: " + what["said"]
        if what["left"]:
            return "ready", "the journal stays beside the image after the opener"
        view = what["view"]
        if isinstance(view, tuple):
            return "whole", "two free sectors of %s may each end two ways (%s): it may hold a mix" % (
                view[1], view[2])
        if view["problems"]:
            return "clean", "; ".join(view["problems"])
        files, allowed = view["files"], versions[era:era + 2]
        for name in sorted(set(files) | set().union(*(set(v) for v in allowed))):
            held = files.get(name)
            if all(held != v.get(name) for v in allowed):
                if any(held == v.get(name) for v in versions[:era]):
                    return "durable", "%s holds what it held before a program said it was done" % name
                return "whole", "%s holds %s" % (name, describe_bytes(held, versions, name))
        new = allowed[-1]
        for backup, menu in self.backups.items():
            if len(allowed) == 2 and files.get(menu) == new.get(menu) != allowed[0].get(menu) and \
                    files.get(backup) != new.get(backup):
                return "whole", "%s is new but %s holds %s" % (menu, backup,
                                                               describe_bytes(files.get(backup), versions, backup))
        return None

    def figures(self):
        return {"states": self.states, "opener runs": self.opener.runs, "referee runs": self.referees.count}


def describe_state(image, journal, choice):
    """The choices that make a class of states, in words (a sector "as
    before" holds older bytes than the last write gave it, or none)."""
    def older(f):
        return sorted(s for s, alts in choice.get(f, {}).items() if 0 not in alts)

    if not journal.present:
        words = "no journal"
    else:
        words = "a journal of %d bytes" % journal.length
        if older(JOURNAL):
            words += " whose sectors %s are as before" % older(JOURNAL)
    if older(IMAGE):
        words += ", image sectors %s as before" % older(IMAGE)
    return words


def describe_bytes(content, versions, name):
    """What a file holds that it should not, in words."""
    if content is None:
        return "nothing (the file is gone)"
    if not content.strip(b"\0"):
        return "%d zero bytes" % len(content)
    for v in reversed(versions):
        for other, data in sorted(v.items()):
            if other != name and data[:SECTOR] == content[:SECTOR]:
                return "%d bytes beginning with those of %s" % (len(content), other)
    known = [v[name] for v in versions if v.get(name) is not None]
    words = "%d bytes, neither old nor new" % len(content)
    if known and len(known[-1]) == len(content):
        differ = sorted({i // SECTOR for i in range(len(content)) if content[i] != known[-1][i]})
        words += " (its sectors %s differ from the new ones%s)" % (
            differ[:8], ", the first all zeros" if not content[:SECTOR].strip(b"\0") else "")
    return words


# --- the exploration against every state -------------------------------------------

class Exhaustive:
    """The proof that the exploration loses nothing: at every point where
    the choices of the image and the journal make at most `limit` states,
    each state is built on its own, run through the opener (without
    strace) and judged, and what the states show must be exactly what the
    exploration found there (the same outcomes, none missing, none more)."""

    def __init__(self, check, limit):
        self.check, self.limit = check, limit
        self.compared = self.skipped = self.runs = 0
        self.done = {}

    def run(self):
        """Descriptions of every point where the two differ."""
        differ = []
        c = self.check
        for model in c.models:
            for k, op in enumerate(c.rec.ops):
                image = c.points.image(k, model)
                for journal in c.points.journals(k, model):
                    count = 1
                    for alts in list(image.free.values()) + list(journal.free.values()):
                        count *= len(alts)
                    if count > self.limit:
                        self.skipped += 1
                        continue
                    expected = {outcome_key(w) for w in c.at_space(image, journal)}
                    if any(k2[0] == "mixed" for k2 in expected):
                        self.skipped += 1
                        continue
                    found = self.every_state(image, journal)
                    self.compared += count
                    if found != expected:
                        differ.append("%s model, after %r: every state shows %d outcomes, the exploration %d"
                                      " (%d missing, %d more)" % (model, op, len(found), len(expected),
                                                                   len(found - expected), len(expected - found)))
        return differ

    def every_state(self, image, journal):
        slots = [(IMAGE, s, len(a)) for s, a in sorted(image.free.items())] + \
                [(JOURNAL, s, len(a)) for s, a in sorted(journal.free.items())]
        states = []
        for pick in product(*(range(n) for _, _, n in slots)):
            choice = {IMAGE: {}, JOURNAL: {}}
            for (f, s, _), i in zip(slots, pick):
                choice[f][s] = i
            states.append((image.choose(choice[IMAGE]), journal.choose(choice[JOURNAL])))
        todo = [s for s in states if (digest(s[0]), s[1] and digest(s[1])) not in self.done]
        with ThreadPoolExecutor(max_workers=self.check.jobs) as pool:
            for state, result in zip(todo, pool.map(self.open_state, todo)):
                self.done[(digest(state[0]), state[1] and digest(state[1]))] = result
        results = [self.done[(digest(s[0]), s[1] and digest(s[1]))] for s in states]
        images = [r[3] for r in results if r[0] == 0]
        views = iter(self.check.referees.views(images, self.check.jobs))
        out = set()
        for status, said, left, _ in results:
            if status != 0:
                out.add(("not ready", said))
            else:
                out.add(outcome_key({"ready": True, "left": left, "view": next(views)}))
        return out

    def open_state(self, state):
        image, journal = state
        work = tempfile.mkdtemp(prefix="zorva-every-", dir=scratch_base())
        try:
            name = self.check.image_name
            with open(os.path.join(work, name), "wb") as fh:
                fh.write(image)
            if journal is not None:
                with open(os.path.join(work, name + ".journal"), "wb") as fh:
                    fh.write(journal)
            r = subprocess.run([self.check.opener.opener, "open", name, str(self.check.partition)], cwd=work,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=opener_env())
            said = r.stdout.decode("utf-8", "replace").strip().replace(os.path.realpath(work) + "/", "")
            said = said.replace(work + "/", "")
            with open(os.path.join(work, name), "rb") as fh:
                after = fh.read()
            left = os.path.exists(os.path.join(work, name + ".journal"))
            self.runs += 1
            return r.returncode, said, left, after
        finally:
            shutil.rmtree(work, ignore_errors=True)


def outcome_key(what):
    if not what["ready"]:
        return ("not ready", what["said"])
    view = what["view"]
    if isinstance(view, tuple):
        return ("mixed",)
    files = tuple(sorted((n, digest(b)) for n, b in view["files"].items()))
    return ("ready", what["left"], files, tuple(sorted(view["dirs"])), tuple(view["problems"]))

#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/:
the example files, and the cases of the test tables in each target's input
layout (see the comment at the top of each target). Run it from anywhere
after a change to the examples or the tables; the files are kept in the
repository, and tools/fuzz starts every run from them.
"""
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")


def sj(text):
    return text.encode("cp932")


def crlf(*lines):
    return b"".join(line + b"\r\n" for line in lines)


# --- menu files (the layout of menufile/menu_layout.h) -----------------------

HEADER = 113
PIECES = 1241  # file offset of piece 1 in version 9


def menu_v9(title=b"", menu_dir=b"A:\\", commands=(), colour=b"\x05\xff"):
    """A version 9 file as the saver writes it: each command of 16 bytes or
    more in odd-numbered pieces of 31 bytes, the file ending one byte after
    the unused piece that follows the last piece in use."""
    image = bytearray(10682)
    image[0] = 9
    image[1:1 + len(title)] = title
    image[32:32 + len(menu_dir)] = menu_dir
    counter = 0
    for i, command in enumerate(commands):
        slot = 879 + 16 * i
        if len(command) < 16:
            image[slot:slot + len(command)] = command
            continue
        image[1219 + i] = 1
        text = command + b"\0"
        for k in range((len(command) - 1) // 31 + 1):
            number = counter + 1
            start = PIECES + 32 * (number - 1)
            chunk = text[31 * k:31 * k + 31]
            image[start:start + len(chunk)] = chunk
            image[slot + k] = number
            counter += 2
    image[1239:1241] = colour
    return bytes(image[:1242 + 32 * counter])


def menu_seeds():
    seeds = {}
    for name in ("MAIN.MNU", "MAIN2.MNU", "MAIN3.MNU"):
        with open(os.path.join(EXAMPLES, name), "rb") as f:
            seeds["example-" + name.lower()] = f.read()
    full = menu_v9(sj("満杯のメニュー"), b"A:\\TOOLS",
                   [bytes([ord("a") + i]) * 496 for i in range(8)])  # all 128 pieces
    seeds["full-piece-table"] = full
    seeds["whole-image"] = full + bytes(10682 - len(full))
    seeds["short-texts"] = menu_v9(b"T", b"A:\\", [b"DIR /W", b"x" * 40, b"y" * 31])
    seeds["skeleton"] = bytes([9]) + bytes(31) + b"A:\\" + bytes(1242 - 35 - 3) + b"\x05\x00\x00"
    body = full[HEADER:]
    seeds["version-8"] = b"\x08" + full[1:32] + b"A:\\TOOLS" + bytes(70) + body[:10568]
    seeds["unnumbered"] = full[1:32] + b"A:\\TOOLS" + bytes(56) + body[:10568]
    seeds["empty"] = b""
    seeds["torn-at-a-page"] = full[:4096]
    seeds["cut-in-the-header"] = full[:20]
    seeds["old-colour-attribute"] = menu_v9(b"C", b"A:\\", [b"z" * 20], colour=b"\xa1\x00")
    return seeds


# --- the other targets --------------------------------------------------------

def config_seeds():
    with open(os.path.join(EXAMPLES, "ZORVA.CNF"), "rb") as f:
        example = f.read()
    return {
        "example-zorva.cnf": example,
        "settings-out-of-range": crlf(b"title    =6", b"alart_lim=1000001", b"retract_t=32768",
                                      b"retract_t=-1", b"TITLE    =3", b"data     =2 ;comment"),
        "keys-with-quotes": crlf(b'f1,"ab""c","say ""hi"""', b'f2,"x;y","z"', b'"LBL","two fields"',
                                 b'f4,"open quote', b"a,b,c,d,e"),
        "long-line": crlf(b"title    =5" + b" " * 200 + b";" + b"c" * 200),
    }


def menucom_seeds():
    with open(os.path.join(EXAMPLES, "MENUCOM.TXT"), "rb") as f:
        example = f.read()
    items = [sj("項目%d" % i) + b"\x01cd \\apps & prog%d /x" % i for i in range(45)]
    return {
        "example-menucom.txt": example,
        "forty-five-items": crlf(b"%%MENU%%", b"; a comment", sj("タイトル"), *items),
        "long-title-and-headers": crlf(b"%%MENU%%", sj("カ" * 40), b"  " + sj("ヘッダ" * 8) + b"\x01\x01cmd!",
                                       b"only a header", b"", sj("表") + b"\x01" + b"c" * 600),
        "no-record": crlf(b"%%MENU", b"title"),
        "title-only": crlf(b"%%MENU%%", b";", b"title"),
    }


def batch_seeds():
    # The first byte: bit 0 set, no RAM disk. Then the old batch file.
    return {
        "path-equals": b"\x00" + crlf(b"PATH=A:\\DOS"),
        "path-without-equals": b"\x00" + crlf(b"path a:\\dos"),
        "longer-line-before": b"\x00" + crlf(b"SET TEMPORARY=C:\\TMP", b"PATH A:\\"),
        "two-path-lines": b"\x01" + crlf(b"PATH A:\\DOS", b"ECHO ON", b"Path=%PATH%;B:\\"),
        "last-line-open": b"\x01ECHO OFF\r\nPATH A:\\DOS",
        "pathfind": b"\x01" + crlf(b"PATHFIND X"),
        "long-lines": b"\x01" + crlf(b"REM " + b"x" * 300, b"PATH A:\\" + b"x" * 300),
    }


def path_seeds():
    paths = [b"A:\\MAIN.MNU", b"main.mnu", b"A:\\LONGNA~1\\x.txt", b"A:\\Long Name Dir\\X.TXT", b"B:File.txt",
             b"..\\..\\..\\MAIN.MNU", b"A:\\SUB\\DEEPER\\..\\.\\FILE.TXT", b"C:\\anything", b"A:\\*.MNU",
             b"A:\\SUB\\*.*", b"A:\\" + sj("表"), b"A:\\" + sj("表") + b"\\x", b"A:\\SNOW_~1", b"A:\\.hidden",
             b"A:\\ro.txt", b"A:/sub/File.txt", b"Z:\\", b"A:" + b"\\x" * 150]
    return {"path-%02d" % i: p for i, p in enumerate(paths)}


def fields_seeds():
    # Separator, list size, field buffer count, line limit, then the text.
    return {
        "doubled-separators": b"&\x10\x03\x40a&&b&c",
        "three-separators": b"&\x04\x02\x10&&&",
        "quoted-fields": b",\x08\x03\x80plain,\"quoted \"\"one\"\"\",\"two\"",
        "comment-and-empty": b",\x08\x02\x80,b;comment\r\nnext,line\r\n",
        "kanji-trail-byte": b"\\\x08\x03\x20" + sj("表示") + b"\\" + sj("予定"),
        "long-line": b",\x08\x05\xff" + b"x" * 600 + b"\r\n",
    }


def key_seeds():
    def chunk(data, after=0x00):
        return bytes([len(data) | after]) + data
    return {
        "function-keys": chunk(b"\x1bOP\x1b[21~\x1b[1;2P"),
        "lone-escape": chunk(b"\x1b", 0xC0) + chunk(b"x"),
        "split-sequence": chunk(b"\x1b[", 0x80) + chunk(b"6~"),
        "utf8-text": chunk("日本語ｶﾅ".encode("utf-8")),
        "cursor-report": chunk(b"\x1b[12;40R"),
        "unknown-sequence": chunk(b"\x1b[99;99;99~\x1b[1;5Z"),
    }


def command_seeds():
    # The limit byte (times two), then the command and lines split at \n.
    return {
        "three-parts": b"\xf8cd \\apps & prog /x & cd \\",
        "literal-ampersands": b"\x10A&&B & &&x",
        "leading-ampersand-lines": b"\x40A\n&B\n&&C",
        "empty-lines": b"\x80\n\nfirst\n\nsecond\n",
        "long-command": b"\xff" + b"p" * 200 + b" & " + b"q" * 300,
    }


# --- disk images (the input is the whole image file) --------------------------

def le16(v):
    return bytes([v & 0xFF, (v >> 8) & 0xFF])


def le32(v):
    return le16(v & 0xFFFF) + le16(v >> 16)


def entry(name11, attributes, cluster, size):
    return name11 + bytes([attributes]) + bytes(10) + le16((44 << 9) | (6 << 5) | 11) + le16(cluster) + le32(size)


def long_name_entry(text, short11):
    """The one long-name entry of a name of up to 13 characters."""
    total = 0
    for b in short11:
        total = (((total & 1) << 7) + (total >> 1) + b) & 0xFF
    units = [ord(c) for c in text] + [0] + [0xFFFF] * 13
    chars = b"".join(le16(u) for u in units[:13])
    return b"\x41" + chars[:10] + b"\x0f\x00" + bytes([total]) + chars[10:22] + b"\x00\x00" + chars[22:26]


def fat12_volume(sectors, sector=256, chain_loop=False, directory_loop=False):
    """A FAT12 volume: A.TXT over clusters 2-3, SUB (4) with B.TXT (5) and
    LOOP (a directory entry that is SUB itself), "Long Name.txt" (6)."""
    v = bytearray(sectors * sector)
    bpb = b"\xeb\x3c\x90ZORVAFZ " + le16(sector) + b"\x01" + le16(1) + b"\x02" + le16(16) + le16(sectors)
    bpb += b"\xf8" + le16(1) + le16(8) + le16(2) + le32(0) + le32(0) + b"\x00\x00\x29" + le32(0x12345678)
    v[0:len(bpb)] = bpb
    v[43:62] = b"FUZZ       FAT12   "
    fat = bytearray(b"\xf8\xff\xff\x03\xf0\xff\xff\xff\xff\xff\x0f")
    if chain_loop:
        fat[4:6] = b"\x02\xf0"  # 3 -> 2
    if directory_loop:
        fat[6] = 0x04  # 4 -> 4
    for copy in (1, 2):
        v[copy * sector:copy * sector + len(fat)] = fat
    root = 3 * sector
    entries = entry(b"A       TXT", 0x20, 2, 400) + entry(b"SUB        ", 0x10, 4, 0)
    entries += long_name_entry("Long Name.txt", b"LONGNA~1TXT") + entry(b"LONGNA~1TXT", 0x20, 6, 5)
    v[root:root + len(entries)] = entries

    def cluster(c):
        return (5 + c - 2) * sector

    v[cluster(2):cluster(2) + 400] = b"a" * 400
    sub = entry(b".          ", 0x10, 4, 0) + entry(b"..         ", 0x10, 0, 0) + entry(b"B       TXT", 0x20, 5, 3)
    sub += entry(b"LOOP       ", 0x10, 4, 0)
    v[cluster(4):cluster(4) + len(sub)] = sub
    v[cluster(5):cluster(5) + 3] = b"bbb"
    v[cluster(6):cluster(6) + 5] = b"long!"
    return bytes(v)


def pc98_table(start_cylinder, end_cylinder, heads, sectors):
    e = b"\xa0\xa1\x00\x00" + bytes([0, 0]) + le16(start_cylinder) + bytes([0, 0]) + le16(start_cylinder)
    e += bytes([sectors - 1, heads - 1]) + le16(end_cylinder) + b"MS-DOS          "
    return e + bytes(512 - len(e))


# The floppy containers hold fat12_volume's sectors: its BPB's grid is 8
# sectors of 256 bytes a track and two heads, so 16 sectors are cylinder 0.

def floppy_sectors(volume, sector=256, per_track=8):
    """(cylinder, head, id, bytes) of each sector of a volume in LBA order."""
    out = []
    for lba in range(len(volume) // sector):
        track, r = divmod(lba, per_track)
        out.append((track // 2, track % 2, r + 1, volume[lba * sector:(lba + 1) * sector]))
    return out


def d88_disk(volume, name=b"FUZZ", protect=0):
    header = bytearray(0x2B0)
    header[0:len(name)] = name
    header[0x1A] = protect
    header[0x1B] = 0x20
    body = bytearray()
    tracks = {}
    for c, h, r, data in floppy_sectors(volume):
        tracks.setdefault(c * 2 + h, []).append((c, h, r, data))
    for index, sectors in sorted(tracks.items()):
        header[0x20 + 4 * index:0x24 + 4 * index] = le32(0x2B0 + len(body))
        for c, h, r, data in reversed(sectors):  # ids in any order
            body += bytes([c, h, r, 1]) + le16(len(sectors)) + bytes(8) + le16(len(data)) + data
    header[0x1C:0x20] = le32(0x2B0 + len(body))
    return bytes(header) + bytes(body)


def nfd_seed(volume, revision):
    sectors = floppy_sectors(volume)
    if revision == 0:
        head = bytearray(0x10A10)
        head[0:14] = b"T98FDDIMAGE.R0"
        head[0x110:0x114] = le32(0x10A10)
        head[0x115] = 2
        for t in range(163):
            for i in range(26):
                head[0x120 + (t * 26 + i) * 16] = 0xFF
        count = {}
        for c, h, r, data in sectors:
            t = c * 2 + h
            i = count.get(t, 0)
            count[t] = i + 1
            at = 0x120 + (t * 26 + i) * 16
            head[at:at + 4] = bytes([c, h, r, 1])
        return bytes(head) + b"".join(d for _, _, _, d in sectors)
    blocks = bytearray()
    offsets = [0] * 164
    tracks = {}
    for c, h, r, data in sectors:
        tracks.setdefault(c * 2 + h, []).append((c, h, r))
    for t, ids in sorted(tracks.items()):
        offsets[t] = 0x3C0 + len(blocks)
        blocks += le16(len(ids)) + bytes(14)
        for c, h, r in ids:
            blocks += bytes([c, h, r, 1]) + bytes(12)
    head = bytearray(0x3C0)
    head[0:14] = b"T98FDDIMAGE.R1"
    head[0x110:0x114] = le32(0x3C0 + len(blocks))
    head[0x115] = 2
    for t, at in enumerate(offsets):
        head[0x120 + 4 * t:0x124 + 4 * t] = le32(at)
    return bytes(head) + bytes(blocks) + b"".join(d for _, _, _, d in sectors)


def fdd_seed(volume):
    head = bytearray(0xC3FC)
    head[0:8] = b"VFD1.00\0"
    for e in range(160 * 26):
        head[0xDC + e * 12] = 0xFF
    data = bytearray()
    count = {}
    for c, h, r, sector in floppy_sectors(volume):
        t = c * 2 + h
        i = count.get(t, 0)
        count[t] = i + 1
        at = 0xDC + (t * 26 + i) * 12
        one_byte = sector.count(sector[0:1]) == len(sector)
        head[at:at + 4] = bytes([c, h, r, 1])
        head[at + 4] = sector[0] if one_byte else 0xFF
        head[at + 8:at + 12] = le32(0xFFFFFFFF if one_byte else 0xC3FC + len(data))
        if not one_byte:
            data += sector
    return bytes(head) + bytes(data)


def dim_seed():
    # DIM's media fix the shape: 2HC, 15 sectors of 512 bytes; one track of a 15-sector volume.
    v = bytearray(fat12_volume(16, 512)[:15 * 512])
    v[24:26] = le16(15)
    v[19:21] = le16(15)
    head = bytearray(256)
    head[0] = 2
    head[1] = 1
    head[0xAB:0xAB + 13] = b"DIFC HEADER  "
    return bytes(head) + bytes(v)


def image_seeds():
    volume = fat12_volume(16)
    # NHD: 1 head, 2 sectors of 256 bytes a track; the table fills cylinder
    # 1, a full volume of 10 sectors takes cylinders 2-6.
    nhd = bytearray(512)
    nhd[0:14] = b"T98HDDIMAGE.R0"
    nhd[0x110:0x11E] = le32(512) + le32(7) + le16(1) + le16(2) + le16(256)
    nhd_disk = bytes(512) + pc98_table(2, 6, 1, 2) + fat12_volume(10)
    raw_pc98 = b"\xeb\x1fxxIPL1" + bytes(504) + pc98_table(2, 15, 1, 2) + fat12_volume(28)
    mbr = bytearray(512)
    mbr[446 + 4] = 0x01
    mbr[446 + 8:446 + 16] = le32(1) + le32(7)
    mbr[510:512] = b"\x55\xaa"
    hdi = bytearray(4096)
    hdi[8:32] = le32(4096) + le32(4096) + le32(256) + le32(2) + le32(1) + le32(8)
    fdi = bytearray(4096)
    fdi[4:32] = le32(0x90) + le32(4096) + le32(4096) + le32(256) + le32(2) + le32(1) + le32(8)
    # HDD: one head, two sectors of 256 bytes a track, as the NHD seed; the
    # file ends inside the volume (what lies past it reads as zeros).
    hdd = bytearray(0xDC)
    hdd[0:8] = b"VHD1.00\0"
    hdd[0x8E:0x98] = le16(256) + bytes([2, 1]) + le16(7) + le32(14)
    thd_disk = bytes(512) + pc98_table(1, 1, 8, 33) + bytes(256 * 8 * 33 - 1024) + fat12_volume(16)
    return {
        "hdd-pc98": bytes(hdd) + nhd_disk[:2048],
        "thd-pc98": le32(2) + bytes(252) + thd_disk,
        "d88": d88_disk(volume),
        "d88-two-disks": d88_disk(volume, b"ONE") + d88_disk(fat12_volume(16, chain_loop=True), b"TWO", 0x10),
        "nfd-r0": nfd_seed(volume, 0),
        "nfd-r1": nfd_seed(volume, 1),
        "fdd": fdd_seed(volume),
        "dim": dim_seed(),
        "bare-volume": volume,
        "bare-volume-512": fat12_volume(16, 512),
        "nhd-pc98": bytes(nhd) + nhd_disk,
        "raw-pc98": raw_pc98,
        "mbr": bytes(mbr) + fat12_volume(14),
        "hdi-pc98": bytes(hdi) + bytes(512) + pc98_table(2, 15, 1, 2) + fat12_volume(12),
        "fdi": bytes(fdi) + volume,
        "chain-loop": fat12_volume(16, chain_loop=True),
        "directory-loop": fat12_volume(16, directory_loop=True),
    }


def menu_text_seeds():
    # The first byte: even, a menu file follows; odd, a text form.
    seeds = {"menu-" + name: b"\x00" + data for name, data in menu_seeds().items()}
    texts = {
        "text-example": (
            "# ZORVA menu; zorvt build writes it back into a menu file.\n"
            "name = \"MAIN.MNU\"\nlayout = 9\ntitle = \"メインメニュー\"\ndirectory = 'A:\\'\n"
            "next_menu = \"MAIN2\"\ncolour = 5  # cyan\n\n"
            "[item.1]\nheader = \"ワープロ\"\ndirectory = 'A:\\APPS\\WORD'\n"
            "command = [\n  'CD \\APPS\\WORD',\n  'WORD /S=A:\\DOC',\n  'CD \\',\n]\n\n"
            "[item.11]\nheader = \"ゲームメニューへ\"\ndirectory = \"\"\ncommand = \"ZORVA MAIN3\"\n"),
        "text-odd-bytes": (
            "layout = 8\n"
            "title = [0x8540, 0x8790, 0x82, \"\\u0001\\u001B\\t\\\"\\\\'\\u007F\", 0x80, 0xF040, \"ｱ\"]\n"
            "spare_name = \"SPARE-NAME-13\"\n\n"
            "[item.2]\nheader = [\"漢\", 0x82, \" 字\"]\ncommand = [\"A&B\", [\"C\", 0x8540], \"&D\"]\n\n"
            "[kept]\n20 = \"6F 6C 64\"\n118 = \"4F 4C 44\"\n"),
        "text-strings-of-every-kind": (
            "\"title\" = '''メニュー'''\ndirectory = \"\"\"A:\\\\\\\n  表\"\"\"\n"
            "[item.\"3\"]\nheader = 'ヘッダ'\ncommand = \"ECHO A&&B& C\"\n"),
        "text-faults": "titel = 1\n[item.21]\ntitle = \"\\u0000\"\n",
    }
    seeds.update({name: b"\x01" + text.encode("utf-8") for name, text in texts.items()})
    return seeds


TARGETS = {
    "fuzz_menu_loader": menu_seeds,
    "fuzz_config_reader": config_seeds,
    "fuzz_menucom_reader": menucom_seeds,
    "fuzz_batch_rewrite": batch_seeds,
    "fuzz_dos_path": path_seeds,
    "fuzz_fields": fields_seeds,
    "fuzz_key_parser": key_seeds,
    "fuzz_command_parts": command_seeds,
    "fuzz_image_volume": image_seeds,
    "fuzz_menu_text": menu_text_seeds,
}


def main():
    for target, seeds in TARGETS.items():
        out = os.path.join(HERE, target)
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
        for name, data in seeds().items():
            with open(os.path.join(out, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()

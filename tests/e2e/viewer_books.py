"""What the end-to-end tests of the viewer share: the programs under test, the book they
publish and the ways they damage it record by record, the texts the viewer ends with, the
error log's entries, and the scan for controls that a book could smuggle to the terminal."""

import os
import re
import struct
import subprocess

BINARY = os.environ.get("LUMENO_BINARY", "")
PUBLISH = os.environ.get("LUMENO_PUBLISH", "")
TERM = os.environ.get("LUMENO_E2E_TERM", "tmux-256color")

# The book's records: their lengths, and the fields the tests change.
DIRECTORY_RECORD = 138
PAGE_RECORD = 1242
LINES_OFFSET = 98
LINE_WIDTH = 60
PAGE_BASE = 0
PAGE_COUNT = 8

# The texts the viewer ends with.
PRESS_ANY_KEY = "Press any key to return to system"
STATUS_LINE = "[ F-1 = Help ]"


def write_chapter(path, title, pages, name):
    with open(path, "w", encoding="utf-8") as f:
        f.write("Title: %s\n" % title)
        for p in range(1, pages + 1):
            if p > 1:
                f.write("\f\n")
            f.write("%s p%d\n\n" % (name, p))
            f.write("Some text of page %d.\n" % p)


def publish(directory, pages=(3, 20, 2), viewer=None):
    """A book "E2E Book" with chapters 01.. of the given page counts, on `viewer` (by
    default the viewer under test)."""
    files = []
    for n, count in enumerate(pages, start=1):
        path = os.path.join(directory, "chapter%d.txt" % n)
        write_chapter(path, "Chapter %d" % n, count, "c%d" % n)
        files.append(path)
    book = os.path.join(directory, "pagoruna.EXE")
    subprocess.run([PUBLISH, "--viewer", viewer or BINARY, "--title", "E2E Book", "--copyright",
                    "(c) E2E", "--id", "E2E0", "-o", book] + files, check=True,
                   capture_output=True)
    for path in files:
        os.remove(path)
    return book


def _seek_chapter_field(f, position, offset):
    """To a field of the chapter record at 1-based list position `position`: the trailer,
    the last record, tells where the directory starts."""
    f.seek(-DIRECTORY_RECORD, os.SEEK_END)
    directory_base = struct.unpack("<i", f.read(4))[0]
    f.seek((directory_base + position - 1) * DIRECTORY_RECORD + offset)


def patch_chapter(book, position, offset, value):
    """Sets a 32-bit field of the chapter record at 1-based list position `position`."""
    with open(book, "r+b") as f:
        _seek_chapter_field(f, position, offset)
        f.write(struct.pack("<i", value))


def chapter_field(book, position, offset):
    """A 32-bit field of the chapter record at 1-based list position `position`."""
    with open(book, "rb") as f:
        _seek_chapter_field(f, position, offset)
        return struct.unpack("<i", f.read(4))[0]


def page_offset(book, position, page):
    """Byte offset of page `page` (from 1) of the chapter at list position `position`."""
    return (chapter_field(book, position, PAGE_BASE) + page - 1) * PAGE_RECORD


def patch_page_lines(book, position, page, lines):
    """Overwrites the first lines of a page with raw bytes, each space-filled to 60."""
    start = page_offset(book, position, page) + LINES_OFFSET
    with open(book, "r+b") as f:
        for i, line in enumerate(lines):
            assert len(line) <= LINE_WIDTH
            f.seek(start + i * LINE_WIDTH)
            f.write(line.ljust(LINE_WIDTH, b" "))


def log_entries(path):
    """The error log as a list of nine-line entries; AssertionError if it is not that."""
    with open(path, "rb") as f:
        text = f.read()
    assert text.endswith(b"\r\n") or not text, "the log does not end with CR LF"
    lines = text.split(b"\r\n")[:-1]
    assert len(lines) % 9 == 0, "%d lines in the log, no whole entries" % len(lines)
    entries = [lines[i:i + 9] for i in range(0, len(lines), 9)]
    for entry in entries:
        assert entry[0].startswith(b"Error -> ") and entry[2].startswith(b"ErLine -> "), entry
    return entries


# Escape sequences the terminal layer may send: colours and attributes, cursor movement,
# erasing and inserting, scroll regions, the modes it sets, resets, saves and restores
# (alternate screen, cursor, keypad, mouse, Meta), the character set designations, and the
# title save and restore of xterm's alternate screen, and its own questions at the start (the
# cursor's place, the device attributes, the version, XTGETTCAP for colors and RGB, the
# palette's entry 255), word for word. Anything else came from elsewhere.
_ALLOWED = re.compile(
    rb"\x1b\[6n|\x1b\[c|\x1b\[>0q|\x1bP\+q636F6C6F7273\x1b\\|\x1bP\+q524742\x1b\\"
    rb"|\x1b\]4;255;\?\x1b\\"
    rb"|\x1b\[[0-9;]*[mHfABCDEFGdXJKLMP@STrb]"
    rb"|\x1b\[\?[0-9;]+[hlsr]"
    rb"|\x1b\[[0-9;]+[hl]"
    rb"|\x1b\[2[23](;[0-9]+)*t"
    rb"|\x1b[()][B0]|\x1b[>=78MDE]")
_ESCAPE = re.compile(rb"\x1b(\[[ -?]*[ -/]*[@-~]?|\][^\x07\x1b]*|.)?", re.S)


def foreign_controls(raw):
    """What in `raw` a terminal would take as a control of the book's making: escape
    sequences outside the allowed set, C0 controls other than CR, LF, BS and Tab,
    C1 controls, and bytes that are not UTF-8. Returns a list of findings."""
    found = []
    pos = 0
    while True:
        esc = raw.find(b"\x1b", pos)
        plain = raw[pos:] if esc < 0 else raw[pos:esc]
        for byte in set(plain):
            if byte < 0x20 and byte not in b"\r\n\b\t" or byte == 0x7F:
                found.append("control byte 0x%02x" % byte)
        try:
            text = plain.decode("utf-8")
        except UnicodeDecodeError as error:
            found.append("not UTF-8: %s" % error)
            text = ""
        found += ["C1 control U+%04X" % ord(c) for c in set(text) if 0x80 <= ord(c) < 0xA0]
        if esc < 0:
            return found
        match = _ALLOWED.match(raw, esc)
        if match:
            pos = match.end()
            continue
        other = _ESCAPE.match(raw, esc)
        found.append("escape sequence %r" % other.group(0))
        pos = other.end() if other.end() > esc else esc + 1

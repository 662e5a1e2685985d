"""Helpers for the viewer's safety and fault tests, and the test of the control scan.

PtyProgram runs a program on a pseudo-terminal of its own (80x25) and keeps every
byte it writes, so that a test can read the raw output as a terminal receives it,
which tmux would interpret and hide. Books are published as test_viewer does and
patched here record by record.
"""

import os
import pty
import re
import select
import signal
import struct
import subprocess
import threading
import time
import fcntl
import termios
import unittest

from test_viewer import BINARY, PUBLISH, patch_chapter, publish  # noqa: F401 (re-exported)

DIRECTORY_RECORD = 138
PAGE_RECORD = 1242
LINES_OFFSET = 98
LINE_WIDTH = 60
PAGE_BASE = 0
PAGE_COUNT = 8

# The texts the viewer ends with.
PRESS_ANY_KEY = "Press any key to return to system"
STATUS_LINE = "[ F-1 = Help ]"


def chapter_field(book, position, offset):
    """A 32-bit field of the chapter record at 1-based list position `position`."""
    with open(book, "rb") as f:
        f.seek(-DIRECTORY_RECORD, os.SEEK_END)
        directory_base = struct.unpack("<i", f.read(4))[0]
        f.seek((directory_base + position - 1) * DIRECTORY_RECORD + offset)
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


class PtyProgram:
    """One program on a pseudo-terminal; all it writes is kept in `output`."""

    def __init__(self, argv, cwd, term="xterm-256color", env=None, rows=25, cols=80):
        self.argv = list(argv)
        self.cwd = cwd
        self.env = {"PATH": "/usr/bin:/bin", "TERM": term, "LC_ALL": "C.UTF-8"}
        self.env.update(env or {})
        self.rows, self.cols = rows, cols
        self.output = b""
        self._lock = threading.Lock()
        self.process = None
        self._master = None
        self._reader = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def start(self):
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", self.rows, self.cols, 0, 0))
        self.process = subprocess.Popen(self.argv, stdin=slave, stdout=slave, stderr=slave,
                                        cwd=self.cwd, env=self.env, start_new_session=True)
        os.close(slave)
        self._master = master
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        while True:
            try:
                ready, _, _ = select.select([self._master], [], [], 0.1)
                if not ready:
                    if self.process.poll() is not None and not self._pending():
                        return
                    continue
                data = os.read(self._master, 65536)
            except OSError:  # the program has closed its side
                return
            if not data:
                return
            with self._lock:
                self.output += data

    def _pending(self):
        try:
            return select.select([self._master], [], [], 0)[0] != []
        except (OSError, ValueError):
            return False

    def text(self):
        with self._lock:
            return self.output.decode("utf-8", errors="replace")

    def write(self, data):
        os.write(self._master, data)

    def wait_for(self, needle, timeout=10.0):
        deadline = time.monotonic() + timeout
        while needle not in self.text():
            if time.monotonic() > deadline:
                raise TimeoutError("%r not seen; output ends: %r" % (needle, self.text()[-400:]))
            time.sleep(0.02)

    def wait_exit(self, timeout=10.0):
        status = self.process.wait(timeout)
        if self._reader:
            self._reader.join(2)
        return status

    def close(self):
        if self.process and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait(5)
        if self._reader:
            self._reader.join(2)
        if self._master is not None:
            os.close(self._master)
            self._master = None


# Escape sequences the terminal layer may send: colours and attributes, cursor movement,
# erasing and inserting, scroll regions, the modes it sets, resets, saves and restores
# (alternate screen, cursor, keypad, mouse, Meta), the character set designations, and the
# title save and restore of xterm's alternate screen. Anything else came from elsewhere.
_ALLOWED = re.compile(
    rb"\x1b\[[0-9;]*[mHfABCDEFGdXJKLMP@STrb]"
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


class ForeignControlsTest(unittest.TestCase):
    """The scan passes what curses sends and flags what a book could smuggle through."""

    def test_cases(self):
        cases = [
            (b"\x1b[?1049h\x1b[22;0;0t\x1b[1;24r\x1b[H\x1b[2J\x1b[38;5;15m\x1b[48;5;6m", []),
            (b"\x1b(B\x1b[m\x1b[4l\x1b[?25l\x1b[12;40H\x1b[5X\x1b[7G\x1b>\r\n\x08\t", []),
            ("\u263a\u2190]0;t\u2022 \u2500\u2502".encode(), []),
            (b"\x1b]0;title\x07", ["escape sequence b'\\x1b]0;title'", "control byte 0x07"]),
            (b"\x07", ["control byte 0x07"]),
            (b"\x1bc", ["escape sequence b'\\x1bc'"]),
            (b"\x1b[21t", ["escape sequence b'\\x1b[21t'"]),
            (b"\x1bP+q\x1b\\", ["escape sequence b'\\x1bP'", "escape sequence b'\\x1b\\\\'"]),
            ("\u009b31m".encode(), ["C1 control U+009B"]),
            (b"\x9b", ["not UTF-8: 'utf-8' codec can't decode byte 0x9b in position 0: "
                       "invalid start byte"]),
            (b"\x0e", ["control byte 0x0e"]),
        ]
        for raw, findings in cases:
            with self.subTest(raw=raw):
                self.assertEqual(foreign_controls(raw), findings)


if __name__ == "__main__":
    unittest.main()

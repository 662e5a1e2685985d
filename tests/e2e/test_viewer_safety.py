"""The real viewer keeps the reader's terminal safe, end to end.

Every end restores the terminal modes, signals included; a page of control bytes
shows as code page 437 glyphs and sends nothing of its own to the terminal;
terminals it cannot use get a clear message; and a run writes no file but the
error log. LUMENO_BINARY and LUMENO_PUBLISH name the programs.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import unittest

from pty_program import PtyProgram
from tmux_harness import RESTORED_MODES, TmuxSession
from viewer_books import (BINARY, PAGE_BASE, PAGE_COUNT, PRESS_ANY_KEY, PUBLISH, STATUS_LINE,
                          TERM, foreign_controls, patch_chapter, patch_page_lines, publish)

# Code page 437 glyphs of bytes 0-31 (0 shows as a blank) and 127.
LOW_GLYPHS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def glyphs(data):
    return "".join(LOW_GLYPHS[b] if b < 32 else "⌂" if b == 127 else bytes([b]).decode("cp437")
                   for b in data)


# A page of everything that is not plain text: the C0 controls, DEL and the upper half,
# then sequences that would retitle, clear or recolour a terminal, ring its bell, ask it
# to answer, or reset it, were they sent as they are.
CONTROL_PAGE = [
    bytes(range(0x00, 0x20)),
    bytes([0x7F]) + bytes(range(0x80, 0xA0)),
    bytes(range(0xA0, 0xDC)),
    bytes(range(0xDC, 0x100)),
    b"\x1b]0;pwned\x07\x1b[2J\x1b[31m\x9b31m\x1bc\x1b[6n\x1bP+q\x1b\\\x0e\x0f\x07",
]
PAGE_TOP, PAGE_LEFT = 4, 17


@unittest.skipUnless(BINARY and PUBLISH, "LUMENO_BINARY and LUMENO_PUBLISH are not set")
class ViewerSafetyTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lumeno-safety-e2e-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        self.book = publish(self.dir)

    def tmux(self, **kw):
        kw.setdefault("term", TERM)
        session = TmuxSession(["./pagoruna.EXE"], cwd=self.dir, observe_end=True, **kw)
        session.start()
        self.addCleanup(session.close)
        return session

    def assert_restored(self, tmux):
        self.assertEqual(tmux.modes(), RESTORED_MODES)
        before, after = tmux.tty_modes_before_and_after()
        self.assertTrue(before)
        self.assertEqual(after, before, "stty modes")

    def files(self):
        return sorted(os.listdir(self.dir))

    def test_every_signal_restores_the_terminal(self):
        # Reading, with a box or the menu open, and at the prompt of the fatal-fault
        # handling, which reads keys one by one on the plain screen.
        moments = [
            ("reading", (), STATUS_LINE, signal.SIGHUP),
            ("reading", (), STATUS_LINE, signal.SIGINT),
            ("reading", (), STATUS_LINE, signal.SIGQUIT),
            ("reading", (), STATUS_LINE, signal.SIGSEGV),
            ("reading", (), STATUS_LINE, signal.SIGABRT),
            ("the exit box", ("Escape",), "Exit Program", signal.SIGTERM),
            ("the menu", ("M-m",), "Quit / Exit", signal.SIGINT),
            ("the fatal-fault prompt", ("Tab", "Down", "Enter"), PRESS_ANY_KEY, signal.SIGTERM),
        ]
        patch_chapter(self.book, 2, PAGE_BASE, -5)  # chapter 2 faults outside any trap
        for moment, keys, shown, sig in moments:
            with self.subTest(moment=moment, signal=sig.name):
                tmux = self.tmux()
                tmux.wait_for_text(STATUS_LINE)
                tmux.send_keys(*keys)
                tmux.wait_for_text(shown)
                tmux.kill(sig)
                self.assertEqual(tmux.wait_exit(), 128 + sig)
                self.assert_restored(tmux)
                tmux.close()
        self.assertEqual(self.files(), ["pagoruna.EXE"])

    def test_control_bytes_show_as_glyphs_in_every_locale(self):
        patch_page_lines(self.book, 1, 1, CONTROL_PAGE)
        for locale in ({"locale": "C.UTF-8"}, {"locale": None, "env": {"LANG": "C"}}):
            with self.subTest(**locale):
                tmux = self.tmux(**locale)
                tmux.wait_for_text(STATUS_LINE)
                rows = tmux.wait_settled()
                for i, line in enumerate(CONTROL_PAGE):
                    shown = rows[PAGE_TOP + i][PAGE_LEFT:PAGE_LEFT + 60].rstrip()
                    self.assertEqual(shown, glyphs(line.ljust(60)).rstrip(), "line %d" % (i + 1))
                # The frame around the page and the lines beside it are whole.
                self.assertIn("E2E Book - Chapter 1", rows[2])
                self.assertIn(STATUS_LINE, rows[23])
                self.assertEqual(tmux.display("#{pane_width}x#{pane_height}"), "80x25")
                self.assertEqual(tmux.display("#{window_bell_flag}"), "0")
                self.assertNotIn("pwned", tmux.display("#{pane_title}"))
                x, y = map(int, tmux.display("#{cursor_x} #{cursor_y}").split())
                self.assertTrue(0 <= x < 80 and 0 <= y < 25, (x, y))
                tmux.close()

    def test_a_page_of_control_bytes_sends_no_control_of_its_own(self):
        patch_page_lines(self.book, 1, 1, CONTROL_PAGE)
        with PtyProgram(["./pagoruna.EXE"], self.dir) as viewer:
            viewer.wait_for(STATUS_LINE)
            viewer.write(b"\x1b[B")  # the next page, and back: the page drawn again
            viewer.write(b"\x1b[A")
            viewer.write(b"\x1b")
            viewer.wait_for("Exit Program")
            viewer.write(b"\r")
            self.assertEqual(viewer.wait_exit(), 0)
            self.assertEqual(foreign_controls(viewer.output), [])
            self.assertIn(glyphs(CONTROL_PAGE[4]), viewer.text())

    def test_terminals_it_cannot_use_get_a_clear_message(self):
        cases = [
            # The program's name as started comes first.
            ({"term": "dumb"},
             "pagoruna.EXE: the terminal type TERM=dumb cannot show a full screen"),
            ({"term": "no-such-terminal"},
             "pagoruna.EXE: unknown terminal type TERM=no-such-terminal"),
            ({"term": None}, "pagoruna.EXE: TERM is not set"),
        ]
        for kwargs, message in cases:
            with self.subTest(**kwargs):
                tmux = self.tmux(**kwargs)
                self.assertEqual(tmux.wait_exit(), 1)
                lines = [r for r in tmux.text() if r]
                self.assertEqual(len(lines), 1, lines)
                self.assertTrue(lines[0].startswith(message), lines[0])
                self.assert_restored(tmux)
                tmux.close()
        self.assertEqual(self.files(), ["pagoruna.EXE"])

    def test_input_or_output_not_a_terminal(self):
        result = subprocess.run(["./pagoruna.EXE"], cwd=self.dir, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=10)
        self.assertEqual((result.returncode, result.stdout, result.stderr),
                         (1, b"", b"pagoruna.EXE: standard input is not a terminal\n"))

        tmux = TmuxSession(["sh", "-c", './pagoruna.EXE > out'], cwd=self.dir, term=TERM,
                           observe_end=True)
        tmux.start()
        self.addCleanup(tmux.close)
        self.assertEqual(tmux.wait_exit(), 1)
        self.assertEqual([r for r in tmux.text() if r],
                         ["pagoruna.EXE: standard output is not a terminal"])
        self.assert_restored(tmux)
        self.assertEqual(os.path.getsize(os.path.join(self.dir, "out")), 0)
        self.assertEqual(self.files(), ["out", "pagoruna.EXE"])

    @unittest.skipUnless(shutil.which("strace"), "strace is not installed")
    def test_a_run_writes_no_file_but_the_error_log(self):
        with open(self.book, "rb") as f:
            book_bytes = f.read()
        runs = [
            ("an exit through the box", b"\x1b[B\x1b[A\x1b", b"\r", []),
            # Chapter 2 without pages: opening it ends in the report and the log.
            ("a fault caught on opening a chapter", b"\x1b[D", b"\r", ["LUMENO.ERR"]),
        ]
        for name, keys, answer, added in runs:
            with self.subTest(name):
                if added:
                    patch_chapter(self.book, 2, PAGE_COUNT, 0)
                trace = os.path.join(tempfile.mkdtemp(prefix="lumeno-trace-"), "trace")
                self.addCleanup(shutil.rmtree, os.path.dirname(trace), True)
                command = ["strace", "-f", "-qq", "-o", trace, "-e",
                           "trace=%file,%desc", "./pagoruna.EXE"]
                with PtyProgram(command, self.dir) as viewer:
                    viewer.wait_for(STATUS_LINE)
                    viewer.write(keys)
                    if not added:
                        viewer.wait_for("Exit Program")
                    viewer.write(answer)
                    self.assertEqual(viewer.wait_exit(), 0)
                self.assertEqual(self.files(), sorted(["pagoruna.EXE"] + added))
                with open(trace) as f:
                    self.assertEqual(written_paths(f.read()), set(added))
                if not added:
                    with open(self.book, "rb") as f:
                        self.assertEqual(f.read(), book_bytes)


_CHANGING = re.compile(r"^\d+ +(unlink|unlinkat|rename|renameat2?|mkdir|mkdirat|rmdir|link|"
                       r"linkat|symlink|symlinkat|truncate|ftruncate|chmod|fchmod|fchmodat|"
                       r"chown|fchown|fchownat|lchown|utimensat|mknod|mknodat)\((.*)$", re.M)
_OPEN = re.compile(r'^\d+ +(?:open|openat|creat)\((?:[A-Z_]+, )?"([^"]*)", ([A-Z_|]+)', re.M)


def written_paths(trace):
    """The files a traced run opened for writing or changed, terminals apart."""
    paths = set()
    for path, flags in _OPEN.findall(trace):
        if re.search(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC|O_APPEND", flags) and \
                not path.startswith("/dev/"):
            paths.add(path)
    paths.update("%s(%s" % change for change in _CHANGING.findall(trace))
    return paths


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

"""The viewer on a pseudo-terminal of the test's own, which answers the start's questions
late, or never, as a terminal at the end of a slow link would; and under terminal types
whose keys send control bytes, have no mouse, or set the eighth bit for Meta.

The raw bytes are read as the terminal gets them: the first whole screen is the status
line and, after it, the form's bottom-right corner."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from pty_program import PtyProgram
from viewer_books import BINARY, PUBLISH, STATUS_LINE

BOTTOM_RIGHT = "\u2518".encode()
DEVICE_ATTRIBUTES = b"\x1b[c"
# A stock xterm's answers: the palette's entry 255, its name, its device attributes.
XTERM_ANSWERS = (b"\x1b]4;255;rgb:eeee/eeee/eeee\x1b\\\x1bP>|XTerm(379)\x1b\\"
                 b"\x1b[?64;1;2;6;22c")
MOUSE_ON = b"\x1b[?1000h"
F1, F7 = b"\x1bOP", b"\x1b[18~"
HELP = "Tab = Chap or Page Toggle"
SECOND_PAGE = "zzzzzzzz"  # no letter in common with the first page's
ESC, ENTER = b"\x1b", b"\r"


def first_screen(out):
    at = out.find(STATUS_LINE.encode())
    return at >= 0 and out.find(BOTTOM_RIGHT, at) >= 0


def has_entry(term):
    return subprocess.run(["infocmp", term], capture_output=True).returncode == 0


def publish_book(directory):
    """Two chapters of two pages, every feature on."""
    paths = []
    for c in (1, 2):
        path = os.path.join(directory, "chapter%d.txt" % c)
        with open(path, "w", encoding="utf-8") as f:
            f.write("Title: Chapter %d\n" % c)
            f.write("c%d p1\n\nxxxxxxxx\n\f\nc%d p2\n\n%s\n" % (c, c, SECOND_PAGE))
        paths.append(path)
    subprocess.run([PUBLISH, "--viewer", BINARY, "--title", "E2E Book", "--id", "E2E0",
                    "--enable", "all", "-o", os.path.join(directory, "pagoruna.EXE")] + paths,
                   check=True, capture_output=True)
    for path in paths:
        os.remove(path)


class ViewerOnPty(unittest.TestCase):
    """The viewer of a small book on a terminal of its own."""

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lumeno-answers-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        publish_book(self.dir)

    def viewer(self, term, **env):
        session = PtyProgram(["./pagoruna.EXE"], self.dir, term=term,
                             env=dict({"HOME": self.dir, "XDG_STATE_HOME": self.dir}, **env))
        session.start()
        self.addCleanup(session.close)
        return session

    def quit(self, session):
        session.answer(ESC, quiet=0.05, timeout=10)
        session.write(ENTER)
        self.assertEqual(session.wait_exit(), 0)


@unittest.skipUnless(BINARY and PUBLISH, "LUMENO_BINARY and LUMENO_PUBLISH are not set")
class AnswersTest(ViewerOnPty):
    def test_the_first_screen_comes_before_the_answers_and_keys_meanwhile_count(self):
        session = self.viewer("xterm")
        session.wait_for(first_screen)
        out = session.output
        self.assertIn(DEVICE_ATTRIBUTES, out)
        self.assertNotIn(b";5;", out)  # the terminal's own colours until it says more
        session.write(F1)  # typed before the answers come
        time.sleep(0.05)
        before = len(session.output)
        session.write(XTERM_ANSWERS)
        # The palette of a 256-colour xterm once it has said so, and the help that F1 asked
        # for.
        session.wait_for(lambda o: b";5;" in o[before:])
        session.wait_for(HELP)
        session.answer(ESC, quiet=0.05, timeout=10)
        # An answer come twice, or a report of the cursor, is no key (F3 would save the
        # screen).
        session.write(b"\x1b[?64;1c\x1b[3;1R")
        session.settle(0.2, 10)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "LUMENO01.TXT")))
        self.quit(session)

    def test_a_terminal_that_never_answers_waits_for_nothing(self):
        session = self.viewer("xterm")
        session.wait_for(first_screen)
        session.write(F1)
        session.wait_for(HELP)
        session.answer(ESC, quiet=0.05, timeout=10)
        self.quit(session)

    def test_a_locale_that_is_not_utf8_draws_its_own_characters_until_the_terminal_answers(self):
        session = self.viewer("xterm-256color", LC_ALL="C")
        session.wait_for(lambda o: STATUS_LINE.encode() in o)
        probe = session.output.find(b"\x1b[6n\xc3\xa9\x1b[6n")
        self.assertGreaterEqual(probe, 0)
        self.assertNotIn(BOTTOM_RIGHT, session.output)  # box lines from the line-drawing set
        before = len(session.output)
        session.write(b"\x1b[3;1R\x1b[3;2R")  # é took one column: the terminal is UTF-8
        session.wait_for(lambda o: BOTTOM_RIGHT in o[before:])
        self.quit(session)


@unittest.skipUnless(BINARY and PUBLISH, "LUMENO_BINARY and LUMENO_PUBLISH are not set")
class TerminalTypesTest(ViewerOnPty):
    def started(self, term):
        if not has_entry(term):
            self.skipTest("no terminfo entry for " + term)
        session = self.viewer(term)
        session.wait_for(STATUS_LINE)
        session.settle(0.05, 10)
        return session

    def test_keys_of_control_bytes_and_no_mouse_where_there_is_none(self):
        # adm3a's Down turns the page; F1 of a wy50 or a tvi925 opens the help.
        for term, key, shows in (("adm3a", b"\n", SECOND_PAGE), ("wy50", b"\x01@\r", HELP),
                                 ("tvi925", b"\x01@\r", HELP)):
            with self.subTest(term=term):
                session = self.started(term)
                self.assertNotIn(MOUSE_ON, session.output)
                session.write(key)
                session.wait_for(shows)
                session.close()
        for term in ("vt52", "hp2621"):
            with self.subTest(term=term):
                session = self.started(term)
                self.assertNotIn(MOUSE_ON, session.output)
                session.close()
        self.assertIn(MOUSE_ON, self.started("xterm-256color").output)

    def test_accented_letters_typed_into_the_find_field_show_as_typed(self):
        for term in ("screen.xterm-256color", "xterm-ghostty", "xterm-termite", "mlterm"):
            with self.subTest(term=term):
                session = self.viewer(term)
                session.wait_for(STATUS_LINE)
                session.answer(F7, quiet=0.05, timeout=10)
                typed = session.answer("\u00e9 \u00fc\u03b1".encode(), quiet=0.1, timeout=10)
                for letter in "\u00e9\u00fc\u03b1":
                    self.assertIn(letter.encode(), typed)
                session.close()


if __name__ == "__main__":
    unittest.main()

"""The viewer on terminal types of eight colours, in tmux: TERM=xterm as a stock xterm
sets it, and the Linux console.

tmux answers no question about what the terminal outside can show, so the form stays
in the eight colours the entry names. There the menu's access letters (bright white on
white) and its disabled items (dark grey on white) have no colour of their own: they
must still look different from each other.
"""

import shutil
import tempfile
import unittest

from tmux_harness import TmuxSession, ansi_of_pc
from viewer_books import BINARY, PUBLISH, publish

TERMS = ("xterm", "linux")


@unittest.skipUnless(BINARY and PUBLISH, "LUMENO_BINARY and LUMENO_PUBLISH are not set")
class EightColoursTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lumeno-eight-e2e-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        publish(self.dir)

    def started(self, term):
        tmux = TmuxSession(["./pagoruna.EXE"], cwd=self.dir, term=term)
        tmux.start()
        self.addCleanup(tmux.close)
        tmux.wait_for_text("[ F-1 = Help ]")
        tmux.wait_settled()
        return tmux

    def look(self, cell):
        return {"fg": cell.fg, "bg": cell.bg, "bold": cell.bold, "underline": cell.underline}

    def test_access_letters_and_disabled_items_look_different(self):
        black, white = ansi_of_pc(0), ansi_of_pc(7)
        access = {"fg": black, "bg": white, "bold": False, "underline": True}
        disabled = {"fg": black, "bg": white, "bold": True, "underline": False}
        plain = {"fg": black, "bg": white, "bold": False, "underline": False}
        for term in TERMS:
            with self.subTest(term=term):
                tmux = self.started(term)
                grid = tmux.grid()
                # The form in the entry's eight colours: cyan as ANSI 6, not a palette entry.
                self.assertEqual(grid[3][4].bg, ansi_of_pc(3))
                self.assertEqual((grid[0][2].char, self.look(grid[0][2])), ("M", access))
                self.assertEqual(self.look(grid[0][3]), plain)  # the "e" of Menu
                tmux.click(0, 3)
                tmux.wait_for_text("Quit / Exit")
                grid = tmux.grid()
                rows = tmux.text()
                self.assertTrue(rows[3][1:].startswith("\u2502 About Program"), rows[3])
                self.assertEqual(self.look(grid[3][3]), access)   # A of About Program
                self.assertEqual(self.look(grid[3][4]), plain)
                self.assertTrue(rows[5][1:].startswith("\u2502 Print Screen"), rows[5])
                for col in (3, 4, 7):                             # P, r, t of Print Screen
                    self.assertEqual(self.look(grid[5][col]), disabled, "column %d" % col)
                # Box lines never take the underline, whatever their colours.
                self.assertFalse(any(cell.underline for row in grid[1:] for cell in row
                                     if cell.char in "\u2500\u2502\u2550\u2551"))


if __name__ == "__main__":
    unittest.main()

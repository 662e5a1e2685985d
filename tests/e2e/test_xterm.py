"""The viewer in a stock xterm on a private X server: what a reader of an ordinary
terminal sees and types, checked by the pixels of known cells.

tmux reports the colour numbers a program sent; only a real terminal shows which
colours they become, and only a real keyboard shows what Alt+M sends there. The form
must show the PC's colours whatever the terminal's own palette, and Alt+M must open the
menu although a stock xterm sends Alt as an eighth bit.
"""

import os
import shutil
import tempfile
import unittest

from viewer_books import BINARY, PUBLISH, publish
from xterm_harness import XtermSession, distance, hex_colour, missing_programs

MISSING = missing_programs()
KEPT = os.environ.get("LUMENO_E2E_KEPT", "")

# The PC's sixteen colours as the form means them.
PC = {
    0: (0x00, 0x00, 0x00), 1: (0x00, 0x00, 0xAA), 2: (0x00, 0xAA, 0x00), 3: (0x00, 0xAA, 0xAA),
    4: (0xAA, 0x00, 0x00), 5: (0xAA, 0x00, 0xAA), 6: (0xAA, 0x55, 0x00), 7: (0xAA, 0xAA, 0xAA),
    8: (0x55, 0x55, 0x55), 9: (0x55, 0x55, 0xFF), 10: (0x55, 0xFF, 0x55), 11: (0x55, 0xFF, 0xFF),
    12: (0xFF, 0x55, 0x55), 13: (0xFF, 0x55, 0xFF), 14: (0xFF, 0xFF, 0x55), 15: (0xFF, 0xFF, 0xFF),
}
# The nearest entries of the 256-colour cube and grey ramp lie within this of each channel.
TOLERANCE = 16
# The frame's cyan and the page's grey, each as the palette entry nearest the PC's own.
PAIR_TOLERANCE = 10
# Two colours a reader tells apart at a glance differ by more than this in some channel.
CONTRAST = 48

# Cells of the start-up form: (what, row, col, "bg" or "fg", PC colour).
START_UP_CELLS = [
    ("form background", 10, 10, "bg", 3),
    ("caption Chap on the form", 3, 4, "fg", 0),
    ("page background", 10, 40, "bg", 7),
    ("page text: the 1 of c1 p1", 4, 18, "fg", 0),
    ("menu bar", 0, 10, "bg", 7),
    ("access letter M of Menu", 0, 2, "fg", 15),
    ("behind the access letter M", 0, 2, "bg", 7),
    # Horizontal lines: a vertical one is blended over two pixel columns.
    ("light edge of the frame", 1, 40, "fg", 15),
    ("dark edge of the frame", 24, 40, "fg", 8),
]
# Cells of the open menu: the highlighted first item, the second with its access letter,
# and one that cannot be chosen.
MENU_CELLS = [
    ("highlighted item Help", 2, 10, "bg", 4),
    ("its text: the l of Help", 2, 5, "fg", 14),
    ("menu box", 10, 10, "bg", 7),
    ("access letter A of About Program", 3, 3, "fg", 15),
    ("behind the access letter A", 3, 3, "bg", 7),
    ("unavailable item: the t of Print Screen", 5, 7, "fg", 8),
]


@unittest.skipUnless(BINARY and PUBLISH, "LUMENO_BINARY and LUMENO_PUBLISH are not set")
@unittest.skipIf(MISSING, "not installed: " + " ".join(MISSING))
class XtermTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lumeno-xterm-e2e-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        publish(self.dir)
        self.shots = tempfile.mkdtemp(prefix="lumeno-xterm-shots-")
        self.xterm = None

    def open(self, term="xterm-256color"):
        self.xterm = XtermSession(["./pagoruna.EXE"], cwd=self.dir, term=term, shots=self.shots)
        self.addCleanup(self.xterm.close)
        self.xterm.start()

    def run(self, result=None):
        # The screenshots of a failed test are kept in LUMENO_E2E_KEPT (the build tree),
        # where its report says; the temporary ones go either way.
        if result is None:
            return super().run(result)
        faults = len(result.failures) + len(result.errors)
        super().run(result)
        shots = getattr(self, "shots", None)
        if shots and len(result.failures) + len(result.errors) > faults and KEPT:
            kept = os.path.join(KEPT, self.id())
            shutil.copytree(shots, kept, dirs_exist_ok=True)
            print("\nscreenshots of %s: %s" % (self.id(), kept))
        if shots:
            shutil.rmtree(shots, ignore_errors=True)
        return result

    # What the screen shows.

    def colour(self, shot, row, col, part="bg"):
        read = self.xterm.cell_colour if part == "bg" else self.xterm.cell_foreground
        return read(row, col, shot)

    def same(self, shot, a, b):
        return distance(self.colour(shot, *a), self.colour(shot, *b)) <= TOLERANCE

    def started(self, term="xterm-256color"):
        """The start-up form in a new xterm under `term`, once drawn and still."""
        self.open(term)
        def drawn(shot):
            # The corner cell no longer in the colour of xterm's border, its own background.
            return distance(self.colour(shot, 24, 79), shot.pixel(0, 0)) > TOLERANCE
        self.xterm.wait_for(drawn, timeout=10, what="the form drawn")
        shot = self.xterm.wait_settled()
        self.xterm.save(shot, "start-up")
        return shot

    def menu_open(self, shot):
        # The menu box covers the cyan form in the bar's light grey, its first item is
        # highlighted like the bar's "Menu", and "Quit / Exit" stands on row 22.
        return (self.same(shot, (10, 10), (0, 10))
                and self.same(shot, (2, 10), (0, 3))
                and distance(self.colour(shot, 2, 10), self.colour(shot, 0, 10)) > CONTRAST
                and self.same(shot, (22, 4), (0, 10))
                and distance(self.colour(shot, 22, 4, "fg"), self.colour(shot, 22, 4)) > CONTRAST)

    def exit_box_open(self, shot):
        # Its OK button covers the page in another colour.
        return distance(self.colour(shot, 13, 32), self.colour(shot, 16, 32)) > CONTRAST

    def assert_cells(self, shot, cells):
        for what, row, col, part, pc in cells:
            with self.subTest(what, row=row, col=col, part=part):
                seen = self.colour(shot, row, col, part)
                self.assertLessEqual(
                    distance(seen, PC[pc]), TOLERANCE,
                    "%s at row %d col %d (%s) is %s, PC colour %d is %s; screenshots in %s"
                    % (what, row, col, part, hex_colour(seen), pc, hex_colour(PC[pc]),
                       self.xterm.shots))

    # The tests.

    def test_form_and_menu_in_the_pc_colours(self):
        shot = self.started()
        self.assert_cells(shot, START_UP_CELLS)
        with self.subTest("access letter M stands out from the bar"):
            letter, bar = self.colour(shot, 0, 2, "fg"), self.colour(shot, 0, 2)
            self.assertGreater(distance(letter, bar), CONTRAST,
                               "M in %s on %s" % (hex_colour(letter), hex_colour(bar)))
        # The menu by mouse, so that its colours do not hang on the Alt key.
        self.xterm.click(0, 3)
        shot = self.xterm.wait_for(self.menu_open, what="the menu open")
        shot = self.xterm.wait_settled()
        self.xterm.save(shot, "menu")
        self.assert_cells(shot, MENU_CELLS)

    def test_alt_m_opens_the_menu_and_esc_esc_enter_ends(self):
        before = self.started()
        self.assertFalse(self.menu_open(before))
        self.xterm.key("alt+m")
        shot = self.xterm.wait_for(self.menu_open, timeout=3, what="the menu open after Alt+M")
        self.xterm.save(shot, "menu")
        self.xterm.key("Escape")
        self.xterm.wait_for(lambda s: self.same(s, (10, 10), (23, 5))
                            and not self.exit_box_open(s), what="the menu closed")
        self.xterm.key("Escape")
        self.xterm.save(self.xterm.wait_for(self.exit_box_open, what="the exit box"), "exit-box")
        self.xterm.key("Return")
        self.assertEqual(self.xterm.wait_exit(), 0)

    def test_the_stock_terminal_type_gets_the_pc_colours_too(self):
        # TERM=xterm, as a stock xterm sets it, names eight colours; asked, the xterm shows
        # that it has the 256-colour palette, and the form comes in the PC's colours.
        shot = self.started(term="xterm")
        for what, row, col, pc in [("frame", 10, 10, 3), ("page", 10, 40, 7)]:
            with self.subTest(what):
                seen = self.colour(shot, row, col)
                self.assertLessEqual(distance(seen, PC[pc]), PAIR_TOLERANCE,
                                     "%s is %s, not %s" % (what, hex_colour(seen),
                                                           hex_colour(PC[pc])))
        self.assert_cells(shot, START_UP_CELLS)
        # It is xterm by its own word: ESC for Meta goes out, and Alt+M opens the menu.
        self.xterm.key("alt+m")
        self.xterm.wait_for(self.menu_open, timeout=3, what="the menu open after Alt+M")

    def test_esc_then_enter_is_no_alt_enter(self):
        # With the terminal sending ESC for Meta, a lone Esc must still be Esc.
        self.started()
        self.xterm.key("Escape")
        self.xterm.wait_for(self.exit_box_open, what="the exit box")
        self.xterm.key("Return")
        self.assertEqual(self.xterm.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()

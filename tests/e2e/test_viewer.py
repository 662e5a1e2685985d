"""The real viewer on a real terminal: what a reader sees and does, end to end.

Books are published with the real lumeno-publish; damaged ones are patched here
byte by byte. LUMENO_E2E_TERM chooses the terminal type inside the pane.
"""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import unittest

from tmux_harness import RESTORED_MODES, TmuxSession, shown_colour
from viewer_books import BINARY, PAGE_BASE, PAGE_COUNT, PUBLISH, TERM, patch_chapter, publish


def colours_of(term):
    try:
        out = subprocess.run(["tput", "-T", term, "colors"], capture_output=True, text=True)
        return int(out.stdout.strip() or 0)
    except (OSError, ValueError):
        return 0


# The colours of the terminal type: 256 show the PC palette, 8 bright colours dark.
COLOURS = colours_of(TERM)


def colour(pc):
    return shown_colour(pc, COLOURS)


@unittest.skipUnless(BINARY and PUBLISH, "LUMENO_BINARY and LUMENO_PUBLISH are not set")
class ViewerTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lumeno-viewer-e2e-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def start(self, command=("./pagoruna.EXE",), **kw):
        session = TmuxSession(list(command), cwd=self.dir, term=TERM, observe_end=True, **kw)
        session.start()
        self.addCleanup(session.close)
        return session

    def started(self, **kw):
        publish(self.dir, **kw)
        tmux = self.start()
        tmux.wait_for_text("[ F-1 = Help ]")
        return tmux

    def page_line(self, tmux):
        return tmux.text()[4][17:77].rstrip()

    def wait_page(self, tmux, text):
        tmux.wait_for(lambda s: self.page_line(s) == text, what="page %r" % text)

    def assert_ended(self, tmux, status):
        self.assertEqual(tmux.wait_exit(), status)
        self.assertEqual(tmux.modes(), RESTORED_MODES)
        before, after = tmux.tty_modes_before_and_after()
        self.assertEqual(before, after)

    def test_start_up_screen(self):
        tmux = self.started()
        rows = tmux.wait_settled()
        self.assertIn("E2E Book - Chapter 1", rows[2])
        self.assertIn("Chap", rows[3])
        self.assertIn("Page", rows[3])
        self.assertEqual(self.page_line(tmux), "c1 p1")
        self.assertIn(" 3", rows[22][:12])
        # Cells that hold characters: tmux does not report the colour of cells a terminal
        # erased in a background colour.
        grid = tmux.grid()
        self.assertEqual(grid[3][4].bg, colour(3))    # "Chap" on the cyan background
        self.assertEqual(grid[3][4].fg, colour(0))
        self.assertEqual(grid[4][17].bg, colour(7))   # page text black on white
        self.assertEqual(grid[4][17].fg, colour(0))
        self.assertEqual(grid[0][3].bg, colour(7))    # menu bar
        # No caption a label holds before load: the designed names and "TALK".
        for row in rows:
            self.assertIsNone(re.search(r"Label[0-9]+|TALK", row), row)

    def test_paging_and_chapters_by_keys(self):
        tmux = self.started()
        tmux.send_keys("Down")
        self.wait_page(tmux, "c1 p2")
        tmux.send_keys("NPage")
        self.wait_page(tmux, "c1 p3")
        tmux.send_keys("Home")
        self.wait_page(tmux, "c1 p1")
        tmux.send_keys("Enter", "Enter")
        self.wait_page(tmux, "c2 p1")
        tmux.wait_for_text("E2E Book - Chapter 2")
        tmux.send_keys("NPage")
        self.wait_page(tmux, "c2 p17")
        tmux.send_keys("Left", "Tab", "Down")
        self.wait_page(tmux, "c2 p2")

    def test_apostrophe_on_the_first_chapter_then_tab_enter(self):
        # These four keys once ended the session with fault 381 and a log entry.
        tmux = self.started()
        tmux.send_keys("Tab")
        tmux.send_text("'")
        tmux.send_keys("Tab", "Enter")
        tmux.send_keys("Down")
        self.wait_page(tmux, "c1 p2")
        tmux.send_keys("Escape")
        tmux.wait_for_text("Exit Program")
        tmux.send_keys("Enter")
        self.assert_ended(tmux, 0)
        self.assertNotIn("Error -> 381", tmux.text())
        self.assertFalse(os.path.exists(os.path.join(self.dir, "LUMENO.ERR")))

    def test_the_focused_list_has_a_double_border(self):
        # In the cells themselves, not only by the terminal's cursor.
        tmux = self.started()
        rows = tmux.wait_settled()
        self.assertEqual((rows[4][2:14], rows[21][2:14]), ("┌────┐╔════╗", "└────┘╚════╝"))
        tmux.send_keys("Tab")
        tmux.wait_for(lambda s: s.text()[4][2:14] == "╔════╗┌────┐", what="the chapter list's focus")
        self.assertEqual(tmux.text()[21][2:14], "╚════╝└────┘")
        # A click on the page list takes the focus back there.
        tmux.click(6, 10)
        tmux.wait_for(lambda s: s.text()[4][2:14] == "┌────┐╔════╗", what="the page list's focus")

    def test_mouse_on_lists_and_captions(self):
        tmux = self.started()
        tmux.click(6, 10)                 # second page entry
        self.wait_page(tmux, "c1 p2")
        tmux.click(5, 10, button="right")  # next page
        self.wait_page(tmux, "c1 p3")
        tmux.click(6, 4)                  # chapter 02
        self.wait_page(tmux, "c2 p1")
        tmux.click(3, 10)                 # "Page"
        self.wait_page(tmux, "c2 p2")
        tmux.click(3, 5)                  # "Chap": next chapter
        self.wait_page(tmux, "c3 p1")

    def test_mouse_wheel(self):
        tmux = self.started()
        tmux.wheel("down", 10, 40)        # on the page: the next page
        self.wait_page(tmux, "c1 p2")
        tmux.wheel("down", 6, 10)         # on the page list
        self.wait_page(tmux, "c1 p3")
        tmux.wheel("down", 6, 10)         # the chapter's last page stays
        tmux.wheel("up", 15, 60)
        self.wait_page(tmux, "c1 p2")
        tmux.wheel("down", 6, 4)          # on the chapter list: the selection moves
        tmux.wheel("down", 6, 4)          # and the list takes the keys
        tmux.send_keys("Enter")           # so Enter opens the chapter selected
        self.wait_page(tmux, "c3 p1")

    def test_menu_schemes_and_colour_keys(self):
        tmux = self.started()
        tmux.send_keys("M-m")
        tmux.wait_for_text("Quit / Exit")
        tmux.send_keys("m")
        tmux.wait_for(lambda s: s.grid()[3][4].bg == colour(7), what="mono background")
        self.assertEqual(tmux.grid()[4][17].bg, colour(0))
        self.assertEqual(tmux.grid()[4][17].fg, colour(7))
        tmux.send_keys("M-m", "o")
        tmux.wait_for(lambda s: s.grid()[3][4].bg == colour(3), what="original background")
        tmux.click(0, 3)                  # "Menu" by mouse, then "Mono Color"
        tmux.wait_for_text("Quit / Exit")
        mono = next(r for r, row in enumerate(tmux.text()) if "Mono Color" in row)
        tmux.click(mono, 5)
        tmux.wait_for(lambda s: s.grid()[3][4].bg == colour(7), what="mono by mouse")
        tmux.send_keys("M-m", "o")
        tmux.wait_for(lambda s: s.grid()[3][4].bg == colour(3), what="original again")
        tmux.send_keys("-")
        tmux.wait_for(lambda s: s.grid()[4][17].bg == colour(8), what="text background 8")
        tmux.send_keys("=")
        tmux.wait_for(lambda s: s.grid()[4][17].fg == colour(1), what="text foreground 1")

    def test_help_and_about_boxes(self):
        tmux = self.started()
        tmux.send_keys("F1")
        rows = tmux.wait_for_text("Sample Book Lumeno")
        self.assertTrue(any("Copyright -\u25ba    (c) E2E" in r for r in rows))
        tmux.send_keys("Escape")
        tmux.wait_for(lambda s: not any("Sample Book Lumeno" in r for r in s.text()),
                      what="help box closed")
        self.assertFalse(any("Exit Program" in r for r in tmux.text()))
        tmux.send_keys("M-m", "a")
        tmux.wait_for_text("Deluxe Lumeno Available")
        tmux.send_keys("Enter")
        tmux.wait_for(lambda s: not any("Deluxe" in r for r in s.text()), what="about closed")

    def test_exit_box_and_report(self):
        tmux = self.started()
        tmux.send_keys("Escape")
        tmux.wait_for_text("Exit Program")
        tmux.send_keys("Escape")
        tmux.wait_for(lambda s: not any("Exit Program" in r for r in s.text()),
                      what="exit box closed")
        tmux.send_keys("Escape")
        tmux.wait_for_text("Exit Program")
        tmux.send_keys("Enter")
        self.assert_ended(tmux, 0)
        rows = tmux.text()
        # The version that --version gives.
        version = subprocess.run([BINARY, "--version"], capture_output=True, text=True,
                                 stdin=subprocess.DEVNULL, check=True).stdout.split()[-1]
        self.assertEqual(rows[0], "Version \u2500\u25ba " + version)
        self.assertEqual(rows[3], "Code V \u2500\u25ba 2  2")
        self.assertFalse(os.path.exists(os.path.join(self.dir, "LUMENO.ERR")))

    def test_missing_book(self):
        shutil.copy(BINARY, os.path.join(self.dir, "viewer"))
        tmux = self.start(("./viewer",))
        tmux.wait_for_text("pagoruna.EXE Missing")
        tmux.wait_for_text("In the same Directory")
        tmux.send_keys("Enter")
        self.assert_ended(tmux, 0)
        self.assertEqual(tmux.text()[3], "Code V \u2500\u25ba 2  0")
        self.assertFalse(os.path.exists(os.path.join(self.dir, "LUMENO.ERR")))

    def test_fault_at_start_up_writes_the_log(self):
        book = publish(self.dir)
        patch_chapter(book, 1, PAGE_COUNT, 0)
        tmux = self.start()
        self.assert_ended(tmux, 0)
        rows = tmux.text()
        self.assertIn("Error -> 381", rows)
        self.assertIn("ErLine -> 1000", rows)
        with open(os.path.join(self.dir, "LUMENO.ERR"), "rb") as f:
            log = f.read()
        lines = log.split(b"\r\n")
        self.assertEqual(lines[:3], [b"Error -> 381 ", b"Error$ -> Invalid property array index",
                                     b"ErLine -> 1000 "])
        self.assertEqual(len(lines), 10)  # nine lines, each ended by CR LF
        self.assertEqual(lines[-1], b"")

    def test_fatal_fault_outside_a_trap(self):
        book = publish(self.dir)
        patch_chapter(book, 2, PAGE_BASE, -5)
        tmux = self.start()
        tmux.wait_for_text("[ F-1 = Help ]")
        tmux.send_keys("Tab", "Down", "Enter")
        rows = tmux.wait_for_text("Press any key to return to system")
        self.assertTrue(any(r.startswith("Bad record number in ") and " at address " in r
                            for r in rows))
        # Keys typed before the prompt has settled are discarded: press until it ends.
        tmux.wait_for(lambda s: s.send_keys("x", pause=0.3) or s.exit_status() is not None,
                      what="the end after a key")
        self.assert_ended(tmux, 255)
        self.assertFalse(os.path.exists(os.path.join(self.dir, "LUMENO.ERR")))

    def test_four_digit_entries_and_counters_show_whole(self):
        tmux = self.started(pages=(1000,) + (1,) * 999)
        tmux.send_keys("End")
        self.wait_page(tmux, "c1 p1000")
        tmux.send_keys("Tab", "End")
        last_entries = "\u2502\u2591\u25511000\u2551\u2502 1000\u2502"
        tmux.wait_for(lambda s: s.text()[20].startswith(last_entries),
                      what="the last entries of both lists")
        self.assertTrue(tmux.text()[22].startswith("\u2502 1000  1000 "), tmux.text()[22])

    def test_resize_below_80x25_and_back(self):
        tmux = self.started()
        tmux.send_keys("Down")
        self.wait_page(tmux, "c1 p2")
        before = tmux.wait_settled()
        tmux.resize(79, 24)
        tmux.wait_for_text("at least 80x25")
        # Keys and clicks on the notice reach nothing, now or later.
        tmux.send_keys("Down", "Tab")
        tmux.click(6, 10)
        tmux.send_keys("Enter")
        tmux.wait_settled()
        tmux.resize(80, 25)
        tmux.wait_for_text("[ F-1 = Help ]")
        self.assertEqual(tmux.wait_settled(), before)
        self.assertFalse(any("Exit Program" in r for r in tmux.text()))
        tmux.send_keys("Down")
        self.wait_page(tmux, "c1 p3")

    def test_too_small_notice_left_by_ctrl_c_esc_or_q(self):
        publish(self.dir)
        notice = "Lumeno needs a terminal of at least 80x25; this one is 70x20"
        for key in ("C-c", "Escape", "q"):
            with self.subTest(key=key):
                tmux = self.start(width=70, height=20)
                tmux.wait_for_text("at least 80x25")
                # Every other key, near misses included, and a click are dropped.
                tmux.send_keys("Down", "Enter", "Tab", "F1", "Q", "M-q", "C-q", "C-x", "c")
                tmux.click(3, 10)
                tmux.wait_settled()
                self.assertIsNone(tmux.exit_status())
                self.assertTrue(any("at least 80x25" in r for r in tmux.text()))
                tmux.send_keys(key)
                self.assert_ended(tmux, 1)
                # On the shell's screen: the one line, no report.
                rows = tmux.text()
                self.assertEqual(rows.count(notice), 1, rows)
                self.assertFalse(any("Version" in r for r in rows), rows)
                tmux.close()

    def test_terminal_restored_after_sigterm(self):
        tmux = self.started()
        tmux.kill(signal.SIGTERM)
        self.assertEqual(tmux.wait_exit(), 128 + signal.SIGTERM)
        self.assertEqual(tmux.modes(), RESTORED_MODES)


if __name__ == "__main__":
    unittest.main()

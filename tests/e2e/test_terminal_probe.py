"""The terminal backend on a real terminal, through the terminal probe in tmux.

LUMENO_TERMINAL_PROBE names the probe; LUMENO_E2E_TERM the terminal type inside
the pane (tmux-256color unless set; screen-256color and linux are run too).
"""

import os
import signal
import subprocess
import unittest

from tmux_harness import RESTORED_MODES, TmuxSession, ansi_of_pc, shown_colour, sgr_mouse, x10_mouse

PROBE = os.environ.get("LUMENO_TERMINAL_PROBE", "")
TERM = os.environ.get("LUMENO_E2E_TERM", "tmux-256color")

GLYPH_TOP = 2  # the probe's layout
COLOUR_TOP = 2
COLOUR_LEFT = 44
STATUS_ROW = 24

LOW_GLYPHS = " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"


def glyph(byte: int) -> str:
    if byte < 32:
        return LOW_GLYPHS[byte]
    if byte == 127:
        return "⌂"
    return bytes([byte]).decode("cp437")


def colour_count(term: str) -> int:
    result = subprocess.run(["tput", "-T", term, "colors"], capture_output=True, text=True)
    return int(result.stdout.strip() or "0")


def has_capability(term: str, name: str) -> bool:
    return subprocess.run(["tput", "-T", term, name], capture_output=True).returncode == 0


def status(tmux: TmuxSession) -> str:
    return tmux.text()[STATUS_ROW]


@unittest.skipUnless(PROBE and os.path.exists(PROBE), "LUMENO_TERMINAL_PROBE not set")
class TerminalProbeTest(unittest.TestCase):
    def open(self, **kwargs) -> TmuxSession:
        kwargs.setdefault("term", TERM)
        tmux = TmuxSession([PROBE], **kwargs)
        tmux.start()
        self.addCleanup(tmux.close)
        return tmux

    def opened(self, **kwargs) -> TmuxSession:
        tmux = self.open(**kwargs)
        tmux.wait_for_text("no event yet")
        return tmux

    def expect_status(self, tmux: TmuxSession, text: str):
        tmux.wait_for(lambda s: status(s) == text, what="status " + repr(text))

    def test_every_cp437_byte_shows_its_glyph(self):
        rows = self.opened().wait_settled()
        for r in range(8):
            expected = "".join(glyph(b) for b in range(32 * r, 32 * r + 32))
            self.assertEqual(rows[GLYPH_TOP + r][:32].ljust(32), expected, "glyph row %d" % r)

    def test_the_sixteen_colours_on_every_background(self):
        tmux = self.opened()
        tmux.wait_settled()
        grid = tmux.grid()
        eight = colour_count(TERM) < 16
        for back in range(16):
            for fore in range(16):
                cell = grid[COLOUR_TOP + back][COLOUR_LEFT + 2 * fore]
                where = "fore %d on back %d: %s" % (fore, back, cell)
                self.assertFalse(cell.blink, where)
                if not eight:
                    colours = colour_count(TERM)
                    self.assertEqual((cell.fg, cell.bg),
                                     (shown_colour(fore, colours), shown_colour(back, colours)),
                                     where)
                    self.assertEqual(cell.char, "0123456789ABCDEF"[fore], where)
                    continue
                # Eight colours: bright backgrounds dark, bright foregrounds bold.
                self.assertEqual(cell.bg, ansi_of_pc(back & 7), where)
                if fore == back:
                    self.assertEqual(cell.char, " ", where)
                elif fore & 7 != back & 7:
                    self.assertEqual((cell.fg, cell.bold), (ansi_of_pc(fore & 7), fore >= 8), where)

    def test_keys_are_decoded(self):
        tmux = self.opened()
        cases = [
            ("Down", "key Down shift=0 ctrl=0 alt=0"),
            ("S-Up", "key Up shift=1 ctrl=0 alt=0"),
            ("C-Right", "key Right shift=0 ctrl=1 alt=0"),
            ("M-Left", "key Left shift=0 ctrl=0 alt=1"),
            ("Home", "key Home shift=0 ctrl=0 alt=0"),
            ("End", "key End shift=0 ctrl=0 alt=0"),
            ("PPage", "key PgUp shift=0 ctrl=0 alt=0"),
            ("NPage", "key PgDn shift=0 ctrl=0 alt=0"),
            ("IC", "key Ins shift=0 ctrl=0 alt=0"),
            ("DC", "key Del shift=0 ctrl=0 alt=0"),
            ("F1", "key F1 shift=0 ctrl=0 alt=0"),
            ("F5", "key F5 shift=0 ctrl=0 alt=0"),
            ("F8", "key F8 shift=0 ctrl=0 alt=0"),
            ("F12", "key F12 shift=0 ctrl=0 alt=0"),
            ("BTab", "key BTab shift=0 ctrl=0 alt=0"),
            ("Tab", "key Tab shift=0 ctrl=0 alt=0"),
            ("Enter", "key Enter shift=0 ctrl=0 alt=0"),
            ("BSpace", "key BSpace shift=0 ctrl=0 alt=0"),
            ("M-m", "key Char 'm' 109 shift=0 ctrl=0 alt=1"),
            ("C-a", "key Char 'a' 97 shift=0 ctrl=1 alt=0"),
            ("-", "key Char '-' 45 shift=0 ctrl=0 alt=0"),
            ("Escape", "key Esc shift=0 ctrl=0 alt=0"),
        ]
        for name, expected in cases:
            with self.subTest(key=name):
                tmux.send_keys(name)
                self.expect_status(tmux, expected)
        # Typed text: the keypad's minus in application mode, and UTF-8 as CP437 (é is 130).
        for raw, expected in [("\x1bOm", "key Char '-' 45 shift=0 ctrl=0 alt=0"),
                              ("é", "key Char 'é' 130 shift=0 ctrl=0 alt=0"),
                              ("\x1b[[A", "key F1 shift=0 ctrl=0 alt=0")]:
            with self.subTest(raw=raw):
                tmux.send_text(raw)
                self.expect_status(tmux, expected)

    def test_mouse_buttons_in_both_report_forms(self):
        tmux = self.opened()
        self.assertEqual(tmux.mouse_protocol(), "sgr")
        tmux.click(12, 40)
        tmux.wait_for_text("mouse release left 12,40")
        tmux.click(0, 0, button="right", shift=True)
        self.expect_status(tmux, "mouse release right 0,0 shift=1 ctrl=0 alt=0")
        # X10 reports and several in one read, as a slow link delivers them.
        tmux.send_text(x10_mouse("press", 3, 7) + x10_mouse("release", 3, 8) +
                       sgr_mouse("press", 24, 79, "right") + sgr_mouse("release", 24, 79, "right"))
        self.expect_status(tmux, "mouse release right 24,79 shift=0 ctrl=0 alt=0")
        history = tmux.text()[18:24]
        self.assertEqual(history[-4:], [
            "mouse press left 3,7 shift=0 ctrl=0 alt=0",
            "mouse release left 3,8 shift=0 ctrl=0 alt=0",
            "mouse press right 24,79 shift=0 ctrl=0 alt=0",
            "mouse release right 24,79 shift=0 ctrl=0 alt=0"])

    def test_only_changed_cells_are_sent(self):
        tmux = self.opened()
        tmux.wait_settled()
        tmux.record_output()
        tmux.send_keys("Down")
        self.expect_status(tmux, "key Down shift=0 ctrl=0 alt=0")
        tmux.wait_settled()
        # The event rows changed, the glyphs and colours did not: a repaint of the whole
        # screen would be over 20,000 bytes.
        sent = tmux.output()
        self.assertGreater(len(sent), 0)
        self.assertLess(len(sent), 1500, sent)

    def test_resizing(self):
        tmux = self.opened()
        tmux.send_keys("Down")
        self.expect_status(tmux, "key Down shift=0 ctrl=0 alt=0")

        tmux.resize(60, 20)
        message = "Lumeno needs a terminal of at least 80x25; this one is 60x20"
        tmux.wait_for(lambda s: message in " ".join(" ".join(s.text()).split()), what="message")

        tmux.resize(80, 25)
        self.expect_status(tmux, "key Down shift=0 ctrl=0 alt=0")
        rows = tmux.wait_settled()
        self.assertEqual(rows[GLYPH_TOP + 2][:32], "@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_")

        # Larger: the screen in the middle (2 rows and 10 columns in), the rest on an
        # explicit black, and the pointer counted from the screen's corner and held to it.
        tmux.resize(100, 30)
        rows = tmux.wait_settled()
        self.assertEqual(rows[:2], ["", ""])
        self.assertTrue(rows[2][10:].startswith(" Lumeno terminal probe"), rows[2])
        self.assertEqual(rows[STATUS_ROW + 2][10:].rstrip(), "key Down shift=0 ctrl=0 alt=0")
        self.assertEqual(rows[STATUS_ROW + 3:], [""] * 3)
        # Where the terminal erases in the background colour, curses fills by erasing,
        # and tmux does not report the colour of erased cells.
        if not has_capability(TERM, "bce"):
            grid = tmux.grid()
            self.assertEqual(grid[2][89].bg, shown_colour(1, colour_count(TERM)))
            for row, col in [(2, 9), (2, 90), (0, 5), (29, 99)]:
                black = shown_colour(0, colour_count(TERM))
                self.assertEqual((grid[row][col].char, grid[row][col].bg), (" ", black), (row, col))
        def centred_status(text):
            tmux.wait_for(lambda s: s.text()[STATUS_ROW + 2][10:].rstrip() == text, what=text)
        tmux.click(12, 50)
        centred_status("mouse release left 10,40 shift=0 ctrl=0 alt=0")
        tmux.click(28, 95)
        centred_status("mouse release left 24,79 shift=0 ctrl=0 alt=0")

    def test_every_end_restores_the_terminal(self):
        ends = [
            ("q", None, 0),
            ("Q", None, 128 + signal.SIGABRT),
            (None, signal.SIGTERM, 128 + signal.SIGTERM),
            (None, signal.SIGHUP, 128 + signal.SIGHUP),
            (None, signal.SIGINT, 128 + signal.SIGINT),
            (None, signal.SIGQUIT, 128 + signal.SIGQUIT),
            (None, signal.SIGSEGV, 128 + signal.SIGSEGV),
        ]
        for key, sig, expected_status in ends:
            with self.subTest(key=key, signal=sig):
                tmux = self.opened(observe_end=True)
                if has_capability(TERM, "smcup"):
                    self.assertEqual(tmux.modes()["alternate_on"], "1")
                self.assertEqual(tmux.mouse_protocol(), "sgr")
                if key:
                    tmux.send_keys(key)
                else:
                    tmux.kill(sig)
                self.assertEqual(tmux.wait_exit(), expected_status)
                self.assertEqual(tmux.modes(), RESTORED_MODES)
                before, after = tmux.tty_modes_before_and_after()
                self.assertTrue(before)
                self.assertEqual(after, before, "stty modes")
                tmux.close()

    def test_plain_lines_and_a_key_wait_after_the_full_screen(self):
        tmux = self.opened(observe_end=True)
        tmux.send_keys("x")
        tmux.wait_for_text("Press any key")
        rows = tmux.text()
        self.assertEqual(rows[:2], ["probe ╔═╗ été ☺", "Press any key"])
        self.assertEqual(tmux.modes(), RESTORED_MODES)
        # The probe drops keys typed in its first moments of waiting: repeat until it ends.
        tmux.wait_for(lambda s: s.send_keys("z") or s.exit_status() is not None, timeout=5,
                      what="the end after a key")
        self.assertEqual(tmux.exit_status(), 0)
        self.assertEqual(tmux.text()[2], "done")
        before, after = tmux.tty_modes_before_and_after()
        self.assertEqual(after, before)

    def test_a_key_wait_on_the_full_screen(self):
        tmux = self.opened()
        tmux.send_keys("w")
        self.expect_status(tmux, "key Char 'w' 119 shift=0 ctrl=0 alt=0")
        tmux.wait_for(lambda s: s.send_keys("Down") or status(s) == "waited for a key",
                      what="the end of the wait")

    def test_refuses_terminals_it_cannot_use(self):
        cases = [
            ({"term": "dumb"}, "the terminal type TERM=dumb cannot show a full screen"),
            ({"term": "no-such-terminal"}, "unknown terminal type TERM=no-such-terminal"),
            ({"term": None}, "TERM is not set"),
        ]
        for kwargs, message in cases:
            with self.subTest(**kwargs):
                tmux = self.open(observe_end=True, **kwargs)
                self.assertEqual(tmux.wait_exit(), 1)
                lines = [r for r in tmux.text() if r]
                self.assertEqual(len(lines), 1, lines)
                self.assertIn(message, lines[0])
                self.assertEqual(tmux.modes(), RESTORED_MODES)
                before, after = tmux.tty_modes_before_and_after()
                self.assertEqual(after, before)
                tmux.close()

    def test_refuses_redirected_input_or_output(self):
        result = subprocess.run([PROBE], stdin=subprocess.DEVNULL, capture_output=True,
                                text=True, timeout=10)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout, "")
        self.assertEqual(result.stderr, "terminal_probe: standard input is not a terminal\n")

        tmux = TmuxSession(["sh", "-c", '"$0" > /dev/null', PROBE], term=TERM, observe_end=True)
        tmux.start()
        self.addCleanup(tmux.close)
        self.assertEqual(tmux.wait_exit(), 1)
        self.assertEqual([r for r in tmux.text() if r],
                         ["terminal_probe: standard output is not a terminal"])
        self.assertEqual(tmux.modes(), RESTORED_MODES)

    def test_a_non_utf8_locale_falls_back_to_utf8(self):
        tmux = self.opened(locale=None, env={"LANG": "C"})
        rows = tmux.wait_settled()
        self.assertEqual(rows[GLYPH_TOP][1:4], "☺☻♥")


if __name__ == "__main__":
    unittest.main()

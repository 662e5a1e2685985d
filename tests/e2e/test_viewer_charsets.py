"""The viewer on a terminal that does not decode UTF-8: under LANG=C behind luit, which
turns the program's single-byte output into the UTF-8 that tmux shows. The viewer asks the
terminal, finds it does not take UTF-8, and draws the box lines with the line-drawing set
and every other glyph as its nearest ASCII character."""

import os
import shutil
import tempfile
import unittest

from pty_program import PtyProgram
from tmux_harness import RESTORED_MODES, TmuxSession
from viewer_books import BINARY, PUBLISH, publish

LUIT = shutil.which("luit")

# The glyphs of bytes 0x01-0x1F and 0x7F, then the nearest ASCII of every CP437 glyph
# outside ASCII (bytes 0x00-0x1F, 0x7F, 0x80-0xFF), as the viewer draws them.
LOW_GLYPHS = ("\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640"
              "\u266a\u266b\u263c\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191"
              "\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc")
ASCII_LOW = " oo*****ooo*****><|!PS-|^v><L-^v"
ASCII_HIGH = ("CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?--//!<>###|++++++|+++++"
              "++++-++++++++=++++++++++++######aBGpSsutFOOd8fen=+><()/~o..vn2# ")
# What the line-drawing set shows for the box lines, as luit hands it on.
SINGLE_LINE = {"\u2554": "\u250c", "\u2553": "\u250c", "\u2552": "\u250c",
               "\u2557": "\u2510", "\u2556": "\u2510", "\u2555": "\u2510",
               "\u255a": "\u2514", "\u2559": "\u2514", "\u2558": "\u2514",
               "\u255d": "\u2518", "\u255c": "\u2518", "\u255b": "\u2518",
               "\u2550": "\u2500", "\u2551": "\u2502", "\u2591": "\u2592", "\u2593": "\u2592"}
LINE_DRAWING = set("\u250c\u2510\u2514\u2518\u2500\u2502\u251c\u2524\u2534\u252c\u253c\u2592")
# The letters that stand for those lines in the line-drawing set, which an older luit (the
# one Debian ships with x11-utils) hands on as they are instead of as lines.
LINE_LETTERS = dict(zip("\u250c\u2510\u2514\u2518\u2500\u2502\u251c\u2524\u2534\u252c\u253c\u2592",
                        "lkmjqxtuvwna"))


def luit_shows_line_drawing():
    """Whether this luit turns the line-drawing set into box lines for the UTF-8 terminal."""
    with PtyProgram([LUIT, "-encoding", "ISO8859-1", "--", "printf", "\\033(0q\\033(B\\n"],
                    cwd=".") as program:
        program.wait_exit()
        return "\u2500".encode() in program.output


def on_an_ascii_terminal(char, lines_shown=True):
    """What a cell the UTF-8 terminal shows as `char` shows on the ASCII one."""
    char = SINGLE_LINE.get(char, char)
    if char in LINE_DRAWING:
        return char if lines_shown else LINE_LETTERS[char]
    if ord(char) < 0x80:
        return char
    if char in LOW_GLYPHS:
        return ASCII_LOW[1 + LOW_GLYPHS.index(char)]
    if char == "\u2302":
        return "^"
    return ASCII_HIGH[char.encode("cp437")[0] - 0x80]


@unittest.skipUnless(BINARY and PUBLISH, "LUMENO_BINARY and LUMENO_PUBLISH are not set")
@unittest.skipUnless(LUIT, "luit is not installed")
class NotUtf8TerminalTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="lumeno-charsets-")
        self.addCleanup(shutil.rmtree, self.dir, True)
        sample = os.path.join(os.path.dirname(BINARY), "sample", "pagoruna.EXE")
        if os.path.exists(sample):
            shutil.copy(sample, self.dir)
        else:
            publish(self.dir)

    def screen(self, command, **kw):
        with TmuxSession(command, cwd=self.dir, term="xterm-256color", observe_end=True,
                         **kw) as tmux:
            tmux.wait_for_text("F-1 = Help")
            rows = tmux.wait_settled()
            tmux.send_keys("Escape")
            tmux.wait_for_text("Exit Program")
            tmux.send_keys("Enter")
            self.assertEqual(tmux.wait_exit(), 0)
            self.assertEqual(tmux.modes(), RESTORED_MODES)
            return rows

    def test_start_up_form_in_the_terminals_own_characters(self):
        lines_shown = luit_shows_line_drawing()
        expected = [''.join(on_an_ascii_terminal(c, lines_shown) for c in row)
                    for row in self.screen(["./pagoruna.EXE"])]
        shown = self.screen([LUIT, "-encoding", "ISO8859-1", "--", "env", "-u", "LC_ALL",
                             "LANG=C", "./pagoruna.EXE"])
        for number, (want, got) in enumerate(zip(expected, shown)):
            self.assertEqual(got, want, "row %d" % number)
        # Box lines (or the line-drawing set's own letters behind an older luit), not "+".
        self.assertTrue(any(("\u250c" if lines_shown else "lqq") in row for row in shown))

    def test_the_focused_list_shows_in_its_cells(self):
        # Its double border would look single here: its border is drawn in reverse.
        def reversed_borders(tmux):
            grid = tmux.grid()
            return [grid[4][left].bg != grid[12][left + 2].bg for left in (2, 8)]

        with TmuxSession([LUIT, "-encoding", "ISO8859-1", "--", "env", "-u", "LC_ALL",
                          "LANG=C", "./pagoruna.EXE"], cwd=self.dir, term="xterm-256color",
                         observe_end=True) as tmux:
            tmux.wait_for_text("F-1 = Help")
            tmux.wait_settled()
            self.assertEqual(reversed_borders(tmux), [False, True])  # the page list
            tmux.send_keys("Tab")
            tmux.wait_for(lambda t: reversed_borders(t) == [True, False], what="chapter list")
            tmux.send_keys("Escape")
            tmux.wait_for_text("Exit Program")
            tmux.send_keys("Enter")
            self.assertEqual(tmux.wait_exit(), 0)

    def test_a_locale_that_is_not_utf8_on_a_utf8_terminal_keeps_utf8(self):
        # The terminal answers that it decodes UTF-8: the form is as in a UTF-8 locale.
        self.assertEqual(self.screen(["./pagoruna.EXE"], locale="C"),
                         self.screen(["./pagoruna.EXE"]))


if __name__ == "__main__":
    unittest.main()

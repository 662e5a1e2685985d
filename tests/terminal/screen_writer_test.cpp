/*
 * Compares the exact bytes a ScreenWriter sends for a frame of cells with expected text, using
 * control strings replaced by readable marks. The table tests draw one frame, change some cells
 * and check that the next frame carries only the difference, in the form the given TerminalCodes
 * and colour depth call for. The writer remembers what the terminal shows, so frames must go to
 * the same writer in order; the tests of the first frame, HandOver and Forget check where that
 * memory starts again. The last test covers removing padding from control strings.
 */
#include "terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "terminal/terminal_codes.h"

namespace lumeno::terminal {
namespace {

// Readable stand-ins for the control strings, so that the expected bytes can be read.
TerminalCodes Codes(bool lastCellSafe = true) {
  TerminalCodes codes;
  codes.cup = [](int row, int col) {
    return "<" + std::to_string(row) + "," + std::to_string(col) + ">";
  };
  codes.sgr0 = "<0>";
  codes.op = "<op>";
  codes.bold = "<bold>";
  codes.rev = "<rev>";
  codes.smul = "<ul>";
  // The marks number colours as the terminal does, while cells have red and blue swapped: bits 0
  // and 2 change places. So cell colour 14 (1110) appears as fg11 (1011), and 1 as bg4.
  for (int color = 0; color < 16; ++color) {
    codes.setaf.push_back("<fg" + std::to_string(color) + ">");
    codes.setab.push_back("<bg" + std::to_string(color) + ">");
  }
  codes.civis = "<hide>";
  codes.cnorm = "<show>";
  codes.clear = "<clear>";
  codes.lastCellSafe = lastCellSafe;
  return codes;
}

const std::string kWhiteOnBlack = "<0><fg7><bg0>";

// Every row of an all-blank screen in one colour, drawn from the top left.
std::string BlankRows() {
  std::string out;
  for (int row = 0; row < kScreenRows; ++row) {
    // Row 0 needs no move because the clear leaves the cursor top left; later rows need one
    // because after the last column its place is not relied on.
    if (row > 0) out += "<" + std::to_string(row) + ",0>";
    out += std::string(kScreenCols, ' ');
  }
  return out;
}

// The default 7 on 0 equals an untouched cell's colours, so a test that leaves the colours out
// expects no colour codes.
void Put(CellScreen& screen, int row, int col, char ch, int fore = 7, int back = 0) {
  screen.Put(row, col,
             {static_cast<std::uint8_t>(ch), static_cast<std::uint8_t>(fore),
              static_cast<std::uint8_t>(back)});
}

struct ChangeCase {
  const char* name;
  ColorDepth depth;
  std::function<void(CellScreen&)> change;
  std::string expected;
  // A callable that does nothing rather than an empty std::function, which would throw when
  // ExpectChanges calls it.
  std::function<void(CellScreen&)> before = [](CellScreen&) {};
};

// Each case: the frame after `before` and then `change` sends exactly `expected`, and the
// same frame again sends nothing.
void ExpectChanges(const TerminalCodes& codes, const std::vector<ChangeCase>& cases) {
  for (const ChangeCase& c : cases) {
    ScreenWriter writer(codes, c.depth);
    CellScreen before;
    c.before(before);
    writer.Frame(before);
    CellScreen after = before;
    c.change(after);
    EXPECT_EQ(writer.Frame(after), c.expected) << c.name;
    EXPECT_EQ(writer.Frame(after), "") << c.name << ": sent twice";
  }
}

TEST(ScreenWriter, SendsOnlyTheChangedCells) {
  const std::vector<ChangeCase> cases = {
      {"no change", ColorDepth::Sixteen, [](CellScreen&) {}, ""},
      {"one cell", ColorDepth::Sixteen, [](CellScreen& s) { Put(s, 3, 5, 'A'); }, "<3,5>A"},
      {"one cell in other colours", ColorDepth::Sixteen,
       [](CellScreen& s) { Put(s, 3, 5, 'A', 14, 1); }, "<3,5><fg11><bg4>A"},
      {"a run", ColorDepth::Sixteen, [](CellScreen& s) { s.Text(7, 2, "abc", 7, 0); }, "<7,2>abc"},
      {"two runs on a row", ColorDepth::Sixteen,
       [](CellScreen& s) {
         s.Text(2, 10, "AB", 7, 0);
         s.Text(2, 40, "CD", 7, 0);
       },
       "<2,10>AB<2,40>CD"},
      {"a short gap is written again rather than jumped", ColorDepth::Sixteen,
       [](CellScreen& s) {
         // Column 11 is unchanged, yet one blank in the colours already set is shorter than the
         // move to column 12.
         Put(s, 2, 10, 'A');
         Put(s, 2, 12, 'B');
       },
       "<2,10>A B"},
      {"a gap in other colours is jumped", ColorDepth::Sixteen,
       [](CellScreen& s) {
         Put(s, 2, 10, 'A');
         Put(s, 2, 12, 'B');
       },
       "<2,10>A<2,12>B", [](CellScreen& s) { Put(s, 2, 11, ' ', 15, 1); }},
      {"colours changing within a run", ColorDepth::Sixteen,
       [](CellScreen& s) {
         Put(s, 4, 0, 'A');
         Put(s, 4, 1, 'B', 15, 1);
         Put(s, 4, 2, 'C');
       },
       "<4,0>A<fg15><bg4>B<fg7><bg0>C"},
      {"past the right margin the cursor is moved again", ColorDepth::Sixteen,
       [](CellScreen& s) {
         Put(s, 3, 79, 'A');
         Put(s, 4, 0, 'B');
       },
       "<3,79>A<4,0>B"},
      {"control bytes go out as their glyphs", ColorDepth::Sixteen,
       [](CellScreen& s) {
         // Sent raw, 0x1b would start an escape sequence and 0x9b is a control byte to some
         // terminals; their glyphs go out in UTF-8, and 0 as a blank.
         Put(s, 0, 0, '\x1b');
         Put(s, 0, 1, '\x07');
         Put(s, 0, 2, '\0');
         Put(s, 0, 3, '\x9b');
       },
       "<0,0>\u2190\u2022 \u00a2"},
      {"eight colours: a bright foreground is bold", ColorDepth::Eight,
       [](CellScreen& s) { Put(s, 1, 1, 'x', 14, 1); }, "<1,1><bold><fg3><bg4>x"},
      {"bold goes off only with everything else", ColorDepth::Eight,
       [](CellScreen& s) {
         // sgr0 drops the colours together with the bold, so the background is sent again although
         // it is the same for both cells.
         Put(s, 1, 1, 'x', 14, 1);
         Put(s, 1, 2, 'y', 7, 1);
       },
       "<1,1><bold><fg3><bg4>x<0><fg7><bg4>y"},
      {"eight colours: a bright background shows dark", ColorDepth::Eight,
       [](CellScreen& s) { Put(s, 1, 1, 'x', 0, 11); }, "<1,1><fg0><bg6>x"},
      {"eight colours: text in its own background is a blank", ColorDepth::Eight,
       [](CellScreen& s) { Put(s, 1, 1, 'x', 3, 3); }, "<1,1><bg6> "},
      {"eight colours: letters in bright white on white are underlined, lines and blanks not",
       ColorDepth::Eight,
       [](CellScreen& s) {
         // With eight colours 15 and 7 are the same white, so the letter could vanish; it is drawn
         // in black and underlined. A line or blank gets black without the underline, which is why
         // sgr0 comes before the line and again before the bold d.
         s.Text(1, 1, "M\xc4 e", 15, 7);
         Put(s, 1, 5, 'd', 8, 7);  // dark grey on white stays bold
       },
       "<1,1><ul><fg0><bg7>M<0><fg0><bg7>\u2500 <ul>e<0><bold><fg0><bg7>d"},
      {"underline comes on without the colours again", ColorDepth::Eight,
       [](CellScreen& s) {
         Put(s, 1, 1, 'a', 0, 7);
         Put(s, 1, 2, 'M', 15, 7);
       },
       "<1,1><fg0><bg7>a<ul>M"},
      {"no colours: a light background is reversed", ColorDepth::Mono,
       [](CellScreen& s) { Put(s, 1, 1, 'x', 0, 7); }, "<1,1><rev>x"},
      {"no colours: a bright foreground is bold", ColorDepth::Mono,
       [](CellScreen& s) { Put(s, 1, 1, 'x', 15, 1); }, "<1,1><bold>x"},
  };
  ExpectChanges(Codes(), cases);
}

// The codes above with the shorter forms a terminal like xterm has.
TerminalCodes ShortCodes() {
  TerminalCodes codes = Codes();
  codes.setBoth = [](int fore, int back) {
    return "<fg" + std::to_string(fore) + "bg" + std::to_string(back) + ">";
  };
  codes.ech = [](int count) { return "<ech" + std::to_string(count) + ">"; };
  codes.el = "<el>";
  codes.hpa = [](int col) { return "<col" + std::to_string(col) + ">"; };
  codes.cuf = [](int count) { return "<r" + std::to_string(count) + ">"; };
  codes.crlf = true;
  return codes;
}

TEST(ScreenWriter, UsesTheShorterFormsWhereTheTerminalHasThem) {
  // An erase must stop short of what stays: 70 blanks from column 10 reach the margin and take el,
  // while 30 end before the bar in column 40 and take ech. Reversed blanks are written, since an
  // erase is not relied on to leave reverse video.
  const std::vector<ChangeCase> cases = {
      {"both colours in one change", ColorDepth::Sixteen,
       [](CellScreen& s) { Put(s, 3, 5, 'A', 14, 1); }, "<3,5><fg11bg4>A"},
      {"blanks to the row's end are erased", ColorDepth::Sixteen,
       [](CellScreen& s) { s.Text(2, 10, std::string(70, ' '), 7, 0); }, "<2,10><el>",
       [](CellScreen& s) { s.Text(2, 10, std::string(70, 'x'), 7, 0); }},
      {"a run of blanks within a row is erased", ColorDepth::Sixteen,
       [](CellScreen& s) { s.Text(2, 10, std::string(30, ' '), 7, 0); }, "<2,10><ech30>",
       [](CellScreen& s) { s.Text(2, 10, std::string(30, 'x') + "|", 7, 0); }},
      {"a short run of blanks is written", ColorDepth::Sixteen,
       [](CellScreen& s) { s.Text(2, 10, "  ", 7, 0); }, "<2,10>  ",
       [](CellScreen& s) { s.Text(2, 10, "xx|", 7, 0); }},
      {"no erasing in reverse video", ColorDepth::Mono,
       [](CellScreen& s) { s.Text(2, 10, std::string(30, ' '), 0, 7); },
       "<2,10><rev>" + std::string(30, ' '),
       [](CellScreen& s) { s.Text(2, 10, std::string(30, 'x'), 0, 7); }},
      {"a jump along the row", ColorDepth::Sixteen,
       [](CellScreen& s) {
         // After A the cursor is in column 11, so 29 steps reach 40. That mark has 5 characters,
         // against 6 for the full move and 7 for the column move.
         Put(s, 2, 10, 'A');
         Put(s, 2, 40, 'B');
       },
       "<2,10>A<r29>B"},
      {"the start of the next row", ColorDepth::Sixteen,
       [](CellScreen& s) {
         Put(s, 2, 78, 'A');
         Put(s, 3, 0, 'B');
       },
       "<2,78>A\r\nB"},
  };
  ExpectChanges(ShortCodes(), cases);
}

TEST(ScreenWriter, ColourCodesOfAnyLengthGoOutWhole) {
  TerminalCodes codes = ShortCodes();
  const std::string yellow = "<" + std::string(45, 'y') + ">";
  codes.setaf[11] = yellow;
  codes.setBoth = [](int fore, int back) {
    return "<" + std::string(40, 'b') + std::to_string(fore) + "," + std::to_string(back) + ">";
  };
  const std::string both = "<" + std::string(40, 'b');
  const std::vector<ChangeCase> cases = {
      {"one colour", ColorDepth::Sixteen, [](CellScreen& s) { Put(s, 3, 5, 'A', 14, 0); },
       "<3,5>" + yellow + "A"},
      {"both colours, each time", ColorDepth::Sixteen,
       [](CellScreen& s) {
         // Both colours change at each cell, so the pair form is used each time, even for B, where
         // two single codes of 5 characters would be shorter.
         Put(s, 3, 5, 'A', 14, 1);
         Put(s, 3, 6, 'B', 7, 0);
         Put(s, 3, 7, 'C', 14, 1);
       },
       "<3,5>" + both + "11,4>A" + both + "7,0>B" + both + "11,4>C"},
  };
  ExpectChanges(codes, cases);
}

TEST(ScreenWriter, PastTheLastColumnCrLfStartsTheNextRowWhereWritingItDidNotWrap) {
  // After a write in column 79 the cursor is held on row 2, so CR LF leads to row 3. On a terminal
  // that wraps at once it would already be on row 3 and CR LF would land on row 4; hence the full
  // move in the second case.
  ExpectChanges(ShortCodes(), {{"the cursor held at the margin", ColorDepth::Sixteen,
                                [](CellScreen& s) {
                                  Put(s, 2, 79, 'A');
                                  Put(s, 3, 0, 'B');
                                },
                                "<2,79>A\r\nB"}});
  TerminalCodes wrapping = ShortCodes();
  wrapping.lastCellSafe = false;  // the cursor is already on the next row, or not
  ExpectChanges(wrapping, {{"the cursor wrapped at once", ColorDepth::Sixteen,
                            [](CellScreen& s) {
                              Put(s, 2, 79, 'A');
                              Put(s, 3, 0, 'B');
                            },
                            "<2,79>A<3,0>B"}});
}

// Where the clear fills the screen with the background colour set.
TerminalCodes ColourClearingCodes() {
  TerminalCodes codes = ShortCodes();
  codes.clearTakesColour = true;
  return codes;
}

TEST(ScreenWriter, FirstFrameIsClearedInTheCommonestBlankAndSendsTheRest) {
  ScreenWriter writer(ColourClearingCodes(), ColorDepth::Sixteen);
  CellScreen cells;
  // Blanks of 0 on 1 are the commonest: 23 rows less one letter, 1839 cells, against 76 in the
  // menu row. The clear is sent in that colour, so those cells need nothing more.
  cells.Fill(kScreenRect, Cell{' ', 0, 1});
  cells.Fill(Rect{0, 0, 1, 80}, Cell{' ', 0, 7});
  cells.Text(0, 2, "File", 0, 7);
  Put(cells, 3, 5, 'A', 15, 1);
  cells.Text(24, 0, std::string(80, '\xc4'), 0, 1);
  // The clear leaves the cursor top left, in the colours set: the menu row is erased, the
  // letter is all its own row needs.
  std::string lastRow;
  for (int col = 0; col < kScreenCols; ++col) lastRow += "\u2500";
  EXPECT_EQ(writer.Frame(cells),
            "<0><fg0bg4><clear><bg7>  File<el><3,5><fg15bg4>A<24,0><fg0>" + lastRow + "<hide>");
}

TEST(ScreenWriter, OnALargerTerminalTheColourClearIsTheBackgroundAroundTheCells) {
  ScreenWriter writer(ColourClearingCodes(), ColorDepth::Sixteen);
  writer.Forget(27, 84);
  CellScreen cells;
  cells.Fill(kScreenRect, Cell{' ', 0, 1});
  // Cleared in white on black, the colours around the form; every row of the form is then
  // erased in its own colour.
  std::string expected = "<0><fg7bg0><clear><1,2><fg0bg4><ech80>";
  // Each row uses ech and not el, because el would run on over the two columns right of the form
  // and paint them in its colour.
  for (int row = 2; row < 26; ++row) expected += "<" + std::to_string(row) + ",2><ech80>";
  EXPECT_EQ(writer.Frame(cells), expected + "<hide>");
}

TEST(ScreenWriter, FirstFrameClearsAndDrawsEverything) {
  ScreenWriter writer(Codes(), ColorDepth::Sixteen);
  EXPECT_EQ(writer.Frame(CellScreen{}), "<clear>" + kWhiteOnBlack + BlankRows() + "<hide>");
}

TEST(ScreenWriter, OnALargerTerminalTheCellsSitInTheMiddle) {
  ScreenWriter writer(Codes(), ColorDepth::Sixteen);
  writer.Forget(27, 84);
  EXPECT_EQ(writer.Top(), 1);
  EXPECT_EQ(writer.Left(), 2);
  CellScreen cells;
  // Cell column 79 lands in terminal column 81: 2 columns of margin and 79 cells give the 81
  // blanks before Z, and 2 more blanks fill the row to 84.
  Put(cells, 0, 79, 'Z', 15, 1);
  // The cells around the form get an explicit background.
  std::string expected = "<clear>" + kWhiteOnBlack + std::string(84, ' ') + "<1,0>" +
                         std::string(81, ' ') + "<fg15><bg4>Z<fg7><bg0>  ";
  for (int row = 2; row < 27; ++row)
    expected += "<" + std::to_string(row) + ",0>" + std::string(84, ' ');
  EXPECT_EQ(writer.Frame(cells), expected + "<hide>");
  // Changes go to the form's cells, where the terminal shows them.
  Put(cells, 24, 0, 'A');
  EXPECT_EQ(writer.Frame(cells), "<25,2>A");
}

TEST(ScreenWriter, WithoutDeferredWrapTheBottomRightCellIsNeverWritten) {
  ScreenWriter writer(Codes(false), ColorDepth::Sixteen);
  std::string rows = BlankRows();
  rows.pop_back();
  EXPECT_EQ(writer.Frame(CellScreen{}), "<clear>" + kWhiteOnBlack + rows + "<hide>");
  CellScreen cells;
  Put(cells, 24, 78, 'a');
  // Written in the last cell, b could make a terminal that wraps at once scroll; the writer leaves
  // it out, as it left out the last blank of the first frame.
  Put(cells, 24, 79, 'b');
  EXPECT_EQ(writer.Frame(cells), "<24,78>a");
}

TEST(ScreenWriter, CursorIsShownMovedAndHiddenOnlyWhenThatChanges) {
  ScreenWriter writer(Codes(), ColorDepth::Sixteen);
  CellScreen cells;
  writer.Frame(cells);
  struct Step {
    const char* name;
    std::function<void(CellScreen&)> change;
    std::string expected;
  };
  // The steps build on one another: cells and writer carry over, so their order matters. After r
  // is written in column 20 the cursor stands in 21, just where it belongs, and no move follows.
  const std::vector<Step> steps = {
      {"shown",
       [](CellScreen& s) {
         s.cursor = {{10, 20}};
       },
       "<10,20><show>"},
      {"moved",
       [](CellScreen& s) {
         s.cursor = {{10, 21}};
       },
       "<10,21>"},
      {"unchanged", [](CellScreen&) {}, ""},
      {"a cell written elsewhere: the cursor comes back", [](CellScreen& s) { Put(s, 2, 2, 'q'); },
       "<2,2>q<10,21>"},
      {"a cell written right before it: no move back", [](CellScreen& s) { Put(s, 10, 20, 'r'); },
       "<10,20>r"},
      {"off the screen: hidden",
       [](CellScreen& s) {
         // Rows end at 24, so a cursor on row 25 counts as none, and the next step, which removes
         // it, has nothing to send.
         s.cursor = {{25, 0}};
       },
       "<hide>"},
      {"hidden", [](CellScreen& s) { s.cursor.reset(); }, ""},
      {"shown where it stands",
       [](CellScreen& s) {
         s.cursor = {{10, 21}};
       },
       "<show>"},
  };
  for (const Step& step : steps) {
    step.change(cells);
    EXPECT_EQ(writer.Frame(cells), step.expected) << step.name;
  }
}

TEST(ScreenWriter, HandingOverResetsTheTerminalAndTheNextFrameIsComplete) {
  ScreenWriter writer(Codes(), ColorDepth::Sixteen);
  CellScreen cells;
  cells.cursor = {{1, 1}};
  writer.Frame(cells);
  EXPECT_EQ(writer.HandOver(), "<0><op><hide>");
  EXPECT_EQ(writer.HandOver(), "");
  // HandOver already hid the cursor, so the full frame after it ends without the hide; after
  // Forget the cursor's state is unknown too, and the hide is sent again.
  cells.cursor.reset();
  EXPECT_EQ(writer.Frame(cells), "<clear>" + kWhiteOnBlack + BlankRows());
  // After a resize or a stop nothing is assumed: someone else may have drawn meanwhile.
  writer.Forget(kScreenRows, kScreenCols);
  EXPECT_EQ(writer.Frame(cells), "<clear>" + kWhiteOnBlack + BlankRows() + "<hide>");
}

TEST(TerminalCodes, PaddingIsRemoved) {
  // Padding is a delay that terminfo writes into a string between $< and >, here 5, 50/ and 2*. It
  // is an instruction to the sender and would reach the screen as text if sent.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\033[H\033[2J", "\033[H\033[2J"},
      {"\033[H$<5>\033[2J$<50/>", "\033[H\033[2J"},
      {"$<2*>\033[m", "\033[m"},
      {"\033[m$<", "\033[m$<"},  // not padding: left as it is
      {"", ""},
  };
  for (const auto& [capability, expected] : cases) {
    EXPECT_EQ(WithoutPadding(capability), expected) << capability;
  }
}

}  // namespace
}  // namespace lumeno::terminal

/*
 * Feeds the bytes the screen writer makes for a frame to a model terminal and compares each cell
 * with the look it should have. The expected pens come from a table the constructor fills by
 * playing the terminal's own codes on a probe, so the comparison does not depend on the writer.
 * Cells are given in form coordinates, the model in terminal coordinates; Top() and Left() lead
 * from one to the other.
 */
#include "common/writer_on_model.h"

#include <sstream>
#include <utility>

#include "core/cp437.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminal_display.h"

namespace lumeno::terminal {

bool Appearance::operator==(const Appearance& other) const {
  if (ch != other.ch) return false;
  if (ch != U' ') return pen == other.pen;
  // A blank shows its background, or its foreground in reverse video.
  const auto fill = [](const Pen& p) {
    // The second value keeps the two kinds apart: back 4 gives (4, 0), fore 4 in reverse gives (4,
    // 1), and these differ. The rest of a blank's pen is ignored.
    return p.reverse ? std::pair(p.fore, 1) : std::pair(p.back, 0);
  };
  return fill(pen) == fill(other.pen);
}

std::ostream& operator<<(std::ostream& out, const Appearance& a) {
  // std::hex stays set on a stream, so std::dec has to follow before the colours.
  return out << "U+" << std::hex << static_cast<int>(a.ch) << std::dec << " fore " << a.pen.fore
             << " back " << a.pen.back << (a.pen.bold ? " bold" : "")
             << (a.pen.reverse ? " reverse" : "");
}

// BuiltinProfile has to know `term`, as its result is dereferenced at once.
WriterOnModel::WriterOnModel(const std::string& term, int rows, int cols)
    : WriterOnModel(*BuiltinProfile(term), rows, cols) {}

// Members are set up in the order the header declares them, and each of depth_, codes_ and writer_
// needs those before it.
WriterOnModel::WriterOnModel(const TerminalProfile& profile, int rows, int cols)
    : profile_(profile),
      depth_(DepthOf(profile_)),
      codes_(CodesFor(profile_, depth_)),
      writer_(codes_, depth_),
      model_(rows, cols, profile_.backColorErase),
      rows_(rows),
      cols_(cols) {
  writer_.Forget(rows_, cols_);
  // The pen the terminal's own codes give each look, played on a terminal of its own.
  const std::vector<PairColors> pairs = PairsFor(depth_);
  for (const bool underlined : {false, true}) {
    for (int colours = 0; colours < 256; ++colours) {
      // The foreground is the high half: 0x1E is fore 1 on back 14. Expected reads the table
      // through ColourByte, which has to pack the two the same way.
      const CellLook look = LookFor(depth_, colours >> 4, colours & 15);
      std::string sgr = codes_.sgr0;
      if (look.bold) sgr += codes_.bold;
      if (look.reverse) sgr += codes_.rev;
      if (look.underline && underlined) sgr += codes_.smul;
      for (const PairColors& pair : pairs) {
        if (pair.pair != look.pair) continue;
        sgr += codes_.setaf[static_cast<std::size_t>(pair.fore)];
        sgr += codes_.setab[static_cast<std::size_t>(pair.back)];
      }
      // A new probe for each look, so no attribute carries over from the one before.
      TerminalModel probe(1, 1, false);
      probe.Feed(sgr);
      pens_[underlined ? 1 : 0][static_cast<std::size_t>(colours)] = probe.CurrentPen();
    }
  }
}

std::vector<std::string> WriterOnModel::Frame(const CellScreen& cells) {
  std::vector<std::string> wrong;
  // Has to come before Feed, so that Written() reports this frame alone.
  model_.ForgetTouches();
  bytes_ = writer_.Frame(cells);
  model_.Feed(bytes_);
  wrong = model_.faults();
  int cellsWrong = 0;
  for (int row = 0; row < rows_ && cellsWrong < 5; ++row) {
    for (int col = 0; col < cols_ && cellsWrong < 5; ++col) {
      // Negative above or left of the form: with Top() at 2, terminal row 0 is form row -2, where
      // a blank is expected.
      const int formRow = row - Top();
      const int formCol = col - Left();
      const bool inForm = kScreenRect.Contains(formRow, formCol);
      const Cell cell = inForm ? cells.At(formRow, formCol) : Cell{' ', 7, 0};
      const ShownCell& shown = model_.At(row, col);
      const Appearance expected = Expected(cell);
      const Appearance actual{shown.ch, shown.pen};
      if (actual == expected) continue;
      ++cellsWrong;
      std::ostringstream line;
      line << "cell " << row << "," << col << " shows " << actual << ", not " << expected;
      wrong.push_back(line.str());
    }
  }
  const auto at = [](int row, int col) { return std::to_string(row) + "," + std::to_string(col); };
  if (cells.cursor) {
    const int row = cells.cursor->first + Top();
    const int col = cells.cursor->second + Left();
    if (!model_.CursorShown()) wrong.push_back("the cursor is hidden");
    if (model_.Row() != row || model_.Col() != col) {
      wrong.push_back("the cursor stands at " + at(model_.Row(), model_.Col()) + ", not " +
                      at(row, col));
    }
  } else if (!codes_.civis.empty() && model_.CursorShown()) {
    // A terminal without a code to hide the cursor may go on showing it.
    wrong.push_back("the cursor shows");
  }
  return wrong;
}

std::vector<std::pair<int, int>> WriterOnModel::Written() const {
  std::vector<std::pair<int, int>> written;
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      if (model_.At(row + Top(), col + Left()).written) written.emplace_back(row, col);
    }
  }
  return written;
}

Appearance WriterOnModel::Expected(const Cell& cell) const {
  // A look marked blank hides the glyph, so a space is expected whatever the cell holds.
  const bool blank = LookFor(depth_, cell.fore, cell.back).blank;
  const bool underlined = glyphs_[cell.ch].takesUnderline;
  return Appearance{blank ? U' ' : Cp437ToUnicode(cell.ch),
                    pens_[underlined ? 1 : 0][ColourByte(cell.fore, cell.back)]};
}

}  // namespace lumeno::terminal

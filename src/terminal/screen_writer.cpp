#include "terminal/screen_writer.h"

#include <algorithm>
#include <cstring>

namespace lumeno::terminal {
namespace {

bool InScreen(int row, int col) {
  return row >= 0 && row < kScreenRows && col >= 0 && col < kScreenCols;
}

// Beyond the 80x25 cells on a larger terminal.
constexpr Cell kBackground{' ', 7, 0};

// The blank most cells show, counted on every third cell; white on black where there is
// none.
Cell CommonBlank(const CellScreen& cells, const GlyphBytes& glyphs) {
  std::array<int, 256> counts{};
  for (int row = 0; row < kScreenRows; ++row) {
    const std::uint8_t* glyph = cells.Glyphs(row);
    const std::uint8_t* colours = cells.Colours(row);
    // The first column shifts with the row, so the sample runs diagonally and catches vertical
    // stripes of any column: row 0 reads 0, 3, 6, row 1 reads 1, 4, 7.
    for (int col = row % 3; col < kScreenCols; col += 3) {
      if (glyphs[glyph[col]].blank) ++counts[colours[col]];
    }
  }
  // Of equal counts max_element gives the first, so a tie goes to the lower colour byte.
  const auto most = std::max_element(counts.begin(), counts.end());
  if (*most == 0) return kBackground;
  const auto colours = static_cast<std::uint8_t>(most - counts.begin());
  return Cell{' ', ForeOf(colours), BackOf(colours)};
}

// Writes the glyphs of [col, to) at `at`, moving it on, while they are in the colours of
// `col` and in the line-drawing set or not as `lineDrawing` says; returns the first cell not
// written. Each slot is copied whole: `at` needs room for four bytes a glyph.
int WriteGlyphs(const GlyphBytes& slots, const std::uint8_t* glyphs, const std::uint8_t* colours,
                int col, int to, bool lineDrawing, char*& at) {
  const std::uint8_t colour = colours[col];
  char* out = at;
  for (; col < to && colours[col] == colour; ++col) {
    const GlyphSlot& slot = slots[glyphs[col]];
    if (slot.lineDrawing != lineDrawing) break;
    std::memcpy(out, slot.bytes.data(), slot.bytes.size());
    out += slot.size;
  }
  at = out;
  return col;
}

}  // namespace

// Once, at start-up: cold, so built for size.
[[gnu::cold]] ScreenWriter::ScreenWriter(TerminalCodes codes, ColorDepth depth)
    : codes_{std::move(codes.clear), std::move(codes.op),    std::move(codes.civis),
             std::move(codes.cnorm), std::move(codes.smacs), std::move(codes.rmacs),
             codes.clearTakesColour, codes.lastCellSafe},
      depth_(depth),
      motion_(std::move(codes.cup), std::move(codes.hpa), std::move(codes.cuf), codes.crlf),
      looks_(depth, LookCodes{std::move(codes.sgr0), std::move(codes.bold), std::move(codes.rev),
                              std::move(codes.smul), std::move(codes.setaf), std::move(codes.setab),
                              std::move(codes.setBoth)}),
      glyphs_(codes.glyphs),
      erasing_(std::move(codes.ech), std::move(codes.el)) {}

// Without shown_ the next Frame is a full one. state_.lineDrawing keeps its value, since FullFrame
// sends rmacs, where there is one, without looking at it.
void ScreenWriter::Forget(int rows, int cols) {
  shown_.reset();
  // Someone else may have written meanwhile (the shell, while the program was stopped).
  state_.cursor.reset();
  state_.look.reset();
  state_.cursorShown.reset();
  // A terminal smaller than the form counts as the form's size, which keeps the margins from going
  // negative. With 30 rows and 100 columns, top is (30 - 25) / 2 = 2 and left is (100 - 80) / 2 =
  // 10.
  place_.rows = std::max(rows, kScreenRows);
  place_.cols = std::max(cols, kScreenCols);
  place_.top = (place_.rows - kScreenRows) / 2;
  place_.left = (place_.cols - kScreenCols) / 2;
  motion_.SetOrigin(place_.top, place_.left);
}

std::string_view ScreenWriter::Frame(const CellScreen& cells) {
  // Room for a whole screen at once, so that building it does not copy it as it grows.
  out_.Start(shown_ ? 4096 : static_cast<std::size_t>(place_.rows * place_.cols) * 4);
  if (shown_) {
    for (int row = 0; row < kScreenRows; ++row) ChangedRow(cells, row);
  } else {
    FullFrame(cells);
  }
  PlaceCursor(cells);
  shown_ = cells;
  return out_.View();
}

std::string ScreenWriter::HandOver() {
  std::string out;
  if (state_.lineDrawing) {
    out += codes_.rmacs;
    state_.lineDrawing = false;
  }
  if (!state_.look || !state_.look->SameAttributes(kNormalLook)) {
    out += looks_.sgr0();
    out += codes_.op;
    state_.look = kNormalLook;
  }
  // An unset optional differs from false as well, so an unknown cursor state also sends civis.
  if (state_.cursorShown != false) {
    out += codes_.civis;
    state_.cursorShown = false;
  }
  shown_.reset();
  state_.cursor.reset();
  return out;
}

// Only on a terminal too small for the form: cold, so built for size.
[[gnu::cold]] std::string ScreenWriter::Notice(int rows, int cols, std::string_view text) {
  out_.Start(static_cast<std::size_t>(rows * cols) + 64);
  state_.look.reset();
  SetLook(LookFor(depth_, 7, 0));
  out_.Add(codes_.clear);
  const auto width = static_cast<std::size_t>(std::max(cols, 1));
  int row = 0;
  std::size_t start = 0;
  while (start < text.size() && row < rows) {
    std::size_t end = text.size();
    if (end - start > width) {
      end = text.rfind(' ', start + width);
      if (end == std::string_view::npos || end <= start) end = start + width;
    }
    out_.Add(motion_.ToTerminalCell(row++, 0));
    out_.Add(text.substr(start, end - start));
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  out_.Add(codes_.civis);
  state_.cursorShown = false;
  shown_.reset();
  state_.cursor.reset();
  return std::string(out_.View());
}

void ScreenWriter::FullFrame(const CellScreen& cells) {
  if (!codes_.rmacs.empty()) {
    out_.Add(codes_.rmacs);
    state_.lineDrawing = false;
  }
  // Around the form the clear's colour is the background's.
  const bool margins = place_.rows > kScreenRows || place_.cols > kScreenCols;
  const Cell blank = margins ? kBackground : CommonBlank(cells, glyphs_);
  // A blank that relies on reverse video is not left to the clear; PaintedFrame writes such a
  // screen cell by cell.
  if (codes_.clearTakesColour && !looks_.Of(ColourByte(blank.fore, blank.back)).reverse) {
    ClearedFrame(cells, blank);
  } else {
    PaintedFrame(cells);
  }
}

// The look has to be set before the clear that fills with it. Filling shown_ with the same blank
// then lets ChangedRow write just the cells that differ from it.
void ScreenWriter::ClearedFrame(const CellScreen& cells, const Cell& blank) {
  SetLook(looks_.Of(ColourByte(blank.fore, blank.back)));
  out_.Add(codes_.clear);
  // The clear leaves the cursor at the terminal's top left.
  if (place_.top == 0 && place_.left == 0) {
    // state_.cursor counts in cells of the form, so the terminal's corner has a value in it only
    // when the form begins there.
    state_.cursor = std::pair(0, 0);
  } else {
    state_.cursor.reset();
  }
  shown_.emplace();
  shown_->Fill(kScreenRect, blank);
  for (int row = 0; row < kScreenRows; ++row) ChangedRow(cells, row);
}

void ScreenWriter::PaintedFrame(const CellScreen& cells) {
  out_.Add(codes_.clear);
  const int right = place_.cols - place_.left - kScreenCols;  // cells right of the form
  for (int row = 0; row < place_.rows; ++row) {
    if (row > 0) out_.Add(motion_.ToTerminalCell(row, 0));
    const int formRow = row - place_.top;
    // Writing the terminal's bottom right cell can scroll the screen. The last row therefore stops
    // one cell short: in the right margin if there is one, otherwise through WritableEnd.
    const int lastCell = !codes_.lastCellSafe && row == place_.rows - 1 ? 1 : 0;
    if (formRow < 0 || formRow >= kScreenRows) {
      PaintBackground(place_.cols - lastCell);
      continue;
    }
    PaintBackground(place_.left);
    PaintCells(cells, formRow, 0, WritableEnd(formRow));
    PaintBackground(right - (right > 0 ? lastCell : 0));
  }
  // At the right margin the terminal may wrap or hold the cursor.
  state_.cursor.reset();
}

void ScreenWriter::ChangedRow(const CellScreen& cells, int r) {
  const RowCells row(cells, *shown_, r);
  if (std::memcmp(row.glyphs, row.shownGlyphs, kScreenCols) == 0 &&
      std::memcmp(row.colours, row.shownColours, kScreenCols) == 0) {
    return;
  }
  const int end = WritableEnd(r);
  for (int col = row.NextChange(0, end); col < end; col = row.NextChange(col, end)) {
    // Changed cells next to each other go out in one stretch: runs of glyphs, and runs of
    // blanks where they are not erased.
    int stop = col;
    BlankRun erased;
    while (stop < end && row.Changed(stop)) {
      if (Blank(row.glyphs[stop], row.colours[stop])) {
        // A lone blank is written: no code erases one cell in fewer bytes.
        if (stop + 1 == kScreenCols || !Blank(row.glyphs[stop + 1], row.colours[stop + 1])) {
          ++stop;
          continue;
        }
        const BlankRun run =
            erasing_.Choose(row, r, stop, place_.cols == kScreenCols, looks_, glyphs_, motion_);
        if (run.erase) {
          erased = run;
          break;
        }
        stop = std::min(std::max(run.end, stop + 1), end);
        continue;
      }
      ++stop;
      while (stop < end && row.Changed(stop) && !Blank(row.glyphs[stop], row.colours[stop])) {
        ++stop;
      }
    }
    if (stop > col) {
      MoveTo(cells, r, col);
      PaintCells(cells, r, col, stop);
    }
    if (erased.erase) {
      Erase(cells, r, stop, erased.end);
      stop = erased.end;
    }
    col = stop;
  }
}

void ScreenWriter::PaintCells(const CellScreen& cells, int row, int from, int to) {
  const std::uint8_t* glyphs = cells.Glyphs(row);
  const std::uint8_t* colours = cells.Colours(row);
  for (int col = from; col < to;) {
    const std::uint8_t colour = colours[col];
    // Where the look underlines, it does so only on the glyphs that show it.
    const bool underlines = looks_.Underlines(colour);
    const bool underlined = underlines && glyphs_[glyphs[col]].takesUnderline;
    // The look as the table holds it, copied only where the glyph takes its underline away.
    CellLook withoutUnderline;
    const CellLook* lookOf = &looks_.OfColours(colour);
    if (underlines && !underlined) {
      withoutUnderline = looks_.Of(colour, false);
      lookOf = &withoutUnderline;
    }
    const CellLook& look = *lookOf;
    if (!state_.look || !state_.look->SameAttributes(look)) SetLook(look);
    // The cells in this look: where it underlines or is blank, found first; otherwise the
    // glyphs are written up to the next colours.
    int stop = to;
    if (underlines || look.blank) {
      stop = col + 1;
      while (stop < to && colours[stop] == colour &&
             (!underlines || glyphs_[glyphs[stop]].takesUnderline == underlined)) {
        ++stop;
      }
    }
    if (look.blank) {
      LineDrawing(false);
      out_.Repeat(' ', static_cast<std::size_t>(stop - col));
      col = stop;
      continue;
    }
    // The glyphs in one character set at a time, into room made once for all of them.
    while (col < stop && colours[col] == colour) {
      LineDrawing(glyphs_[glyphs[col]].lineDrawing);
      char* at = out_.Open(GlyphSlot{}.bytes.size() * static_cast<std::size_t>(stop - col));
      col = WriteGlyphs(glyphs_, glyphs, colours, col, stop, state_.lineDrawing, at);
      out_.Close(at);
    }
  }
  if (to + place_.left < place_.cols) {
    state_.cursor = std::pair(row, to);
  } else if (codes_.lastCellSafe) {
    // At the right margin the cursor stays on the row, on its last cell or about to wrap:
    // one past the row's end, from where CR LF or a column move still lead on.
    state_.cursor = std::pair(row, kScreenCols);
  } else {
    state_.cursor.reset();
  }
}

// Leaves state_.cursor untouched, so it no longer tells the truth afterwards; PaintedFrame resets
// it once all rows are out.
void ScreenWriter::PaintBackground(int count) {
  if (count <= 0) return;
  const CellLook& look = looks_.Of(ColourByte(kBackground.fore, kBackground.back));
  if (!state_.look || !state_.look->SameAttributes(look)) SetLook(look);
  LineDrawing(false);
  out_.Repeat(' ', static_cast<std::size_t>(count));
}

void ScreenWriter::MoveFrom(const CellScreen& cells, int row, int col) {
  const std::string& move = motion_.Shortest(state_.cursor, row, col);
  // A few unchanged cells in the look already set are cheaper to write again than a
  // cursor move over them.
  if (state_.cursor && state_.cursor->first == row && state_.cursor->second < col && state_.look) {
    const int from = state_.cursor->second;
    const std::uint8_t* glyphs = cells.Glyphs(row);
    const std::uint8_t* colours = cells.Colours(row);
    std::size_t bytes = 0;
    int gap = from;
    for (; gap < col; ++gap) {
      const GlyphSlot& slot = glyphs_[glyphs[gap]];
      const CellLook& look = looks_.Of(colours[gap], slot.takesUnderline);
      if (!look.SameAttributes(*state_.look)) break;
      if (slot.lineDrawing != state_.lineDrawing) break;
      bytes += look.blank ? 1 : slot.size;
      if (bytes >= move.size()) break;
    }
    if (gap == col) {
      PaintCells(cells, row, from, col);
      return;
    }
  }
  out_.Add(move);
  state_.cursor = std::pair(row, col);
}

void ScreenWriter::Erase(const CellScreen& cells, int row, int col, int end) {
  // The move goes first, while the old look may still match the cells passed over and let MoveTo
  // rewrite them.
  MoveTo(cells, row, col);
  const CellLook& look = looks_.Of(cells.Colours(row)[col]);
  if (!state_.look || !state_.look->SameAttributes(look)) SetLook(look);
  // Erasing does not move the cursor, so state_.cursor still holds. The second argument is true
  // only when nothing of the terminal's row lies beyond the run.
  out_.Add(erasing_.Code(end - col, end == kScreenCols && place_.cols == kScreenCols));
}

void ScreenWriter::SetLook(const CellLook& look) {
  if (LookChanges::StartsAfresh(state_.look, look)) {
    // Attributes off may take the character set with them.
    LineDrawing(false);
    looks_.AppendAfresh(out_, look);
  } else {
    looks_.AppendChange(out_, *state_.look, look);
  }
  state_.look = look;
}

void ScreenWriter::PlaceCursor(const CellScreen& cells) {
  if (cells.cursor && InScreen(cells.cursor->first, cells.cursor->second)) {
    // The move precedes cnorm, so a hidden cursor appears in its new place. A position outside the
    // form hides it instead.
    if (state_.cursor != cells.cursor) {
      out_.Add(motion_.Shortest(state_.cursor, cells.cursor->first, cells.cursor->second));
      state_.cursor = cells.cursor;
    }
    if (state_.cursorShown != true) {
      out_.Add(codes_.cnorm);
      state_.cursorShown = true;
    }
  } else if (state_.cursorShown != false) {
    out_.Add(codes_.civis);
    state_.cursorShown = false;
  }
}

// On an 80x25 terminal without lastCellSafe, row 24 ends at 79. With 100 columns the left margin
// is 10, and 10 + 80 falls short of the edge, so it ends at 80.
int ScreenWriter::WritableEnd(int row) const {
  const bool bottomRight =
      row + place_.top == place_.rows - 1 && place_.left + kScreenCols == place_.cols;
  return !codes_.lastCellSafe && bottomRight ? kScreenCols - 1 : kScreenCols;
}

}  // namespace lumeno::terminal

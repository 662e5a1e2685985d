#include "terminal/screen_writer.h"

#include <algorithm>
#include <cstring>

#include "core/cp437.h"
#include "core/utf8.h"

namespace lumeno::tk {
namespace {

// Looks that send the same attributes share a key; `blank` only changes the glyph.
constexpr int kLookKeys = 8;  // per pair
int LookKey(const CellLook& look) {
  return look.pair * kLookKeys + (look.underline ? 4 : 0) + (look.bold ? 2 : 0) +
         (look.reverse ? 1 : 0);
}

// Glyphs that show an underline as a mark of their own: not blanks, box lines or blocks,
// where it would run along the line or through the block.
bool TakesUnderline(std::uint8_t ch) {
  return ch != 0 && ch != ' ' && ch != 0xFF && !(ch >= 0xB0 && ch <= 0xDF);
}

bool InScreen(int row, int col) {
  return row >= 0 && row < kScreenRows && col >= 0 && col < kScreenCols;
}

// Beyond the 80x25 cells on a larger terminal.
constexpr Cell kBackground{' ', 7, 0};

}  // namespace

ScreenWriter::ScreenWriter(TerminalCodes codes, ColorDepth depth)
    : codes_(std::move(codes)),
      depth_(depth),
      glyphs_(codes_.glyphs ? *codes_.glyphs : GlyphsFor(Charset::Utf8)) {
  for (const PairColors& pair : PairsFor(depth)) {
    const auto index = static_cast<std::size_t>(pair.pair);
    if (pairs_.size() <= index) pairs_.resize(index + 1);
    pairs_[index] = pair;
  }
  for (int fore = 0; fore < 16; ++fore) {
    for (int back = 0; back < 16; ++back) {
      const auto index = static_cast<std::size_t>(fore * 16 + back);
      looks_[index] = LookFor(depth, fore, back);
      plainLooks_[index] = looks_[index];
      plainLooks_[index].underline = false;
    }
  }
  sgrs_.resize((std::max<std::size_t>(pairs_.size(), 1)) * kLookKeys);
  moves_.resize(static_cast<std::size_t>(kScreenRows * kScreenCols));
  for (int byte = 0; byte < 256; ++byte) {
    const auto index = static_cast<std::size_t>(byte);
    blankGlyph_[index] = glyphs_[index].bytes == " ";
    takesUnderline_[index] = TakesUnderline(static_cast<std::uint8_t>(byte));
  }
}

void ScreenWriter::Forget(int rows, int cols) {
  shown_.reset();
  at_.reset();
  // Someone else may have written meanwhile (the shell, while the program was stopped).
  look_ = kUnknown;
  visible_.reset();
  rows_ = std::max(rows, kScreenRows);
  cols_ = std::max(cols, kScreenCols);
  const int top = (rows_ - kScreenRows) / 2;
  const int left = (cols_ - kScreenCols) / 2;
  if (top != top_ || left != left_) {
    top_ = top;
    left_ = left;
    for (std::string& move : moves_) move.clear();
    for (std::string& move : hpa_) move.clear();
  }
}

std::string ScreenWriter::Frame(const CellScreen& cells) {
  out_.clear();
  // Room for a whole screen at once, so that building it does not copy it as it grows.
  out_.reserve(shown_ ? 4096 : static_cast<std::size_t>(rows_ * cols_) * 4);
  if (shown_) {
    ChangedCells(cells);
  } else {
    FullFrame(cells);
  }
  PlaceCursor(cells);
  shown_ = cells;
  return std::move(out_);
}

std::string ScreenWriter::HandOver() {
  std::string out;
  if (lineDrawing_) {
    out += codes_.rmacs;
    lineDrawing_ = false;
  }
  if (look_ != kNormal) {
    out += codes_.sgr0;
    out += codes_.op;
    look_ = kNormal;
  }
  if (visible_ != false) {
    out += codes_.civis;
    visible_ = false;
  }
  shown_.reset();
  at_.reset();
  return out;
}

std::string ScreenWriter::Notice(int rows, int cols, std::string_view text) {
  out_.clear();
  look_ = kUnknown;
  const CellLook look = LookFor(depth_, 7, 0);
  ChangeLook(look, LookKey(look));
  out_ += codes_.clear;
  const auto width = static_cast<std::size_t>(std::max(cols, 1));
  int row = 0;
  std::size_t start = 0;
  while (start < text.size() && row < rows) {
    std::size_t end = text.size();
    if (end - start > width) {
      end = text.rfind(' ', start + width);
      if (end == std::string_view::npos || end <= start) end = start + width;
    }
    out_ += codes_.cup(row++, 0);
    out_ += text.substr(start, end - start);
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  out_ += codes_.civis;
  visible_ = false;
  shown_.reset();
  at_.reset();
  return std::move(out_);
}

const std::string& ScreenWriter::Move(int row, int col) {
  std::string& move = moves_[static_cast<std::size_t>(row * kScreenCols + col)];
  if (move.empty()) move = codes_.cup(row + top_, col + left_);
  return move;
}

const std::string& ScreenWriter::Sgr(const CellLook& look) {
  std::string& sgr = sgrs_[static_cast<std::size_t>(LookKey(look))];
  if (!sgr.empty()) return sgr;
  sgr = codes_.sgr0;
  if (look.bold) sgr += codes_.bold;
  if (look.reverse) sgr += codes_.rev;
  if (look.underline) sgr += codes_.smul;
  if (look.pair > 0) {
    const PairColors& colors = pairs_[static_cast<std::size_t>(look.pair)];
    const auto fore = static_cast<std::size_t>(colors.fore);
    const auto back = static_cast<std::size_t>(colors.back);
    if (codes_.setBoth) {
      sgr += codes_.setBoth(colors.fore, colors.back);
    } else {
      if (fore < codes_.setaf.size()) sgr += codes_.setaf[fore];
      if (back < codes_.setab.size()) sgr += codes_.setab[back];
    }
  }
  return sgr;
}

void ScreenWriter::ChangeLook(const CellLook& look, int key) {
  const int oldPair = look_ / kLookKeys;
  const bool oldUnderline = (look_ & 4) != 0;
  const bool oldBold = (look_ & 2) != 0;
  const bool oldReverse = (look_ & 1) != 0;
  // Bold, reverse and underline only go off together with everything else, through sgr0;
  // what only adds to the attributes set, or changes a colour, sends just that.
  if (look_ < 0 || (oldBold && !look.bold) || (oldReverse && !look.reverse) ||
      (oldUnderline && !look.underline) || (oldPair > 0) != (look.pair > 0)) {
    LineDrawing(false);  // attributes off may take the character set with them
    out_ += Sgr(look);
    look_ = key;
    return;
  }
  if (look.bold && !oldBold) out_ += codes_.bold;
  if (look.reverse && !oldReverse) out_ += codes_.rev;
  if (look.underline && !oldUnderline) out_ += codes_.smul;
  if (look.pair > 0) {
    const PairColors& from = pairs_[static_cast<std::size_t>(oldPair)];
    const PairColors& to = pairs_[static_cast<std::size_t>(look.pair)];
    const auto fore = static_cast<std::size_t>(to.fore);
    const auto back = static_cast<std::size_t>(to.back);
    if (from.fore != to.fore && from.back != to.back && codes_.setBoth) {
      out_ += Both(to.fore, to.back);
    } else {
      if (from.fore != to.fore && fore < codes_.setaf.size()) out_ += codes_.setaf[fore];
      if (from.back != to.back && back < codes_.setab.size()) out_ += codes_.setab[back];
    }
  }
  look_ = key;
}

bool ScreenWriter::Writable(int row, int col) const {
  return codes_.lastCellSafe || row + top_ != rows_ - 1 || col + left_ != cols_ - 1;
}

void ScreenWriter::Advance(int row, int col) {
  // At the right margin the terminal may wrap or hold the cursor: either way, unknown.
  if (col + left_ + 1 < cols_) {
    at_ = std::pair(row, col + 1);
  } else {
    at_.reset();
  }
}

void ScreenWriter::Put(int row, int col, const Cell& cell) {
  PutCell(cell);
  Advance(row, col);
}

void ScreenWriter::Glyph(std::uint8_t ch) {
  const tk::Glyph& glyph = glyphs_[ch];
  LineDrawing(glyph.lineDrawing);
  if (glyph.bytes.size() == 1) {
    out_ += glyph.bytes[0];
  } else {
    out_ += glyph.bytes;
  }
}

void ScreenWriter::LineDrawing(bool on) {
  if (on == lineDrawing_) return;
  out_ += on ? codes_.smacs : codes_.rmacs;
  lineDrawing_ = on;
}

const std::string& ScreenWriter::Both(int fore, int back) {
  std::string& bytes = both_[static_cast<std::size_t>((fore & 15) * 16 + (back & 15))];
  if (bytes.empty()) bytes = codes_.setBoth(fore, back);
  return bytes;
}

const std::string& ScreenWriter::Cached(Cache& cache, const std::function<std::string(int)>& code,
                                        int n) {
  std::string& bytes = cache[static_cast<std::size_t>(n)];
  if (bytes.empty() && code) bytes = code(n);
  return bytes;
}

const std::string& ScreenWriter::Hpa(int col) {
  std::string& bytes = hpa_[static_cast<std::size_t>(col)];
  if (bytes.empty() && codes_.hpa) bytes = codes_.hpa(col + left_);
  return bytes;
}

// The shortest of the moves the terminal has from the cursor's cell, if known.
const std::string& ScreenWriter::MoveBytes(int row, int col) {
  const std::string* best = &Move(row, col);
  const auto consider = [&best](const std::string& candidate) {
    if (!candidate.empty() && candidate.size() < best->size()) best = &candidate;
  };
  if (at_ && at_->first == row) {
    consider(Hpa(col));
    if (col > at_->second) consider(Cached(cuf_, codes_.cuf, col - at_->second));
  } else if (at_ && codes_.crlf && col == 0 && left_ == 0 && at_->first + 1 == row) {
    consider(crlf_);
  }
  return *best;
}

void ScreenWriter::MoveTo(int row, int col, const CellScreen& cells) {
  if (at_ && *at_ == std::pair(row, col)) return;
  const std::string& move = MoveBytes(row, col);
  // A few unchanged cells in the colours already set are cheaper to write again than a
  // cursor move over them.
  if (at_ && at_->first == row && at_->second < col && look_ >= 0) {
    std::size_t bytes = 0;
    int gap = at_->second;
    for (; gap < col; ++gap) {
      const Cell& cell = cells.At(row, gap);
      const CellLook& look = Look(cell);
      if (LookKey(look) != look_) break;
      if (glyphs_[cell.ch].lineDrawing != lineDrawing_) break;
      bytes += look.blank ? 1 : glyphs_[cell.ch].bytes.size();
      if (bytes >= move.size()) break;
    }
    if (gap == col) {
      for (int c = at_->second; c < col; ++c) Put(row, c, cells.At(row, c));
      return;
    }
  }
  out_ += move;
  at_ = std::pair(row, col);
}

// A changed blank at `col` starts a run of blanks in one look, up to its last changed
// cell or, where the terminal can erase to the end of the row, the row's end: erased
// where that is cheaper than writing the blanks out.
ScreenWriter::BlankRun ScreenWriter::BlankRunAt(const CellScreen& cells, int row, int col) {
  if (!codes_.ech && codes_.el.empty()) return {col, false};
  const auto blankIn = [this, &cells, row](int c, int key) {
    const Cell& cell = cells.At(row, c);
    const CellLook& look = Look(cell);
    return LookKey(look) == key && (look.blank || blankGlyph_[cell.ch]);
  };
  const Cell& first = cells.At(row, col);
  const CellLook& look = Look(first);
  // Erased cells take the background colour, not reverse video.
  if ((!look.blank && !blankGlyph_[first.ch]) || look.pair == 0 || look.reverse) {
    return {col, false};
  }
  const int key = LookKey(look);
  int end = col;
  int lastChanged = col;
  for (int c = col; c < kScreenCols && blankIn(c, key); ++c) {
    end = c + 1;
    if (!(cells.At(row, c) == shown_->At(row, c))) lastChanged = c;
  }
  const bool toRowEnd = end == kScreenCols && cols_ == kScreenCols && !codes_.el.empty();
  if (!toRowEnd) end = lastChanged + 1;
  const BlankRun written{lastChanged + 1, false};
  const std::string& erase = toRowEnd ? codes_.el : Cached(ech_, codes_.ech, end - col);
  if (erase.empty()) return written;
  // Erasing leaves the cursor at the run's start; writing takes it to the run's end.
  int next = end;
  while (next < kScreenCols && cells.At(row, next) == shown_->At(row, next)) ++next;
  std::size_t writeCost = static_cast<std::size_t>(end - col);
  std::size_t eraseCost = erase.size();
  if (next < kScreenCols) {
    const auto jump = [this, row, next](int from) {
      const std::string& right = Cached(cuf_, codes_.cuf, next - from);
      return right.empty() ? Move(row, next).size() : right.size();
    };
    eraseCost += jump(col);
    writeCost += next == end ? 0 : jump(end);
  }
  return eraseCost < writeCost ? BlankRun{end, true} : written;
}

void ScreenWriter::Erase(int row, int col, int end, const CellScreen& cells) {
  MoveTo(row, col, cells);
  const CellLook& look = Look(cells.At(row, col));
  const int key = LookKey(look);
  if (key != look_) ChangeLook(look, key);
  const bool toRowEnd = end == kScreenCols && cols_ == kScreenCols && !codes_.el.empty();
  out_ += toRowEnd ? codes_.el : Cached(ech_, codes_.ech, end - col);
}

// The cell's look and glyph at the cursor, which the caller keeps track of.
void ScreenWriter::PutCell(const Cell& cell) {
  const CellLook& look = Look(cell);
  const int key = LookKey(look);
  if (key != look_) ChangeLook(look, key);
  if (look.blank) {
    LineDrawing(false);
    out_ += ' ';
  } else {
    Glyph(cell.ch);
  }
}

void ScreenWriter::FullFrame(const CellScreen& cells) {
  if (!codes_.rmacs.empty()) {
    out_ += codes_.rmacs;
    lineDrawing_ = false;
  }
  out_ += codes_.clear;
  for (int row = 0; row < rows_; ++row) {
    if (row > 0) out_ += codes_.cup(row, 0);
    const int formRow = row - top_;
    for (int col = 0; col < cols_; ++col) {
      if (!codes_.lastCellSafe && row == rows_ - 1 && col == cols_ - 1) continue;
      const int formCol = col - left_;
      PutCell(InScreen(formRow, formCol) ? cells.At(formRow, formCol) : kBackground);
    }
  }
  // At the right margin the terminal may wrap or hold the cursor.
  at_.reset();
}

void ScreenWriter::ChangedCells(const CellScreen& cells) {
  static_assert(sizeof(Cell) == 3, "rows are compared as bytes");
  for (int row = 0; row < kScreenRows; ++row) {
    if (std::memcmp(&cells.At(row, 0), &shown_->At(row, 0), sizeof(Cell) * kScreenCols) == 0) {
      continue;
    }
    for (int col = 0; col < kScreenCols;) {
      if (cells.At(row, col) == shown_->At(row, col) || !Writable(row, col)) {
        ++col;
        continue;
      }
      const Cell& first = cells.At(row, col);
      if (Look(first).blank || blankGlyph_[first.ch]) {
        const BlankRun run = BlankRunAt(cells, row, col);
        if (run.erase) {
          Erase(row, col, run.end, cells);
          col = run.end;
          continue;
        }
        MoveTo(row, col, cells);
        for (const int end = std::max(run.end, col + 1); col < end; ++col) {
          if (Writable(row, col)) Put(row, col, cells.At(row, col));
        }
        continue;
      }
      // A run of changed glyphs goes out in one stretch.
      MoveTo(row, col, cells);
      do {
        Put(row, col, cells.At(row, col));
        ++col;
      } while (col < kScreenCols && !(cells.At(row, col) == shown_->At(row, col)) &&
               !Look(cells.At(row, col)).blank && !blankGlyph_[cells.At(row, col).ch] &&
               Writable(row, col));
    }
  }
}

void ScreenWriter::PlaceCursor(const CellScreen& cells) {
  if (cells.cursor && InScreen(cells.cursor->first, cells.cursor->second)) {
    if (!at_ || *at_ != *cells.cursor) {
      out_ += Move(cells.cursor->first, cells.cursor->second);
      at_ = cells.cursor;
    }
    if (visible_ != true) {
      out_ += codes_.cnorm;
      visible_ = true;
    }
  } else if (visible_ != false) {
    out_ += codes_.civis;
    visible_ = false;
  }
}

}  // namespace lumeno::tk

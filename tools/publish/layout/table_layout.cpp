#include "publish/layout/table_layout.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "book/record_layout.h"
#include "publish/layout/block_layout.h"
#include "publish/layout/line_cells.h"

namespace lumeno::publish {
namespace {

constexpr std::size_t kWidth = book::page_layout::kLineWidth;
constexpr std::uint8_t kSingleRule = 0xC4;  // ─
constexpr std::size_t kColumnGap = 2;
constexpr std::size_t kNarrowestColumn = 3;
constexpr std::uint8_t kSide = 0xB3;  // │
// A box's side and a blank on either side of each of its cells.
constexpr std::size_t kBoxedGap = 3;

// The joints of a box's rule: at its left, between columns, at its right.
struct RuleJoints {
  std::uint8_t left, middle, right;
};
constexpr RuleJoints kTopRule{0xDA, 0xC2, 0xBF};     // ┌ ┬ ┐
constexpr RuleJoints kInnerRule{0xC3, 0xC5, 0xB4};   // ├ ┼ ┤
constexpr RuleJoints kBottomRule{0xC0, 0xC1, 0xD9};  // └ ┴ ┘

// Cells in lines of at most `width`, by words; a longer word goes on in the next line.
std::vector<Cells> Fitted(const Cells& cells, std::size_t width) {
  std::vector<Cells> lines;
  Cells line;
  for (const Word& word : InlineWords(cells)) {
    if (!line.empty() && line.size() + 1 + word.cells.size() > width) {
      lines.push_back(std::exchange(line, {}));
    }
    if (!line.empty())
      line.push_back({' ', false, word.cells.front().column, word.cells.front().line});
    for (const Cell& cell : word.cells) {
      if (line.size() == width) lines.push_back(std::exchange(line, {}));
      line.push_back(cell);
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(std::move(line));
  return lines;
}

// Each column as wide as its widest cell, the widest columns giving way until all fit in
// `room`: every column is capped at one width.
std::vector<std::size_t> ColumnWidths(const TableBlock& table, std::size_t columns,
                                      std::size_t room) {
  std::vector<std::size_t> widths(columns, 0);
  for (const auto& row : table.rows) {
    for (std::size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  std::size_t cap = 0;
  for (const std::size_t w : widths) cap = std::max(cap, w);
  const auto total = [&](std::size_t limit) {
    std::size_t sum = 0;
    for (const std::size_t w : widths) sum += std::min(w, limit);
    return sum;
  };
  while (cap > kNarrowestColumn && total(cap) > room) --cap;
  for (std::size_t& w : widths) w = std::max<std::size_t>(1, std::min(w, cap));
  return widths;
}

class RowWriter {
 public:
  RowWriter(const TableBlock& table, std::vector<std::size_t> widths, bool boxed = false)
      : table_(table), widths_(std::move(widths)), boxed_(boxed) {
    const auto& first = table.rows.front();
    if (!first.empty() && !first.front().empty()) origin_ = first.front().front();
  }

  // A row's lines: as many as its tallest cell needs.
  void Row(const std::vector<Cells>& row, std::vector<Cells>& lines) const {
    std::vector<std::vector<Cells>> cells(widths_.size());
    std::size_t height = 1;
    for (std::size_t c = 0; c < widths_.size(); ++c) {
      cells[c] = Fitted(c < row.size() ? row[c] : Cells{}, widths_[c]);
      height = std::max(height, cells[c].size());
    }
    for (std::size_t h = 0; h < height; ++h) {
      Cells line;
      for (std::size_t c = 0; c < widths_.size(); ++c) {
        if (boxed_) {
          Sign(line, kSide);
          Blanks(line, 1);
        } else if (c > 0) {
          Blanks(line, kColumnGap);
        }
        Piece(line, c, h < cells[c].size() ? cells[c][h] : Cells{});
        if (boxed_) Blanks(line, 1);
      }
      if (boxed_) {
        Sign(line, kSide);
      } else {
        while (!line.empty() && IsBlank(line.back())) line.pop_back();
      }
      lines.push_back(std::move(line));
    }
  }

  // A rule of the box, over a cell's blanks too.
  void BoxRule(const RuleJoints& joints, std::vector<Cells>& lines) const {
    Cells rule;
    for (std::size_t c = 0; c < widths_.size(); ++c) {
      Sign(rule, c == 0 ? joints.left : joints.middle);
      rule.insert(rule.end(), widths_[c] + 2,
                  Cell{kSingleRule, false, origin_.column, origin_.line});
    }
    Sign(rule, joints.right);
    lines.push_back(std::move(rule));
  }

  // The rule under the header.
  void Rule(std::vector<Cells>& lines) const {
    Cells rule;
    for (std::size_t c = 0; c < widths_.size(); ++c) {
      if (c > 0) Blanks(rule, kColumnGap);
      rule.insert(rule.end(), widths_[c], Cell{kSingleRule, false, origin_.column, origin_.line});
    }
    lines.push_back(std::move(rule));
  }

 private:
  void Blanks(Cells& line, std::size_t count) const {
    line.insert(line.end(), count, Cell{' ', false, origin_.column, origin_.line});
  }
  void Sign(Cells& line, std::uint8_t byte) const {
    line.push_back(Cell{byte, false, origin_.column, origin_.line});
  }

  // A cell's piece in its column, padded by its alignment.
  void Piece(Cells& line, std::size_t column, const Cells& piece) const {
    const std::size_t pad = widths_[column] - std::min(widths_[column], piece.size());
    const CellAlign align =
        column < table_.aligns.size() ? table_.aligns[column] : CellAlign::kLeft;
    const std::size_t before = align == CellAlign::kRight    ? pad
                               : align == CellAlign::kCenter ? pad / 2
                                                             : 0;
    Blanks(line, before);
    line.insert(line.end(), piece.begin(), piece.end());
    Blanks(line, pad - before);
  }

  const TableBlock& table_;
  std::vector<std::size_t> widths_;
  bool boxed_ = false;
  Cell origin_;  // where the table starts, for the cells it adds
};

}  // namespace

std::vector<Cells> TableLines(const TableBlock& table, std::size_t leadWidth) {
  std::size_t columns = 0;
  for (const auto& row : table.rows) columns = std::max(columns, row.size());
  if (columns == 0) return {};
  const std::size_t room = kWidth - std::min(kWidth, leadWidth + kColumnGap * (columns - 1));
  const RowWriter writer(table, ColumnWidths(table, columns, room));
  std::vector<Cells> lines;
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    writer.Row(table.rows[r], lines);
    if (r + 1 == table.headerRows) writer.Rule(lines);
  }
  return lines;
}

std::vector<Cells> BoxedTableLines(const TableBlock& table, std::size_t leadWidth,
                                   bool rulesBetweenRows) {
  std::size_t columns = 0;
  for (const auto& row : table.rows) columns = std::max(columns, row.size());
  if (columns == 0) return {};
  const std::size_t room = kWidth - std::min(kWidth, leadWidth + kBoxedGap * columns + 1);
  // Each column as wide as its longest word at least: words cut in narrow columns read as
  // nothing.
  std::vector<std::size_t> longest(columns, 0);
  for (const auto& row : table.rows) {
    for (std::size_t c = 0; c < row.size(); ++c) {
      for (const Word& word : InlineWords(row[c])) {
        longest[c] = std::max(longest[c], word.cells.size());
      }
    }
  }
  std::size_t least = 0;
  for (const std::size_t w : longest) least += w;
  if (least > room) return {};
  const RowWriter writer(table, ColumnWidths(table, columns, room), true);
  std::vector<Cells> lines;
  writer.BoxRule(kTopRule, lines);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    writer.Row(table.rows[r], lines);
    const bool last = r + 1 == table.rows.size();
    if (!last && (rulesBetweenRows || r + 1 == table.headerRows)) writer.BoxRule(kInnerRule, lines);
  }
  writer.BoxRule(kBottomRule, lines);
  return lines;
}

}  // namespace lumeno::publish

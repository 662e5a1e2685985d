// A table laid out in columns that fit within the page.
#pragma once

#include <cstddef>
#include <vector>

#include "publish/chars/cp437_text.h"

namespace lumeno::publish {

enum class CellAlign { kLeft, kCenter, kRight };

struct TableBlock {
  std::vector<std::vector<Cells>> rows;  // each cell's text, trimmed
  std::vector<CellAlign> aligns;         // by column; left where missing
  std::size_t headerRows = 0;
};

// The table's lines after a lead of `leadWidth`: columns two blanks apart, the widest
// giving way until all fit, a cell too wide for its column wrapped in it by words, and a
// rule under the header rows. None for a table without cells.
std::vector<Cells> TableLines(const TableBlock& table, std::size_t leadWidth);

// The same table in a box of single lines, as text files draw a grid: a side before and
// after every column, a rule over and under it, under its header rows and, with
// `rulesBetweenRows`, between all of its rows. None when its columns cannot all be as wide
// as their longest words.
std::vector<Cells> BoxedTableLines(const TableBlock& table, std::size_t leadWidth,
                                   bool rulesBetweenRows);

}  // namespace lumeno::publish

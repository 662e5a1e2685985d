// The fewest terminal bytes that turn one screen of cells into another.
#pragma once

#include <cstddef>

#include "toolkit/cell_screen.h"

namespace lumeno::bench {

// Bytes an ideal terminal writer would send to repaint the cells of `after` that differ
// from `before`, glyph or colour. Row by row, left to right:
//  - it reaches a changed cell with the cheapest of CUP "ESC[r;cH", CHA "ESC[cG",
//    CUF "ESC[nC", VPA "ESC[rd" and CR LF from where the last write left the cursor, or
//    writes over the unchanged cells in between when that is cheaper;
//  - a cell costs its glyph's UTF-8 bytes (one for a blank, or for a glyph drawn in its own
//    background colour), plus a 16-colour SGR "ESC[f;bm" whenever its colours differ from
//    the last ones set;
//  - a run of changed blanks in one colour may instead be erased with ECH "ESC[nX", or
//    EL "ESC[K" when it reaches the end of the row, leaving the cursor where it was.
// Cursor and colours start unknown, as after the previous repaint. Lines that merely moved
// are repainted, not scrolled.
std::size_t RepaintFloor(const tk::CellScreen& before, const tk::CellScreen& after);

}  // namespace lumeno::bench

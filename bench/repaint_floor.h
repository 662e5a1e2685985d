// The fewest terminal bytes that turn one screen of cells into another.
#pragma once

#include <cstddef>
#include <vector>

#include "core/cell_screen.h"
#include "terminal/terminal_colors.h"

namespace lumeno::bench {

// Bytes an ideal terminal writer would send to repaint the cells of `after` that differ
// from `before`, glyph or colour. Row by row, left to right:
//  - it reaches a changed cell with the cheapest of CUP "ESC[r;cH", CHA "ESC[cG",
//    CUF "ESC[nC", VPA "ESC[rd" and CR LF from where the last write left the cursor, or
//    writes over the unchanged cells in between when that is cheaper;
//  - a cell costs its glyph's UTF-8 bytes (one for a blank, or for a glyph drawn in its own
//    background colour), plus one SGR whenever its colours differ from the last ones set,
//    for the one that changed or both: "ESC[fm", "ESC[bm" or "ESC[f;bm" on 16 colours,
//    "ESC[38;5;fm", "ESC[48;5;bm" or "ESC[38;5;f;48;5;bm" where the PC colours are drawn
//    with fixed 256-palette entries;
//  - a run of changed blanks in one colour may instead be erased with ECH "ESC[nX", or
//    EL "ESC[K" when it reaches the end of the row, leaving the cursor where it was.
// Then the cursor moves to where `after` wants it, if anywhere. Cursor and colours start
// unknown. Lines that merely moved are repainted, not scrolled.
enum class ColourForm { Sixteen, Palette256 };
std::size_t RepaintFloor(const CellScreen& before, const CellScreen& after,
                         ColourForm colours = ColourForm::Sixteen);

// The floor of each repaint from one screen to the next, cursor and colours carried over
// from each repaint to the next as the ideal writer leaves them.
std::vector<std::size_t> RepaintFloors(const std::vector<CellScreen>& screens,
                                       ColourForm colours = ColourForm::Sixteen);

// The same for a first frame, on a screen whose cells are not known: the cheaper of
// painting every cell, and of clearing the screen in the colours of one blank (its SGR and
// "ESC[H ESC[2J", which erases in the background colour set and leaves the cursor top left)
// and painting the cells that differ from that blank, for the best such blank.
std::size_t FirstFrameFloor(const CellScreen& frame, ColourForm colours = ColourForm::Sixteen);

}  // namespace lumeno::bench

// Captions with an "&" before their access letter ("&Menu"; "&&" is a plain "&").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/cell_screen.h"

namespace lumeno::tk {

// The marked letter, lower case; nullopt when none is marked.
std::optional<char> MarkedAccessKey(std::string_view caption);
// The number of cells the caption takes without its markers.
int ShownLength(std::string_view caption);
// Draws the caption from (row, col) without its markers, the access letter in `accessFore`.
void DrawMarkedText(CellScreen& screen, int row, int col, std::string_view caption,
                    std::uint8_t fore, std::uint8_t accessFore, std::uint8_t back,
                    const Rect& clip = kScreenRect);

}  // namespace lumeno::tk

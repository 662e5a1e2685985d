/*
 * Walk alone interprets the "&" markers, and the access key, the length and the drawing are all
 * built on it, so they agree on which characters are shown.
 */
#include "toolkit/menu_text.h"

#include "core/case_fold.h"

namespace lumeno::tk {
namespace {

// Calls `emit(byte, isAccessLetter)` for every shown character.
template <typename Emit>
void Walk(std::string_view caption, Emit emit) {
  bool marked = false;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // An "&" at the very end has nothing to mark and is shown as it is.
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      // Only the first marked letter counts: "&A&b" shows as "Ab" with just the A as access
      // letter. In "&&" the second "&" is emitted as a plain character.
      const bool access = caption[i] != '&' && !marked;
      marked = marked || access;
      emit(caption[i], access);
    } else {
      emit(caption[i], false);
    }
  }
}

}  // namespace

std::optional<char> MarkedAccessKey(std::string_view caption) {
  std::optional<char> key;
  Walk(caption, [&](char ch, bool access) {
    if (access) key = CaseFolded(ch);
  });
  return key;
}

int ShownLength(std::string_view caption) {
  int length = 0;
  Walk(caption, [&](char, bool) { ++length; });
  return length;
}

void DrawMarkedText(CellScreen& screen, int row, int col, std::string_view caption,
                    std::uint8_t fore, std::uint8_t accessFore, std::uint8_t back,
                    const Rect& clip) {
  Walk(caption, [&](char ch, bool access) {
    screen.Put(row, col++, Cell{static_cast<std::uint8_t>(ch), access ? accessFore : fore, back},
               clip);
  });
}

}  // namespace lumeno::tk

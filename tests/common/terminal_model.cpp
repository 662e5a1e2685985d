/*
 * Plays back the bytes sent to a terminal and keeps the resulting screen. Feed cuts them into
 * escape sequences, control bytes and UTF-8 characters; Escape finds where a sequence ends and Csi
 * carries it out, moving the cursor, erasing or handing colours to Sgr. Print and Erase write the
 * cells with the pen that is current at that moment, so the order of the bytes matters. Trouble is
 * collected as text in faults_ and reading goes on, so one Feed can report several faults.
 */
#include "common/terminal_model.h"

#include <algorithm>
#include <charconv>

#include "core/utf8.h"

namespace lumeno::terminal {
namespace {

// "1;31" gives {1, 31}, "5;" gives {5, 0} and an empty string gives {0}. The result thus has at
// least one element, and Csi reads n[0] without a size check. A number too big for int also stays
// 0.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> numbers;
  std::size_t at = 0;
  while (true) {
    const std::size_t end = std::min(params.find(';', at), params.size());
    int value = 0;  // an empty parameter is 0, as terminals take it
    std::from_chars(params.data() + at, params.data() + end, value);
    numbers.push_back(value);
    if (end == params.size()) break;
    at = end + 1;
  }
  return numbers;
}

// A missing or zero count or position is 1.
int AtLeastOne(const std::vector<int>& numbers, std::size_t i) {
  return i < numbers.size() && numbers[i] > 0 ? numbers[i] : 1;
}

std::string Shown(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    if (c == '\033') {
      out += "ESC";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

TerminalModel::TerminalModel(int rows, int cols, bool backColorErase)
    : rows_(rows),
      cols_(cols),
      backColorErase_(backColorErase),
      cells_(static_cast<std::size_t>(rows * cols)) {}

const ShownCell& TerminalModel::At(int row, int col) const {
  // Cells lie row by row: with 80 columns, row 2, column 5 is cell 165. The position is not
  // checked, so the caller must keep it on the screen.
  return cells_[static_cast<std::size_t>(row * cols_ + col)];
}

void TerminalModel::ForgetTouches() {
  for (ShownCell& cell : cells_) cell.written = cell.erased = false;
}

void TerminalModel::Fault(std::string what) {
  faults_.push_back(std::move(what));
}

// A sequence or character must arrive whole in one call, since no partial input is kept for the
// next.
void TerminalModel::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead == 0x1B) {
      const std::size_t length = Escape(bytes.substr(1));
      // Escape's length leaves out the ESC itself, hence the extra 1.
      bytes.remove_prefix(1 + length);
    } else if (lead < 0x20 || lead == 0x7F) {
      Control(bytes[0]);
      bytes.remove_prefix(1);
    } else {
      const Utf8Step step = DecodeUtf8Front(bytes);
      if (step.kind != Utf8Step::Kind::Character) Fault("bytes that are not UTF-8");
      Print(step.kind == Utf8Step::Kind::Character ? step.ch : U'\uFFFD');
      // At least one byte goes even if the step reports length 0; otherwise the loop would not
      // end.
      bytes.remove_prefix(std::max<std::size_t>(step.length, 1));
    }
  }
}

void TerminalModel::Control(char byte) {
  switch (byte) {
    case '\r':
      col_ = 0;
      pendingWrap_ = false;
      break;
    case '\n':
      pendingWrap_ = false;
      // A line feed keeps the column. On the last row the cursor stays where it is and the scroll
      // is noted.
      if (row_ + 1 == rows_) {
        Fault("a line feed on the last row scrolls");
      } else {
        ++row_;
      }
      break;
    case '\017':  // back to the first character set, which is the one in use
      break;
    default:
      Fault("control byte " + std::to_string(static_cast<unsigned char>(byte)));
  }
}

std::size_t TerminalModel::Escape(std::string_view bytes) {
  if (bytes.empty()) {
    Fault("ESC at the end");
    return 0;
  }
  if (bytes[0] == '(' && bytes.size() >= 2) {
    if (bytes[1] != 'B') Fault("character set " + std::string(1, bytes[1]));
    return 2;
  }
  if (bytes[0] != '[') {
    Fault("ESC " + std::string(1, bytes[0]));
    return 1;
  }
  const bool isPrivate = bytes.size() > 1 && bytes[1] == '?';
  const std::size_t start = isPrivate ? 2 : 1;
  std::size_t end = start;
  // The first byte that is neither digit nor semicolon is the final one. For "[12;40H" the
  // parameters are "12;40", end is 6 and the length returned is 7.
  while (end < bytes.size() &&
         (std::isdigit(static_cast<unsigned char>(bytes[end])) != 0 || bytes[end] == ';')) {
    ++end;
  }
  if (end == bytes.size()) {
    Fault("an unfinished CSI");
    // Takes all that is left, so an unfinished sequence is not printed as text.
    return bytes.size();
  }
  Csi(bytes.substr(start, end - start), bytes[end], isPrivate);
  return end + 1;
}

void TerminalModel::Csi(std::string_view params, char final, bool isPrivate) {
  const std::vector<int> n = Numbers(params);
  if (isPrivate) {
    if (params == "25" && (final == 'h' || final == 'l')) {
      cursorShown_ = final == 'h';
    } else if (final != 'c') {  // the Linux console's cursor shape
      Fault("CSI ?" + std::string(params) + final);
    }
    return;
  }
  // Positions are sent from 1 and kept from 0: "5;10H" leads to row 4, column 9. Moves past an
  // edge stop at it, and each move cancels a pending wrap.
  const auto move = [this](int row, int col) {
    row_ = std::clamp(row, 0, rows_ - 1);
    col_ = std::clamp(col, 0, cols_ - 1);
    pendingWrap_ = false;
  };
  switch (final) {
    case 'H':
      move(AtLeastOne(n, 0) - 1, AtLeastOne(n, 1) - 1);
      break;
    case 'G':
      move(row_, AtLeastOne(n, 0) - 1);
      break;
    case 'd':
      move(AtLeastOne(n, 0) - 1, col_);
      break;
    case 'C':
      move(row_, col_ + AtLeastOne(n, 0));
      break;
    case 'X':
      // The end is exclusive and stops at the row's edge: 5 cells from column 78 of 80 erase just
      // 78 and 79.
      Erase(row_, col_, std::min(cols_, col_ + AtLeastOne(n, 0)));
      pendingWrap_ = false;
      break;
    case 'K':
      if (n[0] != 0) Fault("EL " + std::string(params));
      Erase(row_, col_, cols_);
      pendingWrap_ = false;
      break;
    case 'J':
      // Neither form moves the cursor: 2 clears all rows, 0 clears from the cursor to the end of
      // the screen.
      if (n[0] == 2) {
        for (int row = 0; row < rows_; ++row) Erase(row, 0, cols_);
      } else if (n[0] == 0) {
        Erase(row_, col_, cols_);
        for (int row = row_ + 1; row < rows_; ++row) Erase(row, 0, cols_);
      } else {
        Fault("ED " + std::string(params));
      }
      break;
    case 'm':
      Sgr(n);
      break;
    case 'h':
      if (params != "34") Fault("CSI " + std::string(params) + "h");
      break;
    default:
      Fault("CSI " + Shown(params) + final);
  }
}

void TerminalModel::Sgr(const std::vector<int>& n) {
  for (std::size_t i = 0; i < n.size(); ++i) {
    const int p = n[i];
    const bool extended = (p == 38 || p == 48) && i + 1 < n.size();
    int colour = kDefaultColour;
    // Skipping the values keeps them from being read as codes of their own: in "38;5;4" the 4
    // would otherwise switch on underline.
    if (extended && n[i + 1] == 5 && i + 2 < n.size()) {
      colour = n[i + 2];
      i += 2;
    } else if (extended && n[i + 1] == 2 && i + 4 < n.size()) {
      // The kDirect bit keeps direct colours apart from palette entries, so direct black differs
      // from entry 0. "38;2;255;128;0" gives kDirect | 0xFF8000.
      colour = kDirect | n[i + 2] << 16 | n[i + 3] << 8 | n[i + 4];
      i += 4;
    } else if (extended) {
      Fault("an extended colour without its values");
      // The remaining parameters are dropped, while codes already handled keep their effect.
      return;
    }
    if (p == 0) {
      pen_ = Pen{};
    } else if (p == 1) {
      pen_.bold = true;
    } else if (p == 4) {
      pen_.underline = true;
    } else if (p == 7) {
      pen_.reverse = true;
    } else if (p >= 30 && p <= 37) {
      pen_.fore = p - 30;
    } else if (p >= 90 && p <= 97) {
      // The bright colours take palette entries 8 to 15, so 93 gives 11.
      pen_.fore = p - 90 + 8;
    } else if (p >= 40 && p <= 47) {
      pen_.back = p - 40;
    } else if (p >= 100 && p <= 107) {
      pen_.back = p - 100 + 8;
    } else if (p == 38) {
      pen_.fore = colour;
    } else if (p == 48) {
      pen_.back = colour;
    } else if (p == 39) {
      pen_.fore = kDefaultColour;
    } else if (p == 49) {
      pen_.back = kDefaultColour;
    } else {
      Fault("SGR " + std::to_string(p));
    }
  }
}

void TerminalModel::Print(char32_t ch) {
  // A character in the last column leaves the cursor there, and the wrap waits for the next
  // character. The bottom-right cell can therefore be filled without a scroll; only a further
  // character is a fault, and it is not stored.
  if (pendingWrap_) {
    if (row_ + 1 == rows_) {
      Fault("writing past the bottom-right cell scrolls");
      return;
    }
    ++row_;
    col_ = 0;
    pendingWrap_ = false;
  }
  cells_[static_cast<std::size_t>(row_ * cols_ + col_)] = ShownCell{ch, pen_, true, false};
  if (col_ + 1 < cols_) {
    ++col_;
  } else {
    pendingWrap_ = true;
  }
}

void TerminalModel::Erase(int row, int from, int to) {
  // Erased cells lose bold, reverse, underline and the text colour; just the background can
  // survive, and only with backColorErase_. The cells from `from` up to but not including `to`
  // become blanks marked erased, no longer written.
  Pen erased;
  if (backColorErase_) erased.back = pen_.back;
  for (int col = from; col < to; ++col) {
    cells_[static_cast<std::size_t>(row * cols_ + col)] = ShownCell{U' ', erased, false, true};
  }
}

}  // namespace lumeno::terminal

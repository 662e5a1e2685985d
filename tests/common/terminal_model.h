// A terminal for tests of what the screen writer sends: it takes the ANSI sequences of the
// built-in profiles (cursor moves, erasing, SGR, the cursor shown or hidden) and UTF-8 text,
// and keeps what every cell shows. Anything else it notes as a fault, and so does writing
// that would scroll the screen.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumeno::terminal {

// Colours as the terminal got them: -1 its default, 0-255 a palette entry, or
// kDirect | 0xRRGGBB.
inline constexpr int kDefaultColour = -1;
inline constexpr int kDirect = 1 << 24;

struct Pen {
  int fore = kDefaultColour;
  int back = kDefaultColour;
  bool bold = false;
  bool reverse = false;
  bool underline = false;
  bool operator==(const Pen&) const = default;
};

struct ShownCell {
  char32_t ch = U' ';
  Pen pen;
  bool written = false;  // since the last ForgetTouches
  bool erased = false;
};

class TerminalModel {
 public:
  // `backColorErase`: erasing fills with the background colour set, else the default one.
  TerminalModel(int rows, int cols, bool backColorErase);

  void Feed(std::string_view bytes);

  const ShownCell& At(int row, int col) const;
  int Row() const { return row_; }
  int Col() const { return col_; }
  bool CursorShown() const { return cursorShown_; }
  const Pen& CurrentPen() const { return pen_; }
  // What went wrong so far, one line each: sequences it does not know, scrolling.
  const std::vector<std::string>& faults() const { return faults_; }
  void ForgetTouches();

 private:
  void Control(char byte);
  // Takes the sequence at the front of `bytes` after ESC; returns its length after ESC.
  std::size_t Escape(std::string_view bytes);
  void Csi(std::string_view params, char final, bool isPrivate);
  void Sgr(const std::vector<int>& params);
  void Print(char32_t ch);
  void Erase(int row, int from, int to);
  void Fault(std::string what);

  int rows_;
  int cols_;
  bool backColorErase_;
  std::vector<ShownCell> cells_;
  int row_ = 0;
  int col_ = 0;
  bool pendingWrap_ = false;
  bool cursorShown_ = true;
  Pen pen_;
  std::vector<std::string> faults_;
};

}  // namespace lumeno::terminal

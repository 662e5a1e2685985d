// The moves the terminal has, and the shortest of them from where the cursor stands: CUP to
// any cell, and where the terminal has them, HPA to a column of the row, CUF some cells to
// the right, and CR LF to the start of the next row. Positions are cells of the form, which
// sits at `top`, `left` on the terminal.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/cell_screen.h"

namespace lumeno::terminal {

class CursorMotion {
 public:
  CursorMotion(std::function<std::string(int row, int col)> cup,
               std::function<std::string(int col)> hpa, std::function<std::string(int count)> cuf,
               bool crlf);

  void SetOrigin(int top, int left);
  // CUP to a cell of the terminal itself.
  const std::string& ToTerminalCell(int row, int col);
  // The shortest move to the form's cell (row, col) from `from`, if known. The string lasts
  // until the next call.
  const std::string& Shortest(const std::optional<std::pair<int, int>>& from, int row, int col);
  // The bytes of a jump along `row` from `from` to `to`: CUF, or CUP where there is none.
  std::size_t JumpCost(int row, int from, int to);

 private:
  // A code with one parameter of 0..80, formatted once.
  using Cache = std::array<std::string, kScreenCols + 1>;
  static const std::string& Cached(Cache& cache, const std::function<std::string(int)>& code, int n,
                                   int parameter) {
    std::string& bytes = cache[static_cast<std::size_t>(n)];
    return bytes.empty() ? Formatted(bytes, code, parameter) : bytes;
  }
  // `code` of `parameter` into `bytes`, where the terminal has the code.
  static const std::string& Formatted(std::string& bytes,
                                      const std::function<std::string(int)>& code, int parameter);

  std::function<std::string(int, int)> cup_;
  std::function<std::string(int)> hpa_;
  std::function<std::string(int)> cuf_;
  bool crlf_;
  Cache hpaCache_;
  Cache cufCache_;
  std::string move_;  // the last CUP formatted
  // The shortest a CUP can be, the one to the top left: a shorter move need not be compared.
  std::size_t shortestCup_;
  std::string crlfBytes_ = "\r\n";
  int top_ = 0;
  int left_ = 0;
};

}  // namespace lumeno::terminal

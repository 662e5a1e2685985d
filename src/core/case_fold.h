// Letter case as the lists and the menu ignore it: A to Z only, every other byte as it is.
#pragma once

namespace lumeno {

constexpr char CaseFolded(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

}  // namespace lumeno

// Where a fault was raised. Our own, since not every compiler we build with (clang for
// the fuzzers) offers std::source_location with this standard library.
#pragma once

#include <cstdint>

namespace lumeno {

class SourceLocation {
 public:
  static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                          std::uint_least32_t line = __builtin_LINE(),
                                          const char* function = __builtin_FUNCTION()) noexcept {
    return SourceLocation(file, line, function);
  }

  constexpr const char* file_name() const noexcept { return file_; }
  constexpr std::uint_least32_t line() const noexcept { return line_; }
  constexpr const char* function_name() const noexcept { return function_; }

 private:
  constexpr SourceLocation(const char* file, std::uint_least32_t line, const char* function)
      : file_(file), line_(line), function_(function) {}
  const char* file_;
  std::uint_least32_t line_;
  const char* function_;
};

}  // namespace lumeno

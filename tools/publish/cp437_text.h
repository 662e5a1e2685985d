// Text converted to code page 437 for the book, with the place named when it cannot be.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace lumeno::publish {

// A problem in the input, its message already naming the file and line.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `text` in code page 437; a character without a glyph becomes '?' when `replace` is set
// and otherwise raises InputError naming `where`.
std::string ToCp437(std::u32string_view text, bool replace, const std::string& where);
// The same from UTF-8, for texts given on the command line.
std::string Utf8ToCp437(std::string_view text, bool replace, const std::string& where);

}  // namespace lumeno::publish

#include "publish/cp437_text.h"

#include <optional>

#include "core/cp437.h"
#include "publish/utf8.h"

namespace lumeno::publish {

std::string ToCp437(std::u32string_view text, bool replace, const std::string& where) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t ch : text) {
    const std::optional<std::uint8_t> byte = UnicodeToCp437(ch);
    if (byte) {
      out += static_cast<char>(*byte);
    } else if (replace) {
      out += '?';
    } else {
      throw InputError(where + ": character " + DescribeCodePoint(ch) +
                       " cannot be shown in code page 437 (--replace puts '?' in its place)");
    }
  }
  return out;
}

std::string Utf8ToCp437(std::string_view text, bool replace, const std::string& where) {
  const std::optional<std::u32string> decoded = DecodeUtf8(text);
  if (!decoded) throw InputError(where + ": not valid UTF-8");
  return ToCp437(*decoded, replace, where);
}

}  // namespace lumeno::publish

// UTF-8 text as code points.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumeno::publish {

// The code points of `text`, or nothing when it is not well-formed UTF-8 (overlong forms,
// surrogates and values past U+10FFFF included).
std::optional<std::u32string> DecodeUtf8(std::string_view text);

// "U+00E9 (é)" for messages; the character itself only when it is printable.
std::string DescribeCodePoint(char32_t ch);

}  // namespace lumeno::publish

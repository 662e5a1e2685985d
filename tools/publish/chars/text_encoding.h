// Chapter files in other encodings, as UTF-8 (through ICU's converters).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumeno::publish {

struct DecodedText {
  std::string utf8;
  std::string encoding;  // as messages name it
};

// Whether ICU knows a converter by this name ("latin1", "windows-1252", "cp437", "UTF-16").
bool IsKnownEncoding(const std::string& name);

// `bytes` as UTF-8. Without `encoding`: UTF-16 when a byte-order mark says so, else UTF-8 as
// it is. With it: converted from that encoding. Bytes that the encoding does not allow
// stay bytes that are not UTF-8 (or U+FFFD where they are ASCII), for the page to show as
// "?" with a warning.
DecodedText DecodeText(std::string_view bytes, const std::optional<std::string>& encoding);

}  // namespace lumeno::publish

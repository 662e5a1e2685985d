// Chapter files in other encodings, as UTF-8 (through ICU's converters; UTF-16 by its own
// decoding, which knows where each unit stands).
#pragma once

#include <optional>
#include <string>

#include "publish/chars/diagnostics.h"

namespace lumeno::publish {

struct DecodedText {
  std::string utf8;
  std::string encoding;  // as messages name it
};

// Whether ICU knows a converter by this name ("latin1", "windows-1252", "cp437", "UTF-16").
bool IsKnownEncoding(const std::string& name);

// `bytes` as UTF-8. Without `encoding`: UTF-16 when a byte-order mark says so, else UTF-8 as
// it is. With it: converted from that encoding ("UTF-16" without a byte-order mark in the
// byte order its zero bytes show, else big-endian). Bytes that the encoding does not allow
// stay bytes that are not UTF-8 (or U+FFFD where they are ASCII), for the page to show as
// "?" with a warning. A UTF-16 unit without its pair stays a surrogate in UTF-8's form, shown
// as "?": it is warned of here, at its place and its byte in the file, and so is text that
// looks like another encoding than the one it is read in.
DecodedText DecodeText(std::string bytes, const std::optional<std::string>& encoding,
                       Diagnostics& diagnostics, const std::string& file);

}  // namespace lumeno::publish

// Text as the Windows API takes it (UTF-16) and as the program keeps it (UTF-8).
#pragma once

#include <string>
#include <string_view>

namespace lumeno::platform {

// Malformed UTF-8 becomes U+FFFD; so does a lone surrogate on the way back.
std::wstring WideFromUtf8(std::string_view utf8);
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace lumeno::platform

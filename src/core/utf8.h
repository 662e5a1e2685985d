#pragma once

#include <string>

namespace lumeno {

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace lumeno

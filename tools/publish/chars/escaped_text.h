// Outside text made safe to print on a terminal: names, manifest lines and chapter text
// that a message quotes.
#pragma once

#include <string>
#include <string_view>

namespace lumeno::publish {

// `text` with every control character written out: C0 controls and DEL as "\x1b", C1
// controls, the invisible format characters (direction controls, zero-width spaces) and
// the line and paragraph separators as "\u009b", and bytes that are not well-formed UTF-8
// as "\xff". Everything else stays as it is.
std::string EscapeControls(std::string_view text);

// Whether `ch` (a code point) is one that messages never show as it is: a control, a
// format character, a separator of lines or paragraphs, a surrogate or unassigned.
bool IsHiddenInMessages(char32_t ch);

}  // namespace lumeno::publish

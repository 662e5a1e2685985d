// Whether the terminal decodes UTF-8, asked of the terminal itself: a two-byte character
// between two cursor position reports moves a UTF-8 terminal one column, another two.
#pragma once

#include <optional>
#include <string_view>

namespace lumeno::terminal {

// Carriage return, a report, U+00E9 in UTF-8, another report.
inline constexpr std::string_view kUtf8Probe = "\r\033[6n\xc3\xa9\033[6n";

// From what the terminal sent back: true when the character took one column, false when
// more; nullopt until both reports ("ESC [ row ; col R") are in, or when they make no
// sense. Anything else in `answers` (keys typed meanwhile) is passed over.
std::optional<bool> Utf8FromAnswers(std::string_view answers);

}  // namespace lumeno::terminal

// The status line at the bottom of the form, and the notes it shows for a while.
#pragma once

#include <string>
#include <string_view>

namespace lumeno::viewer {

struct BookView;

inline constexpr std::string_view kStatusLine =
    "[ F-1 = Help ]    [ Alt-M = Menu ]    [ Esc = Exit ]";

// Shows `note` in the status line in place of the keys until the next page is shown.
void ShowStatusNote(const BookView& view, std::string_view note);

}  // namespace lumeno::viewer

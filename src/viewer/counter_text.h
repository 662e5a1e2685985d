// The counters below the lists: a number in signed form, shown whole in its label.
#pragma once

#include <string_view>

#include "toolkit/label.h"

namespace lumeno::viewer {

// The signed form's leading blank gives way when the digits alone fill the label, so that
// a chapter of 32767 pages shows "32767" in five cells, not "3276".
inline void SetCounter(tk::Label& label, std::string_view text) {
  if (static_cast<int>(text.size()) > label.width() && text.starts_with(' ')) text.remove_prefix(1);
  label.SetCaption(text);
}

}  // namespace lumeno::viewer

// A text's lines one by one, as every reader of the publisher splits them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace lumeno::publish {

// `visit(line, next)` for each line of `text`, without its line end ("\n" or "\r\n"); `next`
// is where the line after it starts. An empty text has no line; a text that ends in a line
// end has an empty last line. A visit that returns false ends the walk.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
  for (std::size_t start = 0; start <= text.size() && !text.empty();) {
    const std::size_t newline = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, newline - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    start = newline + 1;
    if (!visit(line, start)) break;
  }
}

}  // namespace lumeno::publish

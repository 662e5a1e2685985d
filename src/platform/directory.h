// What a directory holds, as far as finding the book needs.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lumeno::platform {

// Calls `visit` with the name of each entry in `directory`, in the order the system gives
// them; a directory that cannot be read raises the fault its error maps to (as a search).
void VisitDirectory(const std::string& directory,
                    const std::function<void(std::string_view name)>& visit);

// True for an ordinary file, or a link that leads to one.
bool IsOrdinaryFile(const std::string& path);

}  // namespace lumeno::platform

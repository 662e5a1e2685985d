// The book's record lengths as file offsets, for the tools that walk a book's bytes.
#pragma once

#include <cstdint>

#include "book/directory_record.h"
#include "book/page_record.h"

namespace lumeno::publish {

inline constexpr auto kDirectoryLength = static_cast<std::int64_t>(book::DirectoryRecord::kLength);
inline constexpr auto kPageLength = static_cast<std::int64_t>(book::PageRecord::kLength);

}  // namespace lumeno::publish

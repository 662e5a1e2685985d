// What a book the publisher wrote must stand: --inspect finds no problem, every chapter and
// page of it reads without a fault, and the viewer on it ends, if at all, only through its
// exit box. A broken expectation is a finding.
#pragma once

#include <cstdint>
#include <filesystem>

namespace lumeno::fuzz {

// The book is `dir`/pagoruna.EXE; `seed` picks the viewer's random events.
void CheckPublishedBook(const std::filesystem::path& dir, std::uint64_t seed);

}  // namespace lumeno::fuzz

// A directory of this fuzzer process's own, removed at exit. The fuzzers make it the
// current directory only while an input runs, so that libFuzzer's relative paths still hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace lumeno::fuzz {

const std::filesystem::path& PrivateDir();
// Writes the bytes as the book file the viewer looks for, in PrivateDir().
void WriteBookFile(const std::uint8_t* data, std::size_t size);
// A broken expectation: says what and aborts, which libFuzzer records as a finding.
[[noreturn]] void Finding(const char* what, long long value = 0);

}  // namespace lumeno::fuzz

/*
 * Keeps one temporary directory per process, made when PrivateDir is first called, and writes the
 * book file there. A failure to make the directory or to open or write the file ends in Finding,
 * which aborts.
 */
#include "fuzz_dir.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lumeno::fuzz {
namespace {

std::filesystem::path MakeDir() {
  // mkdtemp fills in the X characters in place, so afterwards this string holds the real path.
  std::string name = (std::filesystem::temp_directory_path() / "lumeno-fuzz-XXXXXX").string();
  if (::mkdtemp(name.data()) == nullptr) Finding("cannot make a private directory");
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(PrivateDir(), ignored);
  });
  return name;
}

}  // namespace

const std::filesystem::path& PrivateDir() {
  static const std::filesystem::path dir = MakeDir();
  return dir;
}

void WriteBookFile(const std::uint8_t* data, std::size_t size) {
  const std::string path = (PrivateDir() / "pagoruna.EXE").string();
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Finding("cannot write the book file");
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    // A write may take fewer bytes than asked, and the loop goes on from there; this test comes
    // before the cast, where -1 would turn into a huge count.
    if (n <= 0) Finding("short write of the book file");
    done += static_cast<std::size_t>(n);
  }
  ::close(fd);
}

void Finding(const char* what, long long value) {
  std::fprintf(stderr, "lumeno fuzz finding: %s (%lld)\n", what, value);
  std::abort();
}

}  // namespace lumeno::fuzz

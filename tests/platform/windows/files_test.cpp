// The book's file, its folder and the program's own folder, by wide-character paths.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/fault.h"
#include "platform/directory.h"
#include "platform/program_path.h"
#include "platform/read_only_file.h"
#include "temp_folder.h"

namespace lumeno::platform {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

// The platform calls take paths as UTF-8 in a std::string, while u8string gives char8_t, so the
// bytes are copied over unchanged. On Windows path.string() would use the code page and could lose
// letters.
std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Returns 0 when the file opens, so a table row that expects a fault fails if there is none.
int FaultOpening(const std::string& path) {
  try {
    ReadOnlyFile file(path);
    return 0;
  } catch (const Fault& fault) {
    return fault.code();
  }
}

TEST(ReadOnlyFileTest, ReadsABookInAFolderNamedInAnyScript) {
  const TempFolder temp;
  const auto folder = temp.path() / u8"Книги 書籍 Βιβλία";
  std::filesystem::create_directory(folder);
  WriteBytes(folder / u8"pagoruna.EXE", "0123456789");
  WriteBytes(folder / u8"книга.txt", "");

  const std::string book = Utf8(folder / u8"pagoruna.EXE");
  const ReadOnlyFile file(book);
  EXPECT_EQ(file.Length(), 10);
  std::vector<std::uint8_t> middle(4);
  // Reading starts at offset 3 and fills the four bytes asked for. From offset 7 only 10 - 7 = 3
  // are left, and past the end the count is 0, not a fault.
  EXPECT_EQ(file.ReadAt(3, middle), 4u);
  EXPECT_EQ(std::string(middle.begin(), middle.end()), "3456");
  std::vector<std::uint8_t> end(8);
  EXPECT_EQ(file.ReadAt(7, end), 3u);  // the file ends first
  EXPECT_EQ(file.ReadAt(20, end), 0u);

  std::vector<std::string> names;
  VisitDirectory(Utf8(folder), [&](std::string_view name) { names.emplace_back(name); });
  // The system promises no order of names. Sorted by bytes, the dots come first and the Cyrillic
  // name last, as its UTF-8 bytes lie above ASCII.
  std::ranges::sort(names);
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "pagoruna.EXE",
                                             reinterpret_cast<const char*>(u8"книга.txt")}));
  EXPECT_TRUE(IsOrdinaryFile(book));
  EXPECT_FALSE(IsOrdinaryFile(Utf8(folder)));
  EXPECT_FALSE(IsOrdinaryFile(Utf8(folder / "missing")));
}

TEST(ReadOnlyFileTest, WhatIsNoOrdinaryFileIsRefusedAsOnOtherSystems) {
  const TempFolder temp;
  std::filesystem::create_directory(temp.path() / "folder");
  // The process ID in the name keeps two test runs at once from meeting on the same pipe.
  const std::wstring pipeName =
      L"\\\\.\\pipe\\lumeno-test-" + std::to_wstring(::GetCurrentProcessId());
  // The pipe exists only while a handle to it is open, so this one is held until the table is
  // done.
  const HANDLE pipe = ::CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE, 1,
                                         512, 512, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
  // A folder, a device and a pipe all give 75. A missing file gives 53 when its folder exists, and
  // 76 when the folder is missing too.
  const struct {
    std::string path;
    int fault;
  } table[] = {
      {temp.In(u8"folder"), 75},
      {"NUL", 75},
      {"\\\\.\\pipe\\lumeno-test-" + std::to_string(::GetCurrentProcessId()), 75},
      {temp.In(u8"missing.EXE"), 53},
      {temp.In(u8"missing/pagoruna.EXE"), 76},
  };
  for (const auto& c : table) EXPECT_EQ(FaultOpening(c.path), c.fault) << c.path;
  ::CloseHandle(pipe);
}

TEST(ProgramPathTest, TheProgramsFolderAndFoldersHoweverSpelled) {
  wchar_t self[MAX_PATH];
  ASSERT_GT(::GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
  const auto folder = Utf8(std::filesystem::path(self).parent_path());
  EXPECT_EQ(ProgramDirectory(nullptr), folder);
  EXPECT_TRUE(SameDirectory(*ProgramDirectory(nullptr), folder + "\\."));

  const TempFolder temp;
  std::filesystem::create_directory(temp.path() / "Book");
  const std::string book = temp.In(u8"Book");
  std::string spelled = temp.In(u8"book/");
  // Now the path differs from book in case, in its separators and by a slash at the end, yet names
  // the same folder.
  std::ranges::replace(spelled, '\\', '/');
  EXPECT_TRUE(SameDirectory(book, spelled));  // case and separators are the system's
  EXPECT_FALSE(SameDirectory(book, folder));
  // A folder that does not exist is the same as no other, and asking raises no fault.
  EXPECT_FALSE(SameDirectory(book, temp.In(u8"missing")));
}

}  // namespace
}  // namespace lumeno::platform

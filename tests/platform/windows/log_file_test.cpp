// The error log's rules on Windows: whole entries appended to an ordinary file of one name;
// a reparse point, anything that is no disk file and a file of more than one name refused
// at once with fault 75, nothing written.
#include "platform/log_file.h"

#include <gtest/gtest.h>

#include "core/fault.h"
#include "temp_folder.h"

namespace lumeno::platform {
namespace {

using testing::MakeUnixLink;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

int FaultAppending(const std::string& path, std::string_view text) {
  try {
    AppendToLogFile(path, text);
    return 0;
  } catch (const Fault& fault) {
    return fault.code();
  }
}

TEST(LogFileTest, AppendsWholeEntriesToALogItMakesWhenMissing) {
  const TempFolder temp;
  const std::string log = temp.In(u8"LUMENO.ERR");
  AppendToLogFile(log, "first entry\r\n");
  AppendToLogFile(log, "second entry\r\n");
  EXPECT_EQ(ReadBytes(temp.path() / "LUMENO.ERR"), "first entry\r\nsecond entry\r\n");
}

TEST(LogFileTest, RefusesAtOnceWhatIsNoLogOfItsOwn) {
  const TempFolder temp;
  const auto kept = temp.path() / "kept.txt";
  WriteBytes(kept, "kept as it is");
  std::filesystem::create_directory(temp.path() / "folder");

  // A hard link: the log's other name may lie anywhere on the volume.
  ASSERT_TRUE(::CreateHardLinkW((temp.path() / "hard.ERR").c_str(), kept.c_str(), nullptr));
  // A read-only log: a file that may not be opened as asked.
  WriteBytes(temp.path() / "readonly.ERR", "old");
  ::SetFileAttributesW((temp.path() / "readonly.ERR").c_str(), FILE_ATTRIBUTE_READONLY);
  // A pipe is no disk file; nobody reads it, so a write would wait.
  const std::wstring pipeName =
      L"\\\\.\\pipe\\lumeno-log-" + std::to_wstring(::GetCurrentProcessId());
  const HANDLE pipe = ::CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_INBOUND, PIPE_TYPE_BYTE, 1,
                                         512, 512, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE);

  const struct {
    std::string path;
    const char* what;
  } table[] = {
      {temp.In(u8"hard.ERR"), "a hard link"},
      {temp.In(u8"readonly.ERR"), "a read-only file"},
      {temp.In(u8"folder"), "a folder"},
      {"\\\\.\\pipe\\lumeno-log-" + std::to_string(::GetCurrentProcessId()), "a pipe"},
      {"NUL", "a device"},
  };
  for (const auto& c : table) EXPECT_EQ(FaultAppending(c.path, "entry\r\n"), 75) << c.what;
  EXPECT_EQ(ReadBytes(kept), "kept as it is");
  EXPECT_EQ(ReadBytes(temp.path() / "readonly.ERR"), "old");
  DWORD waiting = 0;
  ::PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr);
  EXPECT_EQ(waiting, 0u);
  ::CloseHandle(pipe);
}

TEST(LogFileTest, RefusesASymbolicLinkWithoutWritingWhereItLeads) {
  const TempFolder temp;
  const auto target = temp.path() / "target.txt";
  WriteBytes(target, "kept as it is");
  const auto link = temp.path() / "LUMENO.ERR";
  constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
  ::CreateSymbolicLinkW(link.c_str(), target.c_str(), kUnprivileged) ||
      ::CreateSymbolicLinkW(link.c_str(), target.c_str(), 0);
  // Wine 8 answers success and makes nothing.
  const DWORD attributes = ::GetFileAttributesW(link.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    GTEST_SKIP() << "no symbolic links can be made here";
  }
  EXPECT_EQ(FaultAppending(temp.In(u8"LUMENO.ERR"), "entry\r\n"), 75);
  EXPECT_EQ(ReadBytes(target), "kept as it is");
}

// Wine follows a link made on the Unix side as if it were the file itself: no attribute,
// no reparse tag shows it. Only the name of the file the handle opened tells.
TEST(LogFileTest, RefusesALinkMadeOnTheUnixSideAndMakesNothingWhereItLeads) {
  const TempFolder temp;
  std::filesystem::create_directory(temp.path() / "elsewhere");
  WriteBytes(temp.path() / "kept.txt", "kept as it is");
  WriteBytes(temp.path() / "elsewhere" / "LUMENO.ERR", "kept as it is");
  const struct {
    const char* target;
    const char* what;
  } table[] = {
      {"kept.txt", "a link to a file beside it"},
      {"elsewhere/LUMENO.ERR", "a link to a file of the same name in another folder"},
      {"nowhere.txt", "a link to nowhere"},
  };
  for (const auto& c : table) {
    if (!MakeUnixLink(temp.path(), c.target, "LUMENO.ERR")) GTEST_SKIP() << "not under Wine";
    EXPECT_EQ(FaultAppending(temp.In(u8"LUMENO.ERR"), "entry\r\n"), 75) << c.what;
  }
  EXPECT_EQ(ReadBytes(temp.path() / "kept.txt"), "kept as it is");
  EXPECT_EQ(ReadBytes(temp.path() / "elsewhere" / "LUMENO.ERR"), "kept as it is");
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "nowhere.txt"));
}

TEST(LogFileTest, GoesWhereTheReaderIsAtAnyPathLengthButNeverIntoTheWindowsFolder) {
  const TempFolder temp;
  auto deep = temp.path();
  while (deep.native().size() < 300) deep /= "a folder of many letters";
  std::filesystem::create_directories(deep);
  const std::u8string name = (deep / "LUMENO.ERR").u8string();
  AppendToLogFile(std::string(name.begin(), name.end()), "entry\r\n");
  EXPECT_EQ(ReadBytes(deep / "LUMENO.ERR"), "entry\r\n");

  // Where Windows (or Wine, for a folder longer than it can name) could not start the
  // program in the reader's folder, it starts it in its own.
  wchar_t windows[MAX_PATH];
  ASSERT_GT(::GetSystemWindowsDirectoryW(windows, MAX_PATH), 0u);
  wchar_t before[MAX_PATH];
  ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, before), 0u);
  ASSERT_TRUE(::SetCurrentDirectoryW(windows));
  const std::filesystem::path log = std::filesystem::path(windows) / "LUMENO.ERR";
  const bool there = std::filesystem::exists(log);
  EXPECT_EQ(FaultAppending("LUMENO.ERR", "entry\r\n"), 75);
  ::SetCurrentDirectoryW(before);
  EXPECT_EQ(std::filesystem::exists(log), there);
}

}  // namespace
}  // namespace lumeno::platform

// The files the viewer keeps for its reader, on Windows: the state under the user's local
// application data, read whole and only from an ordinary file, replaced in one step; saved
// screens made new, never over another file.
#include "platform/reader_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/fault.h"
#include "platform/small_file.h"
#include "platform/windows/unfinished_file.h"
#include "temp_folder.h"

// windows.h names its own function so (ReplaceFileW): the platform's is meant here.
#undef ReplaceFile

namespace lumeno::platform {
namespace {

namespace fs = std::filesystem;
using testing::MakeUnixLink;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// An environment variable set for one test, put back afterwards.
class Variable {
 public:
  Variable(const wchar_t* name, const wchar_t* value) : name_(name) {
    wchar_t old[32768];
    const DWORD length = ::GetEnvironmentVariableW(name, old, 32768);
    if (length > 0 && length < 32768) old_ = std::wstring(old, length);
    ::SetEnvironmentVariableW(name, value);
  }
  ~Variable() { ::SetEnvironmentVariableW(name_, old_ ? old_->c_str() : nullptr); }

 private:
  const wchar_t* name_;
  std::optional<std::wstring> old_;
};

TEST(ReaderStateFolderTest, UnderTheUsersLocalApplicationData) {
  {
    const Variable local(L"LOCALAPPDATA", L"C:\\Users\\Ana\\AppData\\Local");
    EXPECT_EQ(ReaderStateFolder(), "C:\\Users\\Ana\\AppData\\Local\\Lumeno");
  }
  {
    const Variable local(L"LOCALAPPDATA", L"relative");
    const Variable profile(L"USERPROFILE", L"D:\\Home\\Ana");
    EXPECT_EQ(ReaderStateFolder(), "D:\\Home\\Ana\\AppData\\Local\\Lumeno");
  }
  const Variable local(L"LOCALAPPDATA", nullptr);
  const Variable profile(L"USERPROFILE", nullptr);
  EXPECT_EQ(ReaderStateFolder(), std::nullopt);
}

TEST(ReaderFilesTest, StateFilesAreReadWholeAndOnlyOrdinaryOnes) {
  const TempFolder temp;
  WriteBytes(temp.path() / "state", "four");
  WriteBytes(temp.path() / "empty", "");
  EXPECT_EQ(ReadWholeSmallFile(temp.In(u8"state"), 4), "four");
  EXPECT_EQ(ReadWholeSmallFile(temp.In(u8"state"), 3), std::nullopt);  // longer than the limit
  EXPECT_EQ(ReadWholeSmallFile(temp.In(u8"empty"), 4), "");
  EXPECT_EQ(ReadWholeSmallFile(temp.In(u8"missing"), 4), std::nullopt);
  EXPECT_EQ(ReadWholeSmallFile(temp.In(u8""), 4), std::nullopt);  // a folder
  EXPECT_EQ(ReadWholeSmallFile("NUL", 4), std::nullopt);
  // A small file is read up to its limit, a folder or a device not at all.
  EXPECT_EQ(ReadSmallFile(temp.In(u8"state"), 3), "fou");
  EXPECT_EQ(ReadSmallFile(temp.In(u8""), 4), std::nullopt);
  EXPECT_EQ(ReadSmallFile("NUL", 4), std::nullopt);
}

TEST(ReaderFilesTest, ReplacingMakesTheFoldersAndLeavesOnlyTheFile) {
  const TempFolder temp;
  const std::string folder = temp.In(u8"Lumeno/Ünïcode");
  ReplaceFile(folder, "book.state", "first\n");
  ReplaceFile(folder, "book.state", "second\n");
  const fs::path written = temp.path() / u8"Lumeno" / u8"Ünïcode";
  EXPECT_EQ(ReadBytes(written / "book.state"), "second\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(written), fs::directory_iterator{}), 1);

  // A file where a folder should be: the fault, and no temporary file left.
  WriteBytes(temp.path() / "file", "");
  EXPECT_THROW(ReplaceFile(temp.In(u8"file/sub"), "book.state", "text"), Fault);
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.path()), fs::directory_iterator{}), 2);
}

TEST(ReaderFilesTest, NewFilesNeverGoOverAnother) {
  const TempFolder temp;
  EXPECT_TRUE(CreateNewFile(temp.In(u8"LUMENO01.TXT"), "screen\n"));
  EXPECT_EQ(ReadBytes(temp.path() / "LUMENO01.TXT"), "screen\n");
  EXPECT_FALSE(CreateNewFile(temp.In(u8"LUMENO01.TXT"), "other\n"));
  EXPECT_EQ(ReadBytes(temp.path() / "LUMENO01.TXT"), "screen\n");
  fs::create_directory(temp.path() / "LUMENO02.TXT");
  EXPECT_FALSE(CreateNewFile(temp.In(u8"LUMENO02.TXT"), "other\n"));
  EXPECT_THROW(CreateNewFile(temp.In(u8"missing/LUMENO01.TXT"), "x"), Fault);
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::ranges::sort(names);
  return names;
}

// A write that an ending cut short left its temporary file; the next write of the same
// book removes it, but not one that another viewer is writing now, nor what is no such file.
TEST(ReaderFilesTest, TheNextWriteRemovesTemporaryFilesThatEndedWritesLeft) {
  const TempFolder temp;
  const fs::path folder = temp.path() / "Lumeno";
  fs::create_directory(folder);
  FILETIME now{};
  ::GetSystemTimeAsFileTime(&now);
  const auto old = [&now](const fs::path& path) {
    const HANDLE file = ::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ULARGE_INTEGER then{{now.dwLowDateTime, now.dwHighDateTime}};
    then.QuadPart -= 60ULL * 10'000'000;
    const FILETIME time{then.LowPart, then.HighPart};
    ::SetFileTime(file, nullptr, nullptr, &time);
    ::CloseHandle(file);
  };
  for (const char* name :
       {".book.state-1-2", ".book.state-3-4", ".book.state-recent", ".other.state-1-2"}) {
    WriteBytes(folder / name, "part");
    if (std::string_view(name) != ".book.state-recent") old(folder / name);
  }
  fs::create_directory(folder / ".book.state-folder");
  old(folder / ".book.state-folder");
  // Another viewer in the middle of its write holds its file open, sharing nothing.
  const HANDLE writer = ::CreateFileW((folder / ".book.state-3-4").c_str(), GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);

  ReplaceFile(temp.In(u8"Lumeno"), "book.state", "mark\n");
  ::CloseHandle(writer);
  EXPECT_EQ(Names(folder),
            (std::vector<std::string>{".book.state-3-4", ".book.state-folder", ".book.state-recent",
                                      ".other.state-1-2", "book.state"}));
}

// What the console control handler does to a write that an ending cuts short.
TEST(ReaderFilesTest, AnEndingDeletesTheFileBeingWrittenAndOnlyThat) {
  const TempFolder temp;
  for (const bool released : {false, true}) {
    const fs::path path = temp.path() / (released ? "renamed" : "unfinished");
    const HANDLE file =
        ::CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    HoldUnfinishedFile(file);
    if (released) ReleaseUnfinishedFile();
    RemoveUnfinishedFileNow();
    ::CloseHandle(file);
    EXPECT_EQ(fs::exists(path), released);
  }
}

// As on Linux, a state file that is a link is no state at all: Wine follows one made on the
// Unix side with no sign of it but the name of the file it opened.
TEST(ReaderFilesTest, AStateFileLinkedOnTheUnixSideIsNotRead) {
  const TempFolder temp;
  fs::create_directory(temp.path() / "elsewhere");
  WriteBytes(temp.path() / "elsewhere" / "book.state", "mark");
  WriteBytes(temp.path() / "other.state", "mark");
  if (!MakeUnixLink(temp.path(), "elsewhere/book.state", "book.state") ||
      !MakeUnixLink(temp.path(), "other.state", "beside.state")) {
    GTEST_SKIP() << "not under Wine";
  }
  EXPECT_EQ(ReadWholeSmallFile(temp.In(u8"book.state"), 100), std::nullopt);
  EXPECT_EQ(ReadWholeSmallFile(temp.In(u8"beside.state"), 100), std::nullopt);
  EXPECT_EQ(ReadWholeSmallFile(temp.In(u8"other.state"), 100), "mark");
}

TEST(ReaderFilesTest, FilesOfAnyPathLength) {
  const TempFolder temp;
  fs::path deep = temp.path();
  while (deep.native().size() < 300) deep /= "a folder of many letters";
  const std::u8string name = deep.u8string();
  const std::string folder(name.begin(), name.end());
  ReplaceFile(folder, "book.state", "mark\n");
  EXPECT_EQ(ReadWholeSmallFile(folder + "\\book.state", 100), "mark\n");
  EXPECT_TRUE(CreateNewFile(folder + "\\LUMENO01.TXT", "screen\n"));
  EXPECT_EQ(ReadBytes(deep / "LUMENO01.TXT"), "screen\n");
}

TEST(ReaderFilesTest, NoScreenGoesIntoTheWindowsFolder) {
  wchar_t windows[MAX_PATH];
  ASSERT_GT(::GetSystemWindowsDirectoryW(windows, MAX_PATH), 0u);
  wchar_t before[MAX_PATH];
  ASSERT_GT(::GetCurrentDirectoryW(MAX_PATH, before), 0u);
  ASSERT_TRUE(::SetCurrentDirectoryW(windows));
  const fs::path screen = fs::path(windows) / "LUMENO77.TXT";
  int code = 0;
  try {
    CreateNewFile("LUMENO77.TXT", "screen\n");
  } catch (const Fault& fault) {
    code = fault.code();
  }
  ::SetCurrentDirectoryW(before);
  EXPECT_EQ(code, 75);
  EXPECT_FALSE(fs::exists(screen));
}

}  // namespace
}  // namespace lumeno::platform

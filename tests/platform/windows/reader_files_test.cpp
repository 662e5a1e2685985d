// The files the viewer keeps for its reader, on Windows: the state under the user's local
// application data, read whole and only from an ordinary file, replaced in one step; saved
// screens made new, never over another file.
#include "platform/reader_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/fault.h"
#include "platform/small_file.h"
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

// A fresh directory of its own for one test, under the system's temporary directory, and
// the few file helpers the tests share. The test names its files by their paths in it;
// the process's current directory stays as it is.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::testing {

// Removed with everything in it when it goes, whether the test passed or failed: mounts
// made inside are detached first and the flags that keep a file in place (immutable,
// append-only) cleared. Whatever still stays fails the test that made it.
class WorkDir {
 public:
  explicit WorkDir(std::string_view prefix = "lumeno-test");
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  ~WorkDir();

  const std::filesystem::path& path() const { return path_; }
  // A file in the directory.
  std::string In(std::string_view name) const { return (path_ / name).string(); }
  // The directory as the list of directories a book is looked for in.
  std::vector<std::string> Here() const { return {path_.string()}; }

 private:
  std::filesystem::path path_;
};

// Tests that read and write files in a directory of their own.
class InWorkDir : public ::testing::Test {
 protected:
  std::string In(std::string_view name) const { return dir_.In(name); }
  std::vector<std::string> Here() const { return dir_.Here(); }
  WorkDir dir_;
};

void WriteText(const std::string& path, std::string_view text);
std::string ReadText(const std::string& path);

}  // namespace lumeno::testing

// A fresh temporary directory for one test, removed afterwards. The test names its files
// by their paths in it; the process's current directory stays as it is.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::testing {

class WorkDir {
 public:
  WorkDir() {
    std::string name = (std::filesystem::temp_directory_path() / "lumeno-test-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = name;
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  ~WorkDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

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

inline void WriteText(const std::string& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace lumeno::testing

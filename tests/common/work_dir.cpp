#include "common/work_dir.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace lumeno::testing {
namespace {

namespace fs = std::filesystem;

// A mount point as /proc/self/mountinfo writes it, with its octal escapes undone.
std::string Unescaped(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      out += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

// Mounts left inside would keep their directories, and removing through a bind mount
// would remove what it shows from elsewhere: detach them, the deepest first.
void DetachMountsUnder(const fs::path& dir) {
  std::ifstream info("/proc/self/mountinfo");
  const std::string prefix = dir.string() + "/";
  std::vector<std::string> inside;
  for (std::string line; std::getline(info, line);) {
    std::istringstream fields(line);
    std::string id, parent, device, root, point;
    if (fields >> id >> parent >> device >> root >> point) {
      const std::string path = Unescaped(point);
      if (path.starts_with(prefix)) inside.push_back(path);
    }
  }
  std::sort(inside.begin(), inside.end(), std::greater<>());
  for (const std::string& path : inside) ::umount2(path.c_str(), MNT_DETACH);
}

// Clears the immutable and append-only flags of a file or directory, which keep even
// root from removing it.
void ClearKeepingFlags(const fs::path& path, bool directory) {
  const int fd = ::open(
      path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
  if (fd < 0) return;
  int flags = 0;
  constexpr int kKeeping = FS_IMMUTABLE_FL | FS_APPEND_FL;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & kKeeping) != 0) {
    flags &= ~kKeeping;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  ::close(fd);
}

// Makes everything under `dir` removable: its flags cleared, its directories writable.
void Unlock(const fs::path& dir) {
  ClearKeepingFlags(dir, true);
  std::error_code ignored;
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
  std::error_code error;
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const fs::file_status status = it->symlink_status(ignored);
    if (fs::is_directory(status)) {
      Unlock(it->path());
    } else if (fs::is_regular_file(status)) {
      ClearKeepingFlags(it->path(), false);
    }
  }
}

}  // namespace

WorkDir::WorkDir(std::string_view prefix) {
  std::string name = (fs::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
  if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + name);
  path_ = name;
}

WorkDir::~WorkDir() {
  DetachMountsUnder(path_);
  Unlock(path_);
  std::error_code error;
  fs::remove_all(path_, error);
  if (error || fs::exists(fs::symlink_status(path_))) {
    ADD_FAILURE() << "the test leaves " << path_ << " behind: " << error.message();
  }
}

void WriteText(const std::string& path, std::string_view text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace lumeno::testing

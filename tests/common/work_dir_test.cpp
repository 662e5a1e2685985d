// The test directory goes whatever a test left in it.
#include "common/work_dir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace lumeno::testing {
namespace {

namespace fs = std::filesystem;

// Mounts made from here on stay in this process's own mount namespace.
bool PrivateMounts() {
  // Runs once per process and keeps its answer for later calls. The order matters: the process
  // first gets its own mount namespace, then all mounts in it are made private, as otherwise new
  // ones could still spread to the namespace it came from.
  static const bool ready = [] {
    return ::geteuid() == 0 && ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  return ready;
}

bool SetFlag(const fs::path& path, int flag) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  int flags = 0;
  // Reads the flags first and adds the new one, so those already set survive. The comma expression
  // changes `flags` before the second ioctl; a failed open or read skips it.
  const bool set = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                   (flags |= flag, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  if (fd >= 0) ::close(fd);
  return set;
}

struct Leftover {
  const char* name;
  // Makes it in `dir`; false when this machine cannot (needs root, or ext2/3/4).
  std::function<bool(const fs::path& dir, const fs::path& outside)> make;
};

const Leftover kLeftovers[] = {
    {"an immutable file",
     [](const fs::path& dir, const fs::path&) {
       // The text is written first, since an immutable file can no longer be opened for writing.
       WriteText((dir / "LUMENO.ERR").string(), "kept");
       return SetFlag(dir / "LUMENO.ERR", FS_IMMUTABLE_FL);
     }},
    {"an append-only folder with a file",
     [](const fs::path& dir, const fs::path&) {
       fs::create_directory(dir / "log");
       WriteText((dir / "log" / "entry").string(), "kept");
       return SetFlag(dir / "log", FS_APPEND_FL);
     }},
    {"a folder without write permission",
     [](const fs::path& dir, const fs::path&) {
       fs::create_directory(dir / "shut");
       WriteText((dir / "shut" / "inside").string(), "kept");
       // Taken away last: without write permission on the folder, an ordinary user could not
       // create the file in it.
       fs::permissions(dir / "shut", fs::perms::owner_read | fs::perms::owner_exec);
       return true;
     }},
    {"a small file system mounted inside",
     [](const fs::path& dir, const fs::path&) {
       fs::create_directory(dir / "small");
       return PrivateMounts() &&
              ::mount("tmpfs", (dir / "small").c_str(), "tmpfs", 0, "size=64k") == 0;
     }},
    {"a folder from elsewhere bound inside",
     [](const fs::path& dir, const fs::path& outside) {
       fs::create_directory(dir / "bound");
       // Through this mount the file in `outside` appears in the test directory, so a removal that
       // followed it would delete that file.
       return PrivateMounts() &&
              ::mount(outside.c_str(), (dir / "bound").c_str(), nullptr, MS_BIND, nullptr) == 0;
     }},
};

TEST(WorkDir, GoesWithWhateverTheTestLeftInIt) {
  for (const Leftover& leftover : kLeftovers) {
    SCOPED_TRACE(leftover.name);
    // Declared outside the inner block, so it outlives `dir` and can still be read after the
    // cleanup.
    const WorkDir outside("lumeno-outside");
    WriteText(outside.In("elsewhere.txt"), "not the test's to remove");
    std::optional<fs::path> path;
    bool made = false;
    {
      // The end of this block runs the destructor under test; the path is copied out because `dir`
      // is gone by the time of the checks.
      const WorkDir dir;
      path = dir.path();
      made = leftover.make(dir.path(), outside.path());
    }
    // A leftover that could not be made is only reported. The checks still run, as the directory
    // must go either way.
    if (!made) std::cout << "not tried: " << leftover.name << "\n";
    EXPECT_FALSE(fs::exists(fs::symlink_status(*path)));
    EXPECT_EQ(ReadText(outside.In("elsewhere.txt")), "not the test's to remove");
  }
}

}  // namespace
}  // namespace lumeno::testing

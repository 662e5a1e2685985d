/*
 * Replaces a file in one step, so that its name leads to the old contents or to the complete new
 * ones. WriteFileSafely collects the contents in a buffer, writes them to a temporary file in the
 * target's own folder and has Commit rename it into place. An exception at any point before the
 * rename leaves the target alone, and the temporary file is removed by its destructor.
 * CheckOutputFolder makes the likely obstacles known beforehand.
 */
#include "publish/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "book_writer/book_image.h"
#include "publish/files/base_dir.h"
#include "publish/files/failure.h"

namespace lumeno::publish {
namespace {

// Reads errno before anything else can change it.
[[noreturn]] void Fail(std::string_view what, const std::string& name) {
  const int err = errno;
  throw std::system_error(err, std::generic_category(), std::string(what) + " " + name);
}

// "book" gives ".", "/book" gives "/", "out/book" gives "out".
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporary file until it is renamed into place. Paths ending in "Name" are the ones
// that messages show, as the target was given.
class TemporaryFile {
 public:
  TemporaryFile(const std::string& target, const std::filesystem::path& base)
      : directoryName_(DirectoryOf(target)), directory_(InBase(base, directoryName_)) {
    // A dot name, so that a viewer searching the directory meanwhile passes it over.
    const std::string name = "/." + BaseName(target) + ".XXXXXX";
    path_ = directory_ + name;
    // Puts a unique ending over the six X's in path_ itself and creates the file, open to its
    // owner only.
    fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0) {
      path_.clear();
      Fail("cannot create a file in", directoryName_);
    }
    // The ending has kept its length, so the tail of path_ is the finished name: for out/book
    // something like out/.book.a1B2c3.
    pathName_ = directoryName_ + path_.substr(path_.size() - name.size());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (fd_ >= 0) ::close(fd_);
    // An empty path_ means that Commit has renamed the file and nothing is left to remove.
    if (!path_.empty()) ::unlink(path_.c_str());
  }

  void Write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail("cannot write", pathName_);
      }
      // write may take fewer bytes than it was given; the rest goes in the next round.
      bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
  }

  void Commit(const std::string& target, const std::filesystem::path& base, mode_t mode) {
    // The data must reach the disk before the rename does, or a crash could leave the final name
    // on an incomplete file.
    if (::fsync(fd_) != 0) Fail("cannot write", pathName_);
    if (::fchmod(fd_, mode) != 0) Fail("cannot set the mode of", pathName_);
    // fd_ is set to -1 even if closing fails, so the destructor does not close the same number
    // again.
    if (::close(std::exchange(fd_, -1)) != 0) Fail("cannot write", pathName_);
    if (::rename(path_.c_str(), InBase(base, target).c_str()) != 0) Fail("cannot write", target);
    path_.clear();
    // The rename itself is durable only once the directory is flushed.
    const int dir = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is in place by now, so failing to open or flush the folder is not treated as an
    // error.
    if (dir >= 0) {
      ::fsync(dir);
      ::close(dir);
    }
  }

 private:
  std::string directoryName_;
  std::string directory_;
  std::string path_;
  std::string pathName_;
  int fd_ = -1;
};

}  // namespace

void CheckOutputFolder(const std::string& path, const std::filesystem::path& base) {
  const std::string shown = DirectoryOf(path);
  const std::string folder = InBase(base, shown);
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    // Kept at once, as building the message may change errno.
    const int err = errno;
    throw Failure("cannot write " + path + ": the folder " + shown +
                  (err == ENOENT ? " does not exist; make it first"
                                 : " cannot be reached: " + std::string(std::strerror(err))));
  }
  if (!S_ISDIR(st.st_mode)) throw Failure("cannot write " + path + ": " + shown + " is no folder");
  // Creating an entry in a folder takes both write and search permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    throw Failure("cannot write " + path + ": cannot create a file in " + shown + ": " +
                  std::strerror(errno));
  }
}

void WriteBookFile(const std::string& path, const std::filesystem::path& base,
                   const book_writer::Book& book, const book_writer::Layout& layout) {
  WriteFileSafely(path, base, 0755, [&](const book_writer::ByteSink& sink) {
    book_writer::EmitBook(book, layout, sink);
  });
}

void WriteFileSafely(const std::string& path, const std::filesystem::path& base, unsigned mode,
                     const FileContents& contents) {
  TemporaryFile file(path, base);
  std::vector<std::uint8_t> buffer;
  constexpr std::size_t kChunk = 1 << 20;
  buffer.reserve(kChunk);
  contents([&](std::span<const std::uint8_t> bytes) {
    // Written out before it would pass 1,048,576 bytes: with 600,000 held and 500,000 coming, the
    // 600,000 go first. This also leaves the buffer empty whenever a large piece is written
    // directly below, which keeps the bytes in order.
    if (buffer.size() + bytes.size() > kChunk) {
      file.Write(buffer);
      buffer.clear();
    }
    if (bytes.size() >= kChunk) {
      file.Write(bytes);
    } else {
      buffer.insert(buffer.end(), bytes.begin(), bytes.end());
    }
  });
  // The remainder must be written before Commit closes the file.
  file.Write(buffer);
  file.Commit(path, base, static_cast<mode_t>(mode));
}

}  // namespace lumeno::publish

/*
 * Opens, reads and creates files with limits on size and on where symbolic links may lead. Folder
 * holds an open directory, and the files in it are reached through that handle rather than by a
 * path looked up anew. Reading by path or in a folder ends in ReadOpened, which checks the opened
 * file itself; ReadStream applies the same kind of limit to a stream. NewFile creates a file that
 * must not exist yet. Failures carry the name as it was shown to the user, and FileHandle closes
 * descriptors on each way out.
 */
#include "publish/files/safe_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "publish/files/failure.h"

namespace lumeno::publish {
namespace {

constexpr std::size_t kChunk = 1 << 16;

std::string Reason(int error) {
  return std::strerror(error);
}

// `path` without trailing slashes, which would make the last link in it followed.
std::string WithoutTrailingSlashes(std::string path) {
  // "out/./" loses its slash, then the "/." before it, and ends as "out".
  while (path.size() > 1 && (path.ends_with('/') || path.ends_with("/."))) {
    path.resize(path.size() - (path.ends_with('/') ? 1 : 2));
  }
  return path;
}

// lstat looks at the link itself rather than at what it points to.
bool IsLink(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Reads what `file` holds, up to `limit` bytes; beyond that either refused or, with
// `takeStart`, left unread.
FileStart ReadOpened(const FileHandle& file, const std::string& shown, std::string_view what,
                     const SizeLimit& limit, bool takeStart) {
  // Asked of the open handle, not of the path, so the file checked is the file read even if the
  // name is given to another one meanwhile.
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) {
    throw Failure("cannot read " + std::string(what) + " " + shown + ": " + Reason(errno));
  }
  if (!S_ISREG(st.st_mode))
    throw Failure(std::string(what) + " " + shown + " is not an ordinary file");
  const auto size = static_cast<std::uint64_t>(st.st_size);
  const auto tooLarge = [&](std::uint64_t bytes, bool atLeast) {
    return Failure(std::string(what) + " " + shown + " is " + (atLeast ? "more than " : "") +
                   std::to_string(bytes) + " bytes; " + std::string(limit.rule));
  };
  if (size > limit.bytes && !takeStart) throw tooLarge(size, false);

  // The file may grow while it is read: never more than the limit, and one byte to tell.
  FileStart start{{}, size};
  // For a file of 100 bytes the buffer has 101. If the file has not grown, a read returns 0 with
  // one byte still free; if that byte is filled, there is more to come and the buffer is enlarged
  // below.
  start.bytes.resize(static_cast<std::size_t>(std::min(size, limit.bytes)) + 1);
  std::size_t filled = 0;
  while (filled < start.bytes.size()) {
    const ssize_t n = ::read(file.get(), start.bytes.data() + filled,
                             std::min(start.bytes.size() - filled, kChunk));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      throw Failure("cannot read " + std::string(what) + " " + shown + ": " + Reason(errno));
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
    // Grows by one chunk at a time, up to limit + 1 bytes. Filling that last byte proves the file
    // too large without reading further.
    if (filled == start.bytes.size() && filled <= limit.bytes) {
      start.bytes.resize(std::min<std::size_t>(filled + kChunk, limit.bytes + 1));
    }
  }
  if (filled > limit.bytes) {
    if (!takeStart) throw tooLarge(limit.bytes, true);
    // Drops the one byte read only to tell whether there was more.
    filled = static_cast<std::size_t>(limit.bytes);
  }
  start.bytes.resize(filled);
  // With `takeStart` this can be far more than the bytes returned: it is the size of the whole
  // file.
  start.size = std::max<std::uint64_t>(size, filled);
  return start;
}

// Symbolic links followed on one path before it counts as a loop, as the kernel counts.
constexpr int kMaxLinks = 40;

// `name` in `folder` opened for reading, a symbolic link followed only as far as it stays
// in the folder or below it: one component at a time, each opened without following a
// link, a link's target put in its place. An absolute target or a ".." above the folder
// fails with EXDEV, too many links with ELOOP. A link swapped in meanwhile makes its open
// fail rather than be followed.
FileHandle OpenInFolder(const Folder& folder, const std::string& name) {
  // The components still to be walked, the next one in front.
  std::deque<std::string> rest;
  // Puts the parts of a path before what is left, in their order. Empty parts are kept: "a/" gives
  // "a" and "", and the empty last part makes the walk demand that "a" is a folder.
  const auto putFirst = [&rest](std::string_view path) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start <= path.size();) {
      const std::size_t slash = std::min(path.find('/', start), path.size());
      parts.emplace_back(path.substr(start, slash - start));
      start = slash + 1;
    }
    rest.insert(rest.begin(), parts.begin(), parts.end());
  };
  putFirst(name);
  std::vector<FileHandle> below;  // the folders entered, the last one innermost
  int links = 0;
  while (!rest.empty()) {
    const std::string part = std::move(rest.front());
    rest.pop_front();
    const int at = below.empty() ? folder.fd() : below.back().get();
    if (part.empty() || part == ".") {
      // The path ends on a folder. It is opened all the same, and ReadOpened then refuses it as no
      // ordinary file.
      if (rest.empty()) return FileHandle(::openat(at, ".", O_RDONLY | O_CLOEXEC));
      continue;
    }
    if (part == "..") {
      if (below.empty()) {
        errno = EXDEV;
        return FileHandle();
      }
      // Goes back to the handle of the folder it came from instead of having the kernel look up
      // "..", so a folder moved meanwhile cannot lead the walk elsewhere.
      below.pop_back();
      // A path ending in ".." names the folder just returned to; the added "." has the next round
      // open it.
      if (rest.empty()) rest.emplace_back(".");
      continue;
    }
    struct stat st {};
    if (::fstatat(at, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return FileHandle();
    if (S_ISLNK(st.st_mode)) {
      std::string target(4096, '\0');
      const ssize_t n = ::readlinkat(at, part.c_str(), target.data(), target.size());
      if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return FileHandle();
      target.resize(static_cast<std::size_t>(n));
      // The count runs over the whole walk, not per component: 40 links are followed and the 41st
      // fails.
      if (++links > kMaxLinks || target.starts_with('/')) {
        errno = links > kMaxLinks ? ELOOP : EXDEV;
        return FileHandle();
      }
      // `at` has not moved, so the target is taken from the folder that holds the link. If x
      // points to sub/f, the walk goes on with "sub" and then "f".
      putFirst(target);
      continue;
    }
    if (rest.empty()) {
      // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; the check for an
      // ordinary file comes after it.
      return FileHandle(::openat(at, part.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    }
    FileHandle next(::openat(at, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) return next;
    below.push_back(std::move(next));
  }
  errno = ENOENT;
  return FileHandle();
}

// " to TARGET" for a link in `folder`, escaped as messages show it; empty for no link.
std::string LinkTarget(const Folder& folder, const std::string& name) {
  std::string target(4096, '\0');
  const ssize_t n = ::readlinkat(folder.fd(), name.c_str(), target.data(), target.size());
  if (n <= 0) return {};
  target.resize(static_cast<std::size_t>(n));
  return " to " + target;
}

// Follows symbolic links wherever they lead, unlike OpenInFolder.
FileHandle OpenToRead(const std::string& path, const std::string& shown, std::string_view what) {
  FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) {
    throw Failure("cannot read " + std::string(what) + " " + shown + ": " + Reason(errno));
  }
  return file;
}

}  // namespace

// The source is left with -1, so one handle alone closes the descriptor.
FileHandle::FileHandle(FileHandle&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  // Moving a handle onto itself would otherwise close the descriptor it is to keep.
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

FileHandle::~FileHandle() {
  Close();
}

// Returns 0 or the error number, not -1. The descriptor is given up before closing, so a second
// call, or the destructor after it, does nothing.
int FileHandle::Close() {
  if (fd_ < 0) return 0;
  const int result = ::close(std::exchange(fd_, -1));
  return result == 0 ? 0 : errno;
}

// A symbolic link to a folder is accepted here; OpenForWriting refuses one.
Folder Folder::Open(const std::string& path, const std::string& shown) {
  FileHandle handle(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (handle.get() < 0) throw Failure("cannot open the folder " + shown + ": " + Reason(errno));
  return Folder(std::move(handle), shown);
}

Folder Folder::OpenForWriting(const std::string& given, const std::string& shown) {
  const std::string path = WithoutTrailingSlashes(given);
  const auto open = [&] {
    return FileHandle(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  };
  FileHandle handle = open();
  // Only a missing folder is made. It is then opened with the same flags, so a link put there in
  // the meantime is still refused.
  if (handle.get() < 0 && errno == ENOENT) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (error) throw Failure("cannot make the folder " + shown + ": " + error.message());
    handle = open();
  }
  if (handle.get() < 0) {
    // Saved because the lstat in IsLink may overwrite errno. The link is looked for before ENOTDIR
    // is judged, as a link can fail with that error too when a directory is asked for.
    const int error = errno;
    if (IsLink(path)) {
      throw Failure(shown + " is a symbolic link; name the folder itself to write into");
    }
    if (error == ENOTDIR) throw Failure(shown + " is not a folder");
    throw Failure("cannot open the folder " + shown + ": " + Reason(error));
  }
  return Folder(std::move(handle), shown);
}

std::string Folder::Shown(std::string_view name) const {
  // Built from the name the folder was shown by, for messages; opening goes through the handle.
  return (std::filesystem::path(shown_) / name).string();
}

std::string ReadFileIn(const Folder& folder, const std::string& name, std::string_view what,
                       const SizeLimit& limit) {
  const std::string shown = folder.Shown(name);
  // The walk thus starts with a single component, and a subfolder can be entered only by way of a
  // link. An empty name would stand for the folder itself.
  if (name.empty() || name.find('/') != std::string::npos) {
    throw Failure(std::string(what) + " " + shown + " is not a plain file name in its folder");
  }
  FileHandle file = OpenInFolder(folder, name);
  if (file.get() < 0) {
    const int error = errno;
    if (error == EXDEV || error == ELOOP) {
      throw Failure(
          std::string(what) + " " + shown + " is a symbolic link" + LinkTarget(folder, name) +
          (error == EXDEV ? " that leads out of its folder" : " that cannot be followed") +
          "; a link is read only where it leads to a file in its own folder");
    }
    throw Failure("cannot read " + std::string(what) + " " + shown + ": " + Reason(error));
  }
  return ReadOpened(file, shown, what, limit, false).bytes;
}

// A file over the limit is no error here: its first limit.bytes bytes come back, together with the
// full size.
FileStart ReadFileStartAt(const std::string& path, const std::string& shown, std::string_view what,
                          const SizeLimit& limit) {
  return ReadOpened(OpenToRead(path, shown, what), shown, what, limit, true);
}

std::string ReadStream(std::istream& in, const std::string& shown, const SizeLimit& limit) {
  std::string contents;
  std::string chunk(kChunk, '\0');
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    // The last read usually falls short and sets the fail state, yet its bytes count: 100,000
    // bytes arrive as 65,536 and 34,464, and then the loop ends. The limit is checked before
    // appending, so `contents` never exceeds it.
    const auto n = static_cast<std::size_t>(in.gcount());
    if (contents.size() + n > limit.bytes) {
      throw Failure(shown + " holds more than " + std::to_string(limit.bytes) + " bytes; " +
                    std::string(limit.rule));
    }
    contents.append(chunk, 0, n);
  }
  // Reaching the end sets other state bits; bad means that the reading itself broke.
  if (in.bad()) throw Failure("cannot read " + shown);
  return contents;
}

// A symbolic link counts as an entry even if it points nowhere. False covers any failure of the
// lookup, not only a missing entry.
bool HasEntry(const Folder& folder, const std::string& name) {
  struct stat st {};
  return ::fstatat(folder.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

NewFile::NewFile(const Folder& folder, const std::string& name, bool replace)
    : shown_(folder.Shown(name)) {
  // Removes the entry itself: for a link, the link and not its target. That nothing was there is
  // fine, while a folder is not removed and ends in the failure below.
  if (replace && ::unlinkat(folder.fd(), name.c_str(), 0) != 0 && errno != ENOENT) {
    throw Failure("cannot replace " + shown_ + ": " + Reason(errno));
  }
  // O_EXCL creates the file or fails, so an entry that appears after the removal is not
  // overwritten and a link is not written through.
  handle_ = FileHandle(::openat(folder.fd(), name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (handle_.get() < 0) {
    if (errno == EEXIST) throw Failure(shown_ + " is there already; it is left as it is");
    throw Failure("cannot write " + shown_ + ": " + Reason(errno));
  }
}

void NewFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(handle_.get(), bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Failure("cannot write " + shown_ + ": " + Reason(errno));
    // Goes on after the bytes actually taken, which may be fewer than were offered.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Some write errors are reported only on closing, and the destructor would drop them; a caller who
// needs to know that the file is complete calls this.
void NewFile::Close() {
  if (const int error = handle_.Close(); error != 0) {
    throw Failure("cannot write " + shown_ + ": " + Reason(error));
  }
}

}  // namespace lumeno::publish

// The files the publisher opens, opened so that what a project or a book brings along cannot
// steer it: a folder is held open and its files are found in that very folder, nothing is
// read through a link that leads out of its folder, nothing is waited on (a FIFO, a device), no
// file larger than its limit is taken in, and nothing is written through an entry that was
// there already. Every failure is a Failure naming the file as it was given.
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <utility>

namespace lumeno::publish {

// The most bytes one kind of input may hold, and the rule as messages say it.
struct SizeLimit {
  std::uint64_t bytes;
  std::string_view rule;  // "a chapter holds at most 64 MB"
};

// An open file descriptor, closed with its owner.
class FileHandle {
 public:
  explicit FileHandle(int fd = -1) : fd_(fd) {}
  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle();

  int get() const { return fd_; }
  // Closes now; the error, if any, as errno's value (0 for none).
  int Close();

 private:
  int fd_;
};

// A folder held open.
class Folder {
 public:
  // The folder at `path`, shown as `shown`; a link to one is followed, as the user named it.
  static Folder Open(const std::string& path, const std::string& shown);
  // The folder to write into: made with its parents when missing, refused when it is a link
  // or no folder.
  static Folder OpenForWriting(const std::string& path, const std::string& shown);

  int fd() const { return handle_.get(); }
  // How messages name `name` in this folder.
  std::string Shown(std::string_view name) const;

 private:
  Folder(FileHandle handle, std::string shown)
      : handle_(std::move(handle)), shown_(std::move(shown)) {}
  FileHandle handle_;
  std::string shown_;
};

// The whole of the ordinary file `name` (a plain name, no '/') in `folder`. A symbolic link
// is followed only as far as it leads to a file in that folder or one below it; one that
// leads out of it is refused. `what` names its kind in messages ("chapter", "the manifest").
std::string ReadFileIn(const Folder& folder, const std::string& name, std::string_view what,
                       const SizeLimit& limit);

// The start of a file that may be longer than what is read of it.
struct FileStart {
  std::string bytes;       // up to the limit
  std::uint64_t size = 0;  // of the whole file
};
FileStart ReadFileStartAt(const std::string& path, const std::string& shown, std::string_view what,
                          const SizeLimit& limit);

// All of `in`, refused once it holds more than the limit.
std::string ReadStream(std::istream& in, const std::string& shown, const SizeLimit& limit);

// Whether `folder` has an entry `name` of any kind, a link included.
bool HasEntry(const Folder& folder, const std::string& name);

// A file made new in a folder.
class NewFile {
 public:
  // Creates `name` in `folder`; an entry of that name refuses it or, with `replace`, is
  // removed first (a folder is never removed). Never opens what was there.
  NewFile(const Folder& folder, const std::string& name, bool replace);
  void Write(std::string_view bytes);
  void Close();

 private:
  FileHandle handle_;
  std::string shown_;
};

}  // namespace lumeno::publish

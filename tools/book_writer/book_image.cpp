/*
 * Turns a book and its computed layout into the bytes of the file, and puts bytes on disk.
 * EmitBook only appends to its sink, so the layout's offsets come true because the gaps between
 * parts are filled with the exact number of zeros. The layout must be computed from the same book,
 * since its per-chapter vectors are read by the book's own indexes. BuildImage collects the pieces
 * in memory, while the two file writers take ready bytes and share one descriptor owner and one
 * write loop.
 */
#include "book_writer/book_image.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>
#include <utility>

#include "book/record_layout.h"
#include "book_writer/record_encoding.h"

namespace lumeno::book_writer {
namespace {

// Sends at most 4096 zeros at a time, so a large gap needs no buffer of its size: 10,000 go out as
// 4096, 4096 and 1808. A count of zero sends nothing.
void EmitZeros(std::int64_t count, const ByteSink& sink) {
  static constexpr std::array<std::uint8_t, 4096> kZeros{};
  while (count > 0) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, kZeros.size()));
    sink(std::span(kZeros.data(), n));
    count -= static_cast<std::int64_t>(n);
  }
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Reports a failed close, which the destructor ignores. The member becomes -1 first, so the
  // destructor does not close the same number again when this throws.
  void Close(const std::string& path) {
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0) throw std::system_error(errno, std::generic_category(), path);
  }

 private:
  int fd_;
};

Fd OpenForWriting(const std::string& path) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (fd.get() < 0) throw std::system_error(errno, std::generic_category(), path);
  return fd;
}

// pwrite may take fewer bytes than asked, so the loop drops what was written and moves the offset
// by the same amount. A call interrupted by a signal is repeated.
void WriteAt(int fd, std::span<const std::uint8_t> bytes, std::int64_t offset,
             const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), path);
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
    offset += n;
  }
}

}  // namespace

void EmitBook(const Book& book, const Layout& layout, const ByteSink& sink) {
  const std::span viewer(reinterpret_cast<const std::uint8_t*>(book.viewer.data()),
                         book.viewer.size());
  sink(viewer);
  EmitZeros(layout.directoryOffset - static_cast<std::int64_t>(viewer.size()), sink);

  for (std::size_t i = 0; i < book.chapters.size(); ++i) {
    const auto pageCount = static_cast<std::int32_t>(book.chapters[i].pages.size());
    sink(EncodeChapterRecord(layout.pageBases[i], pageCount, layout.chapterCodes[i],
                             book.chapters[i].title));
  }
  // Ends after the chapters in use, not after the reserve, so the zeros that follow cover the
  // unused slots and the rest up to the page boundary.
  const auto directoryEnd =
      layout.directoryOffset +
      static_cast<std::int64_t>(book.chapters.size()) * book::kDirectoryLength;
  EmitZeros(layout.firstPageOffset - directoryEnd, sink);

  for (std::size_t i = 0; i < book.chapters.size(); ++i) {
    for (const Page& page : book.chapters[i].pages) {
      sink(EncodePageRecord(page, layout.chapterCodes[i]));
    }
  }

  // A book without chapters has no last code, and back() on an empty vector is undefined; the
  // field is then all spaces.
  const std::string lastCode = layout.chapterCodes.empty() ? "" : layout.chapterCodes.back();
  sink(EncodeTrailer({
      .directoryBase = layout.directoryBase,
      .totalPages = layout.totalPages,
      .firstPageBase = layout.firstPageBase,
      .lastChapterCode = lastCode,
      .copyrightLine = book.copyrightLine,
      .chapterRecordCount = static_cast<std::int32_t>(book.chapters.size()),
      .bookId = book.bookId,
      .specialCodes = layout.packedSpecialCodes,
      .bookTitle = book.bookTitle,
  }));
}

std::vector<std::uint8_t> BuildImage(const Book& book) {
  const Layout layout = ComputeLayout(book);
  std::vector<std::uint8_t> image;
  image.reserve(static_cast<std::size_t>(layout.fileLength));
  EmitBook(book, layout, [&image](std::span<const std::uint8_t> bytes) {
    image.insert(image.end(), bytes.begin(), bytes.end());
  });
  return image;
}

void WriteImage(const std::string& path, std::span<const std::uint8_t> bytes) {
  Fd fd = OpenForWriting(path);
  WriteAt(fd.get(), bytes, 0, path);
  fd.Close(path);
}

void WriteSparseFile(const std::string& path, std::int64_t length,
                     const std::vector<Piece>& pieces) {
  Fd fd = OpenForWriting(path);
  // The length is set before any piece is written, so ranges that no piece covers read as zeros,
  // the end of the file included.
  if (::ftruncate(fd.get(), static_cast<off_t>(length)) != 0) {
    throw std::system_error(errno, std::generic_category(), path);
  }
  for (const Piece& piece : pieces) WriteAt(fd.get(), piece.bytes, piece.offset, path);
  fd.Close(path);
}

}  // namespace lumeno::book_writer

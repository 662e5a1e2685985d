/*
 * Puts a book's records into a reader page as base64 text and takes them out again. Writing cuts
 * the page at its last </body> and streams the front, the script tag, the encoded records, the
 * closing tag and the rest through one sink that also counts the length. Reading checks the first
 * bytes, maps the file, splits it and decodes the payload into a temporary file, whose path the
 * returned object owns and unlinks.
 */
#include "publish/viewers/web_book.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <span>
#include <system_error>
#include <utility>

#include "book_writer/book_image.h"
#include "publish/files/failure.h"
#include "publish/files/output_file.h"
#include "publish/files/safe_files.h"
#include "publish/viewers/web_payload.h"
#include "publish/viewers/web_viewer.h"

namespace lumeno::publish {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A file's bytes as the system maps them: a web book is read whole without a copy.
class MappedFile {
 public:
  explicit MappedFile(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; the S_ISREG test then
    // turns such a file away.
    const FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) throw std::system_error(errno, std::generic_category(), path);
    struct stat st {};
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
      throw std::system_error(errno, std::generic_category(), path);
    }
    length_ = static_cast<std::size_t>(st.st_size);
    // mmap refuses a length of zero, so an empty file keeps data_ null and text() gives an empty
    // view.
    if (length_ == 0) return;
    void* data = ::mmap(nullptr, length_, PROT_READ, MAP_PRIVATE, file.get(), 0);
    if (data == MAP_FAILED) throw std::system_error(errno, std::generic_category(), path);
    data_ = data;
  }
  // A copy would unmap the same pages a second time.
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() {
    if (data_ != nullptr) ::munmap(data_, length_);
  }

  // The view, and whatever is cut from it, holds only while this object lives.
  std::string_view text() const {
    return data_ == nullptr ? std::string_view()
                            : std::string_view(static_cast<const char*>(data_), length_);
  }

 private:
  void* data_ = nullptr;
  std::size_t length_ = 0;
};

// A new file in the temporary folder, open for writing.
FileHandle CreateTemporary(std::string& path) {
  std::error_code ignored;
  std::filesystem::path folder = std::filesystem::temp_directory_path(ignored);
  if (folder.empty()) folder = "/tmp";
  // mkostemp replaces the six X's in place, so `path` ends up as the name of the file really made.
  path = (folder / "lumeno-web-book-XXXXXX").string();
  FileHandle file(::mkostemp(path.data(), O_CLOEXEC));
  if (file.get() < 0) {
    // errno is saved first because the string work below may change it. The path is cleared so
    // that its owner has no file to unlink.
    const int error = errno;
    path.clear();
    throw std::system_error(error, std::generic_category(),
                            "cannot make a temporary file in " + folder.string());
  }
  return file;
}

void WriteAll(const FileHandle& file, std::span<const std::uint8_t> bytes,
              const std::string& path) {
  // write may take fewer bytes than asked, so the loop goes on with the remainder; a call
  // interrupted by a signal is tried again.
  while (!bytes.empty()) {
    const ssize_t n = ::write(file.get(), bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "cannot write " + path);
    }
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
}

}  // namespace

bool HasWebPageName(const std::string& path) {
  // The extension keeps its dot and is lowered before comparing: "Book.HTM" gives ".htm" and
  // passes.
  std::string extension = std::filesystem::path(path).extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".html" || extension == ".htm";
}

std::uint64_t WriteWebBook(const std::string& path, const std::filesystem::path& base,
                           std::string_view page, const book_writer::Book& book,
                           const book_writer::Layout& layout, build::Features features) {
  const std::optional<WebPage> split = SplitWebPage(page);
  // A page that already carries a book is refused too, so a web book never gets a second one.
  if (!split || split->payload) throw Failure("the web viewer is no reader page without a book");
  std::string opening(kBookScriptStart);
  // Bits of 5 add data-features="5", the decimal form FeatureBits reads back; with no features the
  // attribute is left out.
  if (!features.Empty()) opening += R"( data-features=")" + std::to_string(features.bits()) + "\"";
  opening += ">\n";

  std::uint64_t length = 0;
  WriteFileSafely(path, base, 0644, [&](const book_writer::ByteSink& sink) {
    const auto put = [&](std::string_view text) {
      sink(Bytes(text));
      length += text.size();
    };
    put(split->before);
    put(opening);
    // The encoder keeps its own copy of `put`, but that captures by reference, so encoded text
    // adds to the same `length`.
    Base64Writer base64(put);
    book_writer::EmitBook(book, layout,
                          [&](std::span<const std::uint8_t> bytes) { base64.Write(bytes); });
    // Must come before the closing tag: up to two bytes and a piece of unsent text may still be
    // held.
    base64.Finish();
    put(kBookScriptEnd);
    put(split->after);
  });
  return length;
}

std::optional<WebBookRecords> WebBookRecords::Open(const std::string& file,
                                                   const std::string& shown) {
  // A short read settles whether this is a page before the whole file is mapped; a failed read
  // leaves `head` empty and ends in nullopt.
  std::string head(64, '\0');
  {
    const FileHandle opened(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (opened.get() < 0) return std::nullopt;
    const ssize_t n = ::read(opened.get(), head.data(), head.size());
    head.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  }
  if (!StartsLikeWebPage(head)) return std::nullopt;
  const MappedFile mapped(file);
  const std::optional<WebPage> page = SplitWebPage(mapped.text());
  if (!page || !page->payload) return std::nullopt;

  // Made before the temporary file, so that its destructor removes the file if writing or decoding
  // throws below.
  WebBookRecords records;
  FileHandle written = CreateTemporary(records.path_);
  const std::optional<std::string> why = DecodeBase64(
      *page->payload,
      [&](std::span<const std::uint8_t> bytes) { WriteAll(written, bytes, records.path_); });
  // Closed by hand because a write error may show only at close, where a destructor could not
  // report it.
  if (const int error = written.Close(); error != 0) {
    throw std::system_error(error, std::generic_category(), "cannot write " + records.path_);
  }
  if (why) throw Failure(shown + ": the book in this web page is not base64: " + *why);
  records.pageLength_ = page->before.size() + page->after.size();
  records.features_ = build::Features::FromBits(page->featureBits.value_or(0));
  return records;
}

// The source is left with an empty path, so only the new owner unlinks the file.
WebBookRecords::WebBookRecords(WebBookRecords&& other) noexcept
    : path_(std::exchange(other.path_, {})),
      pageLength_(other.pageLength_),
      features_(other.features_) {}

WebBookRecords::~WebBookRecords() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace lumeno::publish

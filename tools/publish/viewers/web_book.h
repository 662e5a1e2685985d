// Web books: a reader page with a book's records inside it, written, and read back for the
// tools that read books record by record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "book_writer/book.h"
#include "book_writer/book_layout.h"
#include "core/book_features.h"

namespace lumeno::publish {

// A web book's name when --output gives none; a page opens under any name.
inline constexpr std::string_view kWebBookFileName = "pagoruna.html";

// Whether a browser shows the file at `path` as a page: its name ends in .html or .htm.
bool HasWebPageName(const std::string& path);

// Writes `page`, a reader page, with the records of `book` (its viewer part empty, so that
// they count from byte 0) before its last </body>, and the features turned on, as
// WriteBookFile writes a book. Returns the page's length.
std::uint64_t WriteWebBook(const std::string& path, const std::filesystem::path& base,
                           std::string_view page, const book_writer::Book& book,
                           const book_writer::Layout& layout, build::Features features);

// A web book's records decoded into a file of their own, removed with this object.
class WebBookRecords {
 public:
  // Nullopt when `file` is no web page carrying a book; Failure naming `shown` when the
  // book in it does not decode.
  static std::optional<WebBookRecords> Open(const std::string& file, const std::string& shown);

  WebBookRecords(WebBookRecords&& other) noexcept;
  WebBookRecords& operator=(WebBookRecords&&) = delete;
  WebBookRecords(const WebBookRecords&) = delete;
  WebBookRecords& operator=(const WebBookRecords&) = delete;
  ~WebBookRecords();

  const std::string& path() const { return path_; }
  std::uint64_t pageLength() const { return pageLength_; }  // of the page without its book
  // As its script says them; none where it says nothing.
  build::Features features() const { return features_; }

 private:
  WebBookRecords() = default;

  std::string path_;
  std::uint64_t pageLength_ = 0;
  build::Features features_;
};

}  // namespace lumeno::publish

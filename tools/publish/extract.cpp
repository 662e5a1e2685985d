/*
 * Turns a finished book back into a folder of chapter text files and a manifest. Extract refuses
 * what is not an ordinary file and runs an Extractor, which first gathers the readable chapters in
 * memory, then prints its warnings, and only then writes. The chapter directory is found through
 * the trailer or, when that does not hold up, by a search of the file. With no chapter left the
 * run fails before the output folder is made.
 */
#include "publish/extract.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "book/book_session.h"
#include "book/directory_record.h"
#include "book/page_record.h"
#include "book/record_file.h"
#include "book/record_layout.h"
#include "book_writer/book.h"
#include "core/cp437.h"
#include "core/fault.h"
#include "core/fault_message.h"
#include "core/single.h"
#include "publish/base_dir.h"
#include "publish/book_project.h"
#include "publish/chapter_text.h"
#include "publish/contents_chapter.h"
#include "publish/diagnostics.h"
#include "publish/directory_scan.h"
#include "publish/failure.h"

namespace lumeno::publish {
namespace {

using book::DirectoryRecord;
using book::kDirectoryLength;
using book::kPageLength;
using book::PageRecord;

// Upper bound for the chapter count a trailer may claim; a larger one makes Trailer reject it.
constexpr std::int64_t kMaxChapters =
    book_writer::kMaxNumberedChapters + book_writer::kMaxSpecialCodes;

std::string Text(std::string_view cp437) {
  return Cp437ToUtf8(book::TrimSpaces(cp437));
}

// A file name for a special chapter: its code, with what a file name cannot hold as %XX.
std::string SpecialFileName(std::string_view code) {
  // Works on the UTF-8 bytes, so a character outside ASCII becomes several escapes: "A/é" gives
  // "A%2F%C3%A9.txt". The percent sign is escaped too, which keeps different codes from sharing a
  // file name.
  std::string name;
  for (const char c : Cp437ToUtf8(code)) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '+') {
      name += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      name += hex;
    }
  }
  return name + ".txt";
}

std::string NumberedFileName(std::int64_t n, std::int64_t count) {
  std::string digits = std::to_string(n);
  // At least two digits, and as many as the count needs, so that names sort in chapter order: 7 of
  // 9 is "07.txt", 7 of 120 is "007.txt". The min below keeps the unsigned subtraction from
  // wrapping when the number is longer than the width.
  const std::size_t width = std::max<std::size_t>(2, std::to_string(count).size());
  return std::string(width - std::min(width, digits.size()), '0') + digits + ".txt";
}

// A file to write: where it is, and how messages name it.
struct OutputFile {
  std::filesystem::path path;
  std::filesystem::path name;
  OutputFile operator/(std::string_view file) const { return {path / file, name / file}; }
};

struct Chapter {
  std::string code;  // code page 437
  // Still in code page 437, like the code; WriteChapter converts it.
  std::string title;
  std::vector<std::string> pages;  // each page as UTF-8 lines, ready for the file
};

class Extractor {
 public:
  // `file` is opened; `path` is how it is shown.
  Extractor(const std::string& file, const std::string& path, std::ostream& err)
      : path_(path), file_(file), err_(err) {
    length_ = file_.Length();
  }

  // The warnings go out before the check for chapters, so that a run that fails has still told
  // what was wrong with the book. Write comes last because it needs the complete lists that
  // ReadBook fills.
  int Run(const OutputFile& dir) {
    ReadBook();
    diagnostics_.Print(err_, false);
    if (chapters_.empty()) throw Failure(path_ + ": no chapter could be read");
    Write(dir);
    return 0;
  }

  std::size_t pageCount() const {
    std::size_t n = 0;
    for (const auto& chapter : chapters_) n += chapter.pages.size();
    return n;
  }
  std::size_t chapterCount() const { return chapters_.size(); }

 private:
  void Warn(std::string text) {
    diagnostics_.Warn({path_, 0, 0, WarningKind::kOther, std::move(text)});
  }

  // The trailer as the viewer finds it, when it describes a directory inside the file.
  std::optional<DirectoryRecord> Trailer() {
    const float quotient = static_cast<float>(length_) / static_cast<float>(kDirectoryLength);
    // As a float the bound is 2147483648, so a quotient that passes fits in 32 bits. The negated
    // comparison would also turn away a NaN.
    if (!(quotient < 2147483647.0f)) return std::nullopt;
    const std::int64_t record = RoundToInt32(quotient);
    if (record <= 0) return std::nullopt;
    DirectoryRecord trailer;
    file_.ReadRecord(record, trailer.bytes());
    const std::int64_t base = trailer.directoryBase();
    const std::int64_t count = trailer.chapterRecordCount();
    // The trailer's numbers are used only once these checks hold: its own record ends within the
    // file, and so does the last directory record, base + count.
    if (record * kDirectoryLength > length_ || base < 0 || count < 1 || count > kMaxChapters ||
        (base + count) * kDirectoryLength > length_) {
      return std::nullopt;
    }
    return trailer;
  }

  void ReadBook() {
    // Records count from 1 and `base` is the number of them before the directory: chapter k is
    // described by record base + k.
    std::int64_t base = 0;
    std::int64_t count = 0;
    std::vector<std::string> specials;
    if (const std::optional<DirectoryRecord> trailer = Trailer()) {
      base = trailer->directoryBase();
      count = trailer->chapterRecordCount();
      project_.title = Text(trailer->bookTitle());
      project_.copyright = Text(trailer->copyrightLine());
      project_.id = Text(trailer->bookId());
      const std::string_view codes = book::TrimSpaces(trailer->specialCodes());
      constexpr std::size_t kCodeWidth = book::directory_layout::kChapterCode.width;
      // The codes stand side by side in fields of equal width. The last one may come out shorter,
      // as its padding has been trimmed; substr stops at the end.
      for (std::size_t p = 0; p < codes.size(); p += kCodeWidth) {
        specials.emplace_back(codes.substr(p, kCodeWidth));
      }
    } else if (const std::optional<FoundDirectory> found = FindDirectory(file_, length_)) {
      Warn(
          "the trailer cannot be read (the file may be cut short): the title, copyright line, "
          "id and special codes are lost; the directory at record " +
          std::to_string(found->directoryBase + 1) + " is used");
      base = found->directoryBase;
      count = found->chapters;
      // The special chapters are those before the one coded "01".
      for (std::int64_t k = 1;
           k <= std::min<std::int64_t>(count - 1, book_writer::kMaxSpecialCodes); ++k) {
        DirectoryRecord record;
        file_.ReadRecord(base + k, record.bytes());
        // Without a "01" the loop runs to its bound, which leaves at least the last chapter as a
        // numbered one.
        if (record.chapterCode() == book_writer::NumberedCode(1)) break;
        specials.emplace_back(book::TrimSpaces(record.chapterCode()));
      }
    } else {
      throw Failure(path_ + ": neither a trailer nor a chapter directory can be found");
    }
    // Codes beyond the chapter count have no directory record to go with.
    if (static_cast<std::int64_t>(specials.size()) > count)
      specials.resize(static_cast<std::size_t>(count));

    for (std::int64_t k = 1; k <= count; ++k) {
      DirectoryRecord record;
      file_.ReadRecord(base + k, record.bytes());
      // Special chapters come first in the directory. With two of them, records 1 and 2 take their
      // codes from the list and record 3 is numbered chapter 1.
      const bool special = k <= static_cast<std::int64_t>(specials.size());
      Chapter chapter;
      chapter.code =
          special ? specials[static_cast<std::size_t>(k - 1)]
                  : ListedNumber(static_cast<int>(k - static_cast<std::int64_t>(specials.size())));
      chapter.title = book::TrimSpaces(record.chapterTitle());
      const std::string name = "chapter " + Cp437ToUtf8(chapter.code);
      // Later directory records lie still further out, so one warning covers them all and the loop
      // ends. With 10 chapters and the eighth out of reach, the message speaks of the 2 after it.
      if ((base + k) * kDirectoryLength > length_) {
        Warn(name + " and the " + std::to_string(count - k) +
             " after it lie beyond the end of the file; not extracted");
        break;
      }
      const std::int64_t pageBase = record.pageBase();
      const std::int64_t pages = std::min<std::int64_t>(record.pageCount(), 32767);
      // Only this chapter is given up: the next directory record has its own page base and count.
      if (record.pageCount() <= 0 || pageBase < 0) {
        Warn(name + " has no readable pages; not extracted");
        continue;
      }
      for (std::int64_t j = 1; j <= pages; ++j) {
        // Page j is record pageBase + j, so a base of 10 and 3 pages mean records 11 to 13. The
        // first page past the end stops the loop after one warning; the pages before it are kept.
        if ((pageBase + j) * kPageLength > length_) {
          Warn(name + ": pages " + std::to_string(j) + " to " + std::to_string(pages) +
               " lie beyond the end of the file; not extracted");
          break;
        }
        PageRecord page;
        file_.ReadRecord(pageBase + j, page.bytes());
        chapter.pages.push_back(PageText(page));
      }
      // Its first page was already out of reach, which has been warned about. The index below is
      // taken before the push_back, so it is the place the chapter is about to get in chapters_.
      if (chapter.pages.empty()) continue;
      (special ? specialChapters_ : numbered_).push_back(chapters_.size());
      chapters_.push_back(std::move(chapter));
    }
  }

  // Drops the spaces at line ends and the empty lines at the foot of the page. Empty lines further
  // up stay, as they hold the layout; a blank page gives an empty string and still counts as a
  // page.
  static std::string PageText(const PageRecord& page) {
    std::vector<std::string> lines;
    for (int i = 1; i <= book::page_layout::kLineCount; ++i) {
      std::string_view line = page.line(i);
      while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
      lines.push_back(Cp437ToUtf8(line));
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    return text;
  }

  // Both loops add the files they write to project_, so the manifest can only be written after
  // them. A second call would list each file twice.
  void Write(const OutputFile& root) {
    std::filesystem::create_directories(root.path);
    for (const std::size_t i : specialChapters_) {
      const std::string file = SpecialFileName(chapters_[i].code);
      WriteChapter(root / file, chapters_[i]);
      project_.specials.push_back({Cp437ToUtf8(chapters_[i].code), file});
    }
    for (std::size_t n = 0; n < numbered_.size(); ++n) {
      // Numbered by place among the chapters extracted, not by the number in the book: when
      // chapter 2 was skipped, chapter 3 becomes 02.txt.
      const std::string file = NumberedFileName(static_cast<std::int64_t>(n + 1),
                                                static_cast<std::int64_t>(numbered_.size()));
      WriteChapter(root / file, chapters_[numbered_[n]]);
      project_.chapters.push_back(file);
    }
    WriteOut(root / kManifestName, ManifestText(project_));
  }

  static void WriteChapter(const OutputFile& file, const Chapter& chapter) {
    std::string text =
        "Title: " + Cp437ToUtf8(chapter.title) + "\n" + std::string(kFixedLayoutLine) + "\n";
    for (std::size_t p = 0; p < chapter.pages.size(); ++p) {
      // The form feed stands between pages only: n pages have n - 1 of them, and an empty page
      // still has its own.
      if (p > 0) text += "\f\n";
      text += chapter.pages[p];
    }
    WriteOut(file, text);
  }

  static void WriteOut(const OutputFile& file, const std::string& text) {
    std::ofstream out(file.path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so a full disk may show only here. The check after it also
    // catches a failed open, which leaves the stream in a failed state.
    out.close();
    if (!out) throw Failure("cannot write " + file.name.string());
  }

  std::string path_;
  book::RecordFile file_;
  std::ostream& err_;
  std::int64_t length_ = 0;
  Diagnostics diagnostics_;
  Project project_;
  std::vector<Chapter> chapters_;
  std::vector<std::size_t> specialChapters_;
  std::vector<std::size_t> numbered_;
};

}  // namespace

int Extract(const std::string& bookPath, const std::string& dir, std::ostream& out,
            std::ostream& err, const std::filesystem::path& base) {
  const std::string bookFile = InBase(base, bookPath);
  struct stat st {};
  // Turns away folders, pipes and devices before they are opened. When stat itself fails, as for a
  // missing file, the Extractor below meets the problem.
  if (::stat(bookFile.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    throw Failure(bookPath + " is not an ordinary file");
  }
  try {
    Extractor extractor(bookFile, bookPath, err);
    const int status = extractor.Run({InBase(base, dir), dir});
    out << dir << ": " << Counted(extractor.chapterCount(), "chapter", "chapters") << ", "
        << Counted(extractor.pageCount(), "page", "pages") << " extracted\n";
    return status;
  } catch (const Fault& fault) {
    // Read errors surface as Fault; they are given the book's name here and passed on as Failure.
    throw Failure("cannot read " + bookPath + ": " + std::string(FaultMessage(fault.code())));
  }
}

}  // namespace lumeno::publish

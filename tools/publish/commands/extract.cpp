/*
 * Turns a book back into a project folder: one text file per chapter and a manifest. Extract opens
 * the book, directly or through the records decoded from a web page, and hands it to an Extractor,
 * whose Run works in fixed steps: ReadDirectory collects the chapters whose pages can be read,
 * NameFiles gives them file names, and Write puts them out. Warnings gather along the way and are
 * printed before anything is written. project_ is filled bit by bit on the same path, so the
 * manifest comes last.
 */
#include "publish/commands/extract.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <set>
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
#include "publish/chars/diagnostics.h"
#include "publish/chars/escaped_text.h"
#include "publish/commands/directory_scan.h"
#include "publish/files/base_dir.h"
#include "publish/files/failure.h"
#include "publish/files/safe_files.h"
#include "publish/layout/contents_chapter.h"
#include "publish/read/book_project.h"
#include "publish/read/chapter_text.h"
#include "publish/viewers/viewer_features.h"
#include "publish/viewers/web_book.h"

namespace lumeno::publish {
namespace {

using book::DirectoryRecord;
using book::kDirectoryLength;
using book::kPageLength;
using book::PageRecord;

std::string Text(std::string_view cp437) {
  return Cp437ToUtf8(book::TrimSpaces(cp437));
}

// A file name for a special chapter: its code, with what a file name cannot hold as %XX
// (a code of blanks only, which a damaged book may show, trims to nothing).
std::string SpecialFileName(std::string_view code) {
  // Works on the UTF-8 bytes, so a letter beyond ASCII becomes one %XX for each of its bytes: "A/"
  // gives "A%2F.txt" and "É" gives "%C3%89.txt".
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
  return (name.empty() ? "special" : name) + ".txt";
}

// Pads with zeros to the width of the highest number, at least two digits, so that names sort in
// chapter order: 7 of 9 is "07.txt", 7 of 120 is "007.txt".
std::string NumberedFileName(std::int64_t n, std::int64_t count) {
  std::string digits = std::to_string(n);
  const std::size_t width = std::max<std::size_t>(2, std::to_string(count).size());
  // The inner min keeps the unsigned subtraction from wrapping when there are more digits than the
  // width.
  return std::string(width - std::min(width, digits.size()), '0') + digits + ".txt";
}

// A chapter as the directory describes it; its pages are read as it is written.
struct Chapter {
  std::string code;  // code page 437
  std::string title;
  // The page record before the chapter's first: its pages are records pageBase + 1 to pageBase +
  // pages.
  std::int64_t pageBase = 0;
  std::int64_t pages = 0;  // those in the file
  bool special = false;
  std::string file;  // the name it is written to
};

// How messages name a chapter.
std::string ChapterName(const Chapter& chapter) {
  return (chapter.special ? "special chapter \"" : "chapter ") + Cp437ToUtf8(chapter.code) +
         (chapter.special ? "\"" : "");
}

// File names as a file system that ignores case sees them.
std::string Folded(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

// A chapter's text is written out whenever this many bytes (1 MiB) have gathered, so a long
// chapter is not held whole in memory.
constexpr std::size_t kWriteChunk = 1 << 20;

// Serves one extraction: Run fills the members step by step, and a second call would start from
// what the first left in them.
class Extractor {
 public:
  // `file` is opened; `path` is how it is shown.
  // The features travel in the viewer part, which republishing may take from elsewhere.
  Extractor(const std::string& file, const std::string& path, build::Features features,
            std::ostream& err)
      : path_(path), file_(file), err_(err) {
    length_ = file_.Length();
    project_.features = features;
  }

  int Run(const std::string& dir, const std::string& dirShown, bool replace) {
    ReadDirectory();
    if (!chapters_.empty()) NameFiles();
    // NameFiles can add warnings, so they are printed after it, yet before the failure below,
    // which would otherwise hide why no chapter was left.
    diagnostics_.Print(err_, false);
    if (chapters_.empty()) throw Failure(path_ + ": no chapter could be read");
    // The folder is opened only now, so a book that gives no chapter leaves it untouched.
    Write(Folder::OpenForWriting(dir, dirShown), replace);
    return 0;
  }

  std::size_t pageCount() const {
    std::size_t n = 0;
    for (const auto& chapter : chapters_) n += static_cast<std::size_t>(chapter.pages);
    return n;
  }
  std::size_t chapterCount() const { return chapters_.size(); }

 private:
  void Warn(std::string text) {
    diagnostics_.Warn(SingleWarning(path_, 0, 0, WarningKind::kOther, std::move(text)));
  }

  // The chapters that can be read, without their pages: a page is read only as it is
  // written, and written once, so that what is extracted never exceeds the book.
  void ReadDirectory() {
    // Both branches below leave the same thing behind: chapter records base + 1 to base + count,
    // the special ones first, with a count of at least 1.
    std::int64_t base = 0;
    std::int64_t count = 0;
    std::vector<std::string> specials;
    if (const std::optional<SoundTrailer> sound = FindSoundTrailer(file_, length_)) {
      const DirectoryRecord& trailer = sound->trailer;
      base = trailer.directoryBase();
      count = trailer.chapterRecordCount();
      project_.title = Text(trailer.bookTitle());
      project_.copyright = Text(trailer.copyrightLine());
      project_.id = Text(trailer.bookId());
      specials = book::SpecialCodes(trailer);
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
        // The loop stops short of the last record, so at least one chapter stays numbered even
        // where no record is coded "01": of 3 records at most 2 count as special.
        DirectoryRecord record;
        file_.ReadRecord(base + k, record.bytes());
        if (record.chapterCode() == book_writer::NumberedCode(1)) break;
        specials.emplace_back(book::TrimSpaces(record.chapterCode()));
      }
    } else {
      throw Failure(path_ + ": neither a trailer nor a chapter directory can be found");
    }
    // Codes beyond the number of chapter records have no chapter to name. With 2 records and the
    // codes P1, P2 and P3 the third is dropped, and both chapters are special.
    if (static_cast<std::int64_t>(specials.size()) > count)
      specials.resize(static_cast<std::size_t>(count));

    // Whole page records only: a page cut through by the end of the file counts as lost.
    const std::int64_t pagesInFile = length_ / kPageLength;
    std::int64_t numbered = 0;
    for (std::int64_t k = 1; k <= count; ++k) {
      DirectoryRecord record;
      file_.ReadRecord(base + k, record.bytes());
      Chapter chapter;
      chapter.special = k <= static_cast<std::int64_t>(specials.size());
      chapter.code = chapter.special ? specials[static_cast<std::size_t>(k - 1)]
                                     : ListedNumber(static_cast<int>(numbered + 1));
      chapter.title = book::TrimSpaces(record.chapterTitle());
      const std::string name = ChapterName(chapter);
      if ((base + k) * kDirectoryLength > length_) {
        Warn(name + " and the " + std::to_string(count - k) +
             " after it lie beyond the end of the file; not extracted");
        break;
      }
      // Counted before the checks on the pages, so a chapter left out keeps its number in
      // messages: if the second has no pages, the next still counts as the third.
      if (!chapter.special) ++numbered;
      chapter.pageBase = record.pageBase();
      // Caps what a damaged count can ask for; 32767 is also the highest count that
      // LooksLikeChapter accepts.
      const std::int64_t pages = std::min<std::int64_t>(record.pageCount(), 32767);
      if (record.pageCount() <= 0 || chapter.pageBase < 0) {
        Warn(name + " has no readable pages; not extracted");
        continue;
      }
      // pages is at least 1 here, and clamp needs its lower bound no higher than its upper one.
      // With 100 pages in the file, pageBase 95 and 10 pages, 5 are left and pages 6 to 10 are
      // reported; with pageBase 100 or more none is left, and the chapter is dropped after the
      // warning.
      chapter.pages = std::clamp<std::int64_t>(pagesInFile - chapter.pageBase, 0, pages);
      if (chapter.pages < pages) {
        Warn(name + ": pages " + std::to_string(chapter.pages + 1) + " to " +
             std::to_string(pages) + " lie beyond the end of the file; not extracted");
      }
      if (chapter.pages == 0) continue;
      // Asked last, so that a chapter dropped by the checks above claims no pages.
      if (const std::string* owner = TakePages(chapter)) {
        Warn(name + ": its pages are " + *owner +
             "'s too, and a page is extracted once; not extracted");
        continue;
      }
      chapters_.push_back(std::move(chapter));
    }
  }

  // Claims the chapter's pages; the name of the chapter that has some of them already, if
  // any.
  const std::string* TakePages(const Chapter& chapter) {
    const std::int64_t first = chapter.pageBase + 1;
    const std::int64_t last = chapter.pageBase + chapter.pages;
    // Ranges in taken_ do not overlap, so checking two is enough: the first that starts after
    // `first`, and the one before it. With 1 to 10 and 21 to 30 taken, 11 to 20 is free, while 10
    // to 12 meets the range that ends at 10. The range asked for must hold at least one page;
    // ReadDirectory skips chapters without.
    auto next = taken_.upper_bound(first);
    if (next != taken_.end() && next->first <= last) return &next->second.owner;
    if (next != taken_.begin() && std::prev(next)->second.last >= first) {
      return &std::prev(next)->second.owner;
    }
    taken_.emplace(first, TakenPages{last, ChapterName(chapter)});
    return nullptr;
  }

  // Numbered chapters are 01.txt, 02.txt ...; a special one is named by its code, and by its
  // code and a number where that name is taken, even by one differing only in case.
  void NameFiles() {
    // Only the chapters that were kept are counted, so the files run without gaps: when the second
    // was dropped, the third is written to 02.txt.
    const auto numbered = static_cast<std::int64_t>(std::count_if(
        chapters_.begin(), chapters_.end(), [](const Chapter& c) { return !c.special; }));
    // Holds folded names. The manifest's is in from the start and the numbered files go in before
    // the special ones, so it is the special chapter that gives way: one coded "01" becomes
    // 01_2.txt beside a numbered 01.txt.
    std::set<std::string> taken{Folded(kManifestName)};
    std::int64_t n = 0;
    for (Chapter& chapter : chapters_) {
      if (chapter.special) continue;
      chapter.file = NumberedFileName(++n, numbered);
      taken.insert(Folded(chapter.file));
    }
    for (Chapter& chapter : chapters_) {
      if (!chapter.special) continue;
      const std::string wanted = SpecialFileName(chapter.code);
      chapter.file = wanted;
      const std::string stem = wanted.substr(0, wanted.size() - 4);
      // insert both tests and claims the name, so the loop ends with the chapter's final name in
      // the set. Of the codes "ab" and "AB" the second is written to AB_2.txt.
      for (int k = 2; !taken.insert(Folded(chapter.file)).second; ++k) {
        chapter.file = stem + "_" + std::to_string(k) + ".txt";
      }
      if (chapter.file != wanted) {
        Warn(ChapterName(chapter) + " is written to " + chapter.file + ", as " + wanted +
             " is another chapter's");
      }
    }
  }

  // Fills the chapter lists of project_ as the chapters are written and makes the manifest after
  // them, so a run that breaks off half-way leaves no new manifest.
  void Write(const Folder& folder, bool replace) {
    std::vector<std::string> files;
    for (const Chapter& chapter : chapters_) files.push_back(chapter.file);
    files.emplace_back(kManifestName);
    // Nothing is written over what is there, not even in part, unless that is asked for.
    if (!replace) {
      std::vector<std::string> there;
      std::copy_if(files.begin(), files.end(), std::back_inserter(there),
                   [&](const std::string& file) { return HasEntry(folder, file); });
      if (!there.empty()) {
        throw Failure(folder.Shown(there.front()) +
                      (there.size() > 1 ? " and " + std::to_string(there.size() - 1) +
                                              " more of the files to write are"
                                        : " is") +
                      " there already; nothing extracted (--force replaces them)");
      }
    }
    for (const Chapter& chapter : chapters_) {
      WriteChapter(folder, chapter, replace);
      if (chapter.special) {
        project_.specials.push_back({Cp437ToUtf8(chapter.code), chapter.file});
      } else {
        project_.chapters.push_back(chapter.file);
      }
    }
    NewFile manifest(folder, std::string(kManifestName), replace);
    manifest.Write(ManifestText(project_));
    manifest.Close();
  }

  void WriteChapter(const Folder& folder, const Chapter& chapter, bool replace) const {
    NewFile out(folder, chapter.file, replace);
    std::string text =
        "Title: " + Cp437ToUtf8(chapter.title) + "\n" + std::string(kFixedLayoutLine) + "\n";
    for (std::int64_t p = 1; p <= chapter.pages; ++p) {
      // The form feed stands between pages, not after the last: 3 pages have 2 of them, and a
      // blank page, whose text is empty, still counts.
      if (p > 1) text += "\f\n";
      PageRecord page;
      file_.ReadRecord(chapter.pageBase + p, page.bytes());
      text += PageText(page);
      if (text.size() >= kWriteChunk) {
        out.Write(text);
        text.clear();
      }
    }
    out.Write(text);
    out.Close();
  }

  // Blanks at the end of a line and empty lines at the end of the page are dropped; empty lines
  // above text stay, since they hold its place on the page.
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

  // One claimed range: its first page record is the key in taken_, `last` is included, and `owner`
  // is the chapter's name for the warning.
  struct TakenPages {
    std::int64_t last;
    std::string owner;
  };

  std::string path_;
  book::RecordFile file_;
  std::ostream& err_;
  std::int64_t length_ = 0;
  Diagnostics diagnostics_;
  Project project_;
  std::vector<Chapter> chapters_;             // in directory order
  std::map<std::int64_t, TakenPages> taken_;  // by first page
};

}  // namespace

int Extract(const std::string& bookPath, const std::string& dir, bool replace, std::ostream& out,
            std::ostream& err, const std::filesystem::path& base) {
  const std::string bookFile = InBase(base, bookPath);
  struct stat st {};
  // Refuses only what exists and is of another kind; when stat fails, the opening below has to
  // deal with it.
  if (::stat(bookFile.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    throw Failure(bookPath + " is not an ordinary file");
  }
  try {
    // A web book's records are read from what its page decodes to.
    const std::optional<WebBookRecords> web = WebBookRecords::Open(bookFile, bookPath);
    // `web` outlives the extractor, which reads from web->path() during Run. Where FileFeatures
    // finds nothing, the project gets the default features.
    Extractor extractor(web ? web->path() : bookFile, bookPath,
                        web ? web->features() : FileFeatures(bookFile).value_or(build::Features{}),
                        err);
    const int status = extractor.Run(InBase(base, dir), dir, replace);
    out << EscapeControls(dir) << ": " << Counted(extractor.chapterCount(), "chapter", "chapters")
        << ", " << Counted(extractor.pageCount(), "page", "pages") << " extracted\n";
    return status;
  } catch (const Fault& fault) {
    // Only a Fault is reworded here; a Failure from the steps above already has its message and
    // passes through.
    throw Failure("cannot read " + bookPath + ": " + std::string(FaultMessage(fault.code())));
  }
}

}  // namespace lumeno::publish

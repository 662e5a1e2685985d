/*
 * Carries out one command line: it prints the help or the version, hands over to Inspect or
 * Extract, or publishes a book, and turns exceptions into an exit status. Publishing fills a
 * book_writer::Book in a set order, since later steps index what earlier ones appended: trailer
 * texts, special codes, chapters, contents, then the viewer. A project's manifest is merged into
 * the parsed options before all that, and the places noted from it serve the messages. Warnings
 * gather in one Diagnostics until the whole book has been read, and the output file is written
 * last.
 */
#include "publish/publish_main.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <system_error>

#include "book/record_layout.h"
#include "book_writer/book.h"
#include "book_writer/book_layout.h"
#include "publish/base_dir.h"
#include "publish/book_project.h"
#include "publish/chapter_text.h"
#include "publish/contents_chapter.h"
#include "publish/cp437_text.h"
#include "publish/diagnostics.h"
#include "publish/escaped_text.h"
#include "publish/extract.h"
#include "publish/failure.h"
#include "publish/inspect.h"
#include "publish/options.h"
#include "publish/output_file.h"
#include "publish/safe_files.h"
#include "publish/viewer_check.h"
#include "publish/viewer_choice.h"
#include "publish/viewer_features.h"

#ifndef LUMENO_VERSION
#define LUMENO_VERSION "0"
#endif

namespace lumeno::publish {
namespace {

constexpr std::string_view kPrefix = "lumeno-publish: ";
constexpr const char* kStandardInputName = "(standard input)";

// What one file may hold: beyond these, an input is refused rather than read.
constexpr SizeLimit kChapterLimit{64 << 20, "a chapter holds at most 64 MB"};
// 1 << 20 is 1,048,576 bytes. The number and its wording must change together, as the wording is
// what a refusal quotes.
constexpr SizeLimit kManifestLimit{1 << 20, "a manifest holds at most 1 MB"};
// Only the start of a book that stands in for its viewer is read: the viewer part.
constexpr SizeLimit kViewerLimit{64 << 20, "a viewer holds at most 64 MB"};

// The directory of this program, with its final slash.
std::string OwnDirectory() {
  std::string self(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
  // readlink neither ends the text with a NUL nor reports that it was cut, so a length that fills
  // the whole buffer counts as failure.
  if (length <= 0 || static_cast<std::size_t>(length) >= self.size()) {
    throw Failure("cannot find the viewer beside this program; name it with --viewer");
  }
  self.resize(static_cast<std::size_t>(length));
  // "/opt/bin/tool" gives "/opt/bin/": the last slash is at 8, and 9 characters are kept.
  return self.substr(0, self.find_last_of('/') + 1);
}

// One publishing run. Run changes the options and gathers warnings as it goes, so an object serves
// a single call; the streams are borrowed and must outlive it.
class Publisher {
 public:
  Publisher(Options options, std::filesystem::path base, std::istream& in, std::ostream& out,
            std::ostream& err)
      : options_(std::move(options)), base_(std::move(base)), in_(in), out_(out), err_(err) {}

  int Run() {
    // A sole path that is a directory is a project. Beside special chapters or a second path it is
    // taken for a chapter file instead, so TakeProject can count on an empty list of specials.
    if (options_.chapters.size() == 1 && options_.specials.empty() &&
        IsProjectDirectory(InBase(base_, options_.chapters.front()))) {
      TakeProject(options_.chapters.front());
    }
    book_writer::Book book;
    namespace directory = book::directory_layout;
    book.bookTitle = TrailerText(options_.title, "--title", "the title",
                                 directory::kBookTitle.width, titlePlace_);
    book.copyrightLine = TrailerText(options_.copyright, "--copyright", "the copyright line",
                                     directory::kCopyrightLine.width, copyrightPlace_);
    book.bookId = TrailerText(options_.id, "--id", "the id", directory::kBookId.width, idPlace_);
    AddSpecialCodes(book);
    // Special chapters go first, in the order of their codes, so that chapter i and
    // specialCodes[i] belong together. A contents chapter is an empty placeholder for now, because
    // it lists titles that are not read yet.
    for (const auto& special : options_.specials) {
      book.chapters.push_back(special.contents ? book_writer::Chapter{}
                                               : ReadChapter(special.file));
    }
    for (const auto& path : options_.chapters) book.chapters.push_back(ReadChapter(path));
    AddContents(book);

    const std::string viewerPath =
        options_.viewer ? *options_.viewer
                        : ViewerBeside(OwnDirectory(), options_.arch ? options_.arch : HostArch());
    book.viewer = ReadViewer(viewerPath);

    // Printed before the strict check, so that the warnings behind a refusal are seen. That check
    // in turn stands before WriteBookFile, so a strict run with warnings writes no book.
    diagnostics_.Print(err_, options_.strict);
    if (options_.strict && !diagnostics_.empty()) {
      throw Failure("--strict: " + Counted(diagnostics_.count(), "warning", "warnings") +
                    "; no book written");
    }
    const book_writer::Layout layout = book_writer::ComputeLayout(book);
    WriteBookFile(options_.output, base_, book, layout);
    out_ << EscapeControls(options_.output) << ": "
         << Counted(book.chapters.size(), "chapter", "chapters") << ", "
         << Counted(static_cast<std::size_t>(layout.totalPages), "page", "pages") << ", "
         << layout.fileLength << " bytes\n";
    return 0;
  }

 private:
  // The manifest gives what the command line leaves out. Its files are read from the
  // project's folder, held open, and only from there.
  void TakeProject(const std::string& dir) {
    project_.emplace(Folder::Open(InBase(base_, dir), dir));
    // Set before parsing, as the parser's errors and the later messages about the manifest's lines
    // quote it.
    manifestName_ = project_->Shown(std::string(kManifestName));
    const Project project = ParseManifest(
        ReadFileIn(*project_, std::string(kManifestName), "the manifest", kManifestLimit),
        manifestName_);
    // An option that is not empty wins over the manifest. The place is copied together with the
    // value, so a place with a line tells TrailerText that the text came from the manifest; an
    // option given as an empty text counts as left out.
    const auto take = [](std::string& option, ManifestPlace& place, const std::string& value,
                         const ManifestPlace& from) {
      if (!option.empty()) return;
      option = value;
      place = from;
    };
    take(options_.title, titlePlace_, project.title, project.titlePlace);
    take(options_.copyright, copyrightPlace_, project.copyright, project.copyrightPlace);
    take(options_.id, idPlace_, project.id, project.idPlace);
    // The manifest's features are taken whole or not at all: a list on the command line replaces
    // them and is not added to them.
    if (!options_.enable) options_.enable = project.features;
    // Both lists grow in step from empty, so specialPlaces_[i] is the line of
    // options_.specials[i], as RefuseSpecial needs.
    for (const auto& special : project.specials) {
      options_.specials.push_back({special.code, special.file});
      specialPlaces_.push_back(special.place);
    }
    // `dir` refers to an element of the list replaced here, so it must not be read from this point
    // on. A project of special chapters alone is accepted.
    options_.chapters = project.chapters;
    if (options_.chapters.empty() && options_.specials.empty()) {
      throw Failure(manifestName_ + ": names no chapters");
    }
  }

  // A text of the trailer from its option or, where the option was left out, from the
  // manifest's line, which its warnings and refusal name then.
  std::string TrailerText(const std::string& value, const char* option, const char* what,
                          std::size_t width, const ManifestPlace& place) {
    std::vector<CharIssue> issues;
    std::string text = ConvertText(value, issues);
    // Manifest lines count from 1, which leaves 0 to mean the command line.
    const bool fromManifest = place.line > 0;
    for (const CharIssue& issue : issues) {
      if (fromManifest) {
        // Both columns count from 1, so one is taken off the sum: a value that starts at column 8
        // with an issue at its column 3 is reported at 8 + 3 - 1 = 10.
        diagnostics_.Warn({manifestName_, place.line, place.column + issue.column - 1,
                           WarningKind::kQuestionMark, DescribeIssue(issue)});
      } else {
        diagnostics_.Warn({option, 0, 0, WarningKind::kQuestionMark, DescribeIssue(issue)});
      }
    }
    // The width is checked on the converted text, since that is what goes into the book; a text of
    // exactly `width` characters fits.
    if (text.size() > width) {
      const std::string why = " has " + std::to_string(text.size()) + " characters; at most " +
                              std::to_string(width) + " fit";
      if (fromManifest) {
        throw InputError(manifestName_ + ":" + std::to_string(place.line) + ": " + what + why);
      }
      throw UsageError(option + why);
    }
    return text;
  }

  // A refusal of special chapter `i`: bad usage on the command line, a fault of the
  // manifest's line when it comes from there.
  [[noreturn]] void RefuseSpecial(std::size_t i, const std::string& why) const {
    // Without a manifest specialPlaces_ stays empty, so the index alone tells the two sources
    // apart.
    if (i < specialPlaces_.size()) {
      throw InputError(manifestName_ + ":" + std::to_string(specialPlaces_[i].line) + ": " + why);
    }
    throw UsageError(why);
  }

  // Checks the codes and appends them in the order of options_.specials. It runs before the
  // chapters are read, so a bad code is refused without reading them.
  void AddSpecialCodes(book_writer::Book& book) {
    if (options_.specials.size() > static_cast<std::size_t>(book_writer::kMaxSpecialCodes)) {
      throw UsageError("at most six special chapters fit, not " +
                       std::to_string(options_.specials.size()));
    }
    std::set<std::string> seen;
    for (std::size_t i = 0; i < options_.specials.size(); ++i) {
      const SpecialChapter& special = options_.specials[i];
      std::vector<CharIssue> issues;
      std::string code = ConvertText(special.code, issues);
      // A character that cannot be converted refuses the code, where in a title it would merely
      // bring a warning.
      if (!issues.empty() || code.empty() ||
          code.size() > book::directory_layout::kChapterCode.width ||
          code.find(' ') != std::string::npos) {
        RefuseSpecial(i, "special code \"" + special.code +
                             "\" must be one or two characters without spaces");
      }
      // Codes are compared as converted, so two spellings that convert to the same characters
      // count as twins.
      if (!seen.insert(code).second) {
        RefuseSpecial(i, "special code \"" + special.code + "\" is given twice");
      }
      book.specialCodes.push_back(std::move(code));
    }
  }

  book_writer::Chapter ReadChapter(const std::string& path) {
    // Inside a project "-" is an ordinary file name, so a manifest cannot make the program wait
    // for standard input.
    const bool fromInput = path == kStandardInput && !project_;
    std::string contents;
    std::string name = fromInput ? kStandardInputName : path;
    if (fromInput) {
      contents = ReadStream(in_, kStandardInputName, kChapterLimit);
    } else if (project_) {
      name = project_->Shown(path);
      contents = ReadFileIn(*project_, path, "chapter", kChapterLimit);
    } else {
      contents = ReadFileAt(InBase(base_, path), path, "chapter", kChapterLimit);
    }
    // The file name without its folder and last extension goes along as a stand-by name:
    // "notes/intro.txt" gives "intro". Standard input has no file name to offer.
    std::string untitled = fromInput ? "" : std::filesystem::path(path).stem().string();
    ChapterText text = ParseChapter({name, std::move(untitled)}, contents, diagnostics_);
    return {.code = {}, .title = std::move(text.title), .pages = std::move(text.pages)};
  }

  // The viewer's executable: of a book standing in for it, only its viewer part.
  std::string ReadViewer(const std::string& path) const {
    FileStart start = ReadFileStartAt(InBase(base_, path), path, "the viewer", kViewerLimit);
    // False when the file is longer than the part that was read; a failed check may then be due to
    // the cut alone.
    const bool whole = start.bytes.size() == start.size;
    std::optional<std::size_t> featuresOffset;
    try {
      const ViewerImage image = CheckViewer(start.bytes, path);
      // Cuts off whatever follows the viewer part, such as the chapters of a book.
      start.bytes.resize(image.length);
      featuresOffset = image.featuresOffset;
    } catch (const Failure& e) {
      // A viewer read in full keeps its own error. For a partial one the size and the limit are
      // added, to explain why the check may have failed.
      if (whole) throw;
      throw Failure(std::string(e.what()) + " (it is " + std::to_string(start.size) +
                    " bytes, and " + std::string(kViewerLimit.rule) + ")");
    }
    // Written every time: a book standing in for its viewer gives its viewer, not its choice.
    WriteFeatures(start.bytes, featuresOffset, options_.enable.value_or(build::Features{}), path);
    // A member of a local is not moved by a plain return, so without std::move the whole viewer
    // would be copied.
    return std::move(start.bytes);
  }

  // Works in two passes, because a contents chapter lists every chapter, itself included: the
  // entries are complete before any pages are made from them. Needs all chapters in place, the
  // special ones first.
  void AddContents(book_writer::Book& book) const {
    std::vector<ContentsEntry> entries;
    const std::size_t specials = book.specialCodes.size();
    for (std::size_t i = 0; i < book.chapters.size(); ++i) {
      const bool generated = i < specials && options_.specials[i].contents;
      entries.push_back(
          {i < specials ? book.specialCodes[i] : ListedNumber(static_cast<int>(i - specials) + 1),
           generated ? kContentsTitle : book.chapters[i].title});
    }
    for (std::size_t i = 0; i < specials; ++i) {
      if (!options_.specials[i].contents) continue;
      book.chapters[i].title = kContentsTitle;
      book.chapters[i].pages = ContentsPages(entries);
    }
  }

  Options options_;
  std::filesystem::path base_;
  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  // Filled by TrailerText and ParseChapter, printed once in Run.
  Diagnostics diagnostics_;
  std::optional<Folder> project_;  // the project's folder, when a project is published
  std::string manifestName_;
  ManifestPlace titlePlace_;
  ManifestPlace copyrightPlace_;
  ManifestPlace idPlace_;
  std::vector<ManifestPlace> specialPlaces_;  // of the manifest's special chapters
};

}  // namespace

int PublishMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err, const std::filesystem::path& base) {
  try {
    // Parsed inside the try, so that bad usage found here gets the same status and hint as bad
    // usage found while publishing.
    Options options = ParseOptions(args);
    if (options.help) {
      out << HelpText();
      return 0;
    }
    if (options.version) {
      out << "lumeno-publish " << LUMENO_VERSION << "\n";
      return 0;
    }
    if (options.inspect) return Inspect(*options.inspect, out, err, base);
    if (options.extract) {
      // Hands on the first entry of `chapters`, so the options must hold at least one whenever
      // `extract` is set.
      return Extract(*options.extract, options.chapters.front(), options.force, out, err, base);
    }
    return Publisher(std::move(options), base, in, out, err).Run();
  } catch (const UsageError& e) {
    // Handlers are tried in order, so this narrower one stays ahead of std::exception; otherwise
    // bad usage would end with 1 and without the hint. Messages can quote paths and manifest text,
    // hence EscapeControls.
    err << kPrefix << EscapeControls(e.what()) << "\n" << kPrefix << "try --help\n";
    return 2;
  } catch (const std::exception& e) {
    // Input, format and file problems alike; their messages name the place.
    err << kPrefix << EscapeControls(e.what()) << "\n";
    return 1;
  }
}

int PublishMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const std::filesystem::path& base) {
  return PublishMain(args, std::cin, out, err, base);
}

}  // namespace lumeno::publish

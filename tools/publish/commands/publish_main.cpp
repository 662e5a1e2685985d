#include "publish/commands/publish_main.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <system_error>

#include "book/record_layout.h"
#include "book_writer/book.h"
#include "book_writer/book_layout.h"
#include "core/build_constants.h"
#include "core/cp437.h"
#include "core/version.h"
#include "platform/program_path.h"
#include "publish/chars/char_warnings.h"
#include "publish/chars/cp437_text.h"
#include "publish/chars/diagnostics.h"
#include "publish/chars/escaped_text.h"
#include "publish/chars/text_encoding.h"
#include "publish/commands/extract.h"
#include "publish/commands/inspect.h"
#include "publish/commands/options.h"
#include "publish/commands/usage_text.h"
#include "publish/files/base_dir.h"
#include "publish/files/failure.h"
#include "publish/files/input_limits.h"
#include "publish/files/output_file.h"
#include "publish/files/safe_files.h"
#include "publish/layout/contents_chapter.h"
#include "publish/read/book_project.h"
#include "publish/read/chapter_text.h"
#include "publish/viewers/viewer_check.h"
#include "publish/viewers/viewer_choice.h"
#include "publish/viewers/viewer_features.h"
#include "publish/viewers/web_book.h"
#include "publish/viewers/web_viewer.h"

namespace lumeno::publish {
namespace {

constexpr std::string_view kPrefix = "lumeno-publish: ";
constexpr const char* kStandardInputName = "(standard input)";
constexpr const char* kStandardInputTitle = "Standard input";

bool IsMarkdownName(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".md" || extension == ".markdown";
}

// A chapter titled by its file's name loses only an extension that says it is text:
// "Apache-2.0" stays as it is.
std::string TitleFromFileName(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  const bool text = extension == ".txt" || extension == ".text" || IsMarkdownName(path);
  return (text ? path.stem() : path.filename()).string();
}

// The directory of this program, with its final slash.
std::string OwnDirectory() {
  const std::optional<std::string> directory = lumeno::platform::ProgramDirectory(nullptr);
  if (!directory)
    throw Failure("cannot find the viewer beside this program; name it with --viewer");
  return *directory == "/" ? *directory : *directory + "/";
}

class Publisher {
 public:
  Publisher(Options options, std::filesystem::path base, std::istream& in, std::ostream& out,
            std::ostream& err)
      : options_(std::move(options)), base_(std::move(base)), in_(in), out_(out), err_(err) {}

  int Run() {
    // A folder that cannot take the book is said before any chapter is read.
    CheckOutputFolder(options_.output, base_);
    if (options_.chapters.size() == 1 && options_.specials.empty() &&
        IsProjectDirectory(InBase(base_, options_.chapters.front()))) {
      const std::string dir = options_.chapters.front();
      std::error_code ignored;
      if (std::filesystem::exists(
              InBase(base_, (std::filesystem::path(dir) / kManifestName).string()), ignored)) {
        TakeProject(dir);
      } else {
        TakeFolder(dir);
      }
    }
    book_writer::Book book;
    namespace directory = book::directory_layout;
    book.bookTitle = TrailerText(options_.title, "--title", "the title",
                                 directory::kBookTitle.width, titlePlace_);
    book.copyrightLine = TrailerText(options_.copyright, "--copyright", "the copyright line",
                                     directory::kCopyrightLine.width, copyrightPlace_);
    book.bookId = TrailerText(options_.id, "--id", "the id", directory::kBookId.width, idPlace_);
    AddSpecialCodes(book);
    for (const auto& special : options_.specials) {
      book.chapters.push_back(special.contents
                                  ? book_writer::Chapter{}
                                  : std::move(ReadChapters(special.file, false).front()));
    }
    for (const auto& path : options_.chapters) {
      for (auto& chapter : ReadChapters(path, options_.splitLevel > 0)) {
        book.chapters.push_back(std::move(chapter));
      }
    }
    CheckSpecialCodes(book);
    if (options_.title.empty() && !project_) TitleAfterFirstChapter(book);
    AddContents(book);

    const std::string viewerPath =
        options_.viewer ? *options_.viewer
                        : ViewerBeside(OwnDirectory(), options_.arch ? options_.arch : HostArch());
    book.viewer = ReadViewer(viewerPath);

    diagnostics_.Print(err_, options_.strict);
    if (options_.strict && !diagnostics_.empty()) {
      throw Failure("--strict: " + Counted(diagnostics_.count(), "warning", "warnings") +
                    "; no book written");
    }
    const book_writer::Layout layout = book_writer::ComputeLayout(book);
    auto length = static_cast<std::uint64_t>(layout.fileLength);
    if (webPage_) {
      if (!options_.outputGiven) options_.output = kWebBookFileName;
      length = WriteWebBook(options_.output, base_, *webPage_, book, layout,
                            options_.enable.value_or(build::Features{}));
    } else {
      WriteBookFile(options_.output, base_, book, layout);
    }
    out_ << titleNote_ << EscapeControls(options_.output) << ": "
         << Counted(book.chapters.size(), "chapter", "chapters") << ", "
         << Counted(static_cast<std::size_t>(layout.totalPages), "page", "pages") << ", " << length
         << " bytes\n";
    if (webPage_) CheckWebBookName();
    return 0;
  }

 private:
  // The manifest gives what the command line leaves out. Its files are read from the
  // project's folder, held open, and only from there.
  void TakeProject(const std::string& dir) {
    project_.emplace(Folder::Open(InBase(base_, dir), dir));
    manifestName_ = project_->Shown(std::string(kManifestName));
    const Project project = ParseManifest(
        ReadFileIn(*project_, std::string(kManifestName), "the manifest", kManifestLimit),
        manifestName_);
    const auto take = [](std::string& option, ManifestPlace& place, const std::string& value,
                         const ManifestPlace& from) {
      if (!option.empty()) return;
      option = value;
      place = from;
    };
    take(options_.title, titlePlace_, project.title, project.titlePlace);
    take(options_.copyright, copyrightPlace_, project.copyright, project.copyrightPlace);
    take(options_.id, idPlace_, project.id, project.idPlace);
    if (!options_.enable) options_.enable = project.features;
    for (const auto& special : project.specials) {
      options_.specials.push_back({special.code, special.file});
      specialPlaces_.push_back(special.place);
    }
    options_.chapters = project.chapters;
    if (options_.chapters.empty() && options_.specials.empty()) {
      throw Failure(manifestName_ + ": names no chapters");
    }
  }

  // A folder without a manifest: its text and Markdown files in name order, each titled
  // by its "Title:" line or first heading, else by its name.
  void TakeFolder(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    // Links are taken as chapters are anywhere, read as far as they stay in the folder; what
    // is no file at all is passed over, and said so. Hidden files are no chapters.
    for (const auto& entry : std::filesystem::directory_iterator(InBase(base_, dir), error)) {
      const std::filesystem::path name = entry.path().filename();
      const std::string extension = name.extension().string();
      if ((extension != ".txt" && !IsMarkdownName(name)) || name.string().starts_with(".")) {
        continue;
      }
      std::error_code kind;
      if (entry.is_symlink(kind) || entry.is_regular_file(kind)) {
        names.push_back(name.string());
      } else {
        diagnostics_.Warn(SingleWarning((std::filesystem::path(dir) / name).string(), 0, 0,
                                        WarningKind::kOther,
                                        "not an ordinary file; left out of the book"));
      }
    }
    if (error) throw Failure("cannot read the folder " + dir + ": " + error.message());
    std::sort(names.begin(), names.end());
    if (names.empty()) {
      throw Failure(dir + ": holds no " + std::string(kManifestName) +
                    " and no .txt or .md files to publish");
    }
    project_.emplace(Folder::Open(InBase(base_, dir), dir));
    options_.chapters = names;
    if (options_.title.empty()) {
      options_.title = std::filesystem::path(dir).lexically_normal().filename().string();
      if (options_.title.empty() || options_.title == ".") {
        options_.title = std::filesystem::absolute(InBase(base_, dir))
                             .lexically_normal()
                             .parent_path()
                             .filename()
                             .string();
      }
    }
    folder_ = true;
  }

  // Without a title the title line would start with its separator: the first numbered
  // chapter's title (else the first special one's) stands in, cut at a word to fit.
  void TitleAfterFirstChapter(book_writer::Book& book) {
    const std::size_t specials = book.specialCodes.size();
    std::size_t first = specials < book.chapters.size() ? specials : 0;
    while (first < specials && options_.specials[first].contents) ++first;
    if (first >= book.chapters.size() || book.chapters[first].title.empty()) return;
    std::string title = book.chapters[first].title;
    constexpr std::size_t kWidth = book::directory_layout::kBookTitle.width;
    const bool cut = title.size() > kWidth;
    if (cut) {
      const std::size_t blank = title.find_last_of(' ', kWidth);
      title.resize(blank != std::string::npos && blank > 0 ? blank : kWidth);
    }
    titleNote_ = "the book is titled \"" + EscapeControls(Cp437ToUtf8(title)) +
                 "\" after its first chapter" + (cut ? ", cut to fit" : "") +
                 " (--title gives it another)\n";
    book.bookTitle = std::move(title);
  }

  // A page opens under any name, but a browser shows a file as one by its extension.
  void CheckWebBookName() const {
    if (HasWebPageName(options_.output)) return;
    err_ << kPrefix << "warning: a browser opens a web book as a page only under a name "
         << "ending in .html: rename " << options_.output << " before it is read\n";
  }

  // A special chapter's code given on the command line must not be one that the list gives a
  // numbered chapter; a project's manifest, as --extract writes it from any book, may.
  void CheckSpecialCodes(const book_writer::Book& book) const {
    if (project_ && !folder_) return;
    const std::size_t numbered = book.chapters.size() - book.specialCodes.size();
    for (std::size_t i = 0; i < book.specialCodes.size(); ++i) {
      const std::string& code = book.specialCodes[i];
      if (code.empty() ||
          !std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        continue;
      }
      for (std::size_t n = 1; n <= numbered && n <= 99; ++n) {
        if (ListedNumber(static_cast<int>(n)) == code) {
          throw UsageError("special code \"" + options_.specials[i].code +
                           "\" is the number of numbered chapter " + code +
                           "; the chapter list would show it twice");
        }
      }
    }
  }

  // A text of the trailer from its option or, where the option was left out, from the
  // manifest's line, which its warnings and refusal name then.
  std::string TrailerText(const std::string& value, const char* option, const char* what,
                          std::size_t width, const ManifestPlace& place) {
    std::vector<CharIssue> issues;
    std::string text = ConvertText(value, issues);
    const bool fromManifest = place.line > 0;
    if (fromManifest) {
      for (CharIssue& issue : issues) {
        issue.line = place.line;
        issue.column = place.column + issue.column - 1;
      }
      WarnIssues(diagnostics_, manifestName_, "UTF-8", issues);
    } else {
      WarnIssues(diagnostics_, option, "UTF-8", issues);
    }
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
    if (i < specialPlaces_.size()) {
      throw InputError(manifestName_ + ":" + std::to_string(specialPlaces_[i].line) + ": " + why);
    }
    throw UsageError(why);
  }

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
      if (!issues.empty() || code.empty() ||
          code.size() > book::directory_layout::kChapterCode.width ||
          code.find(' ') != std::string::npos) {
        RefuseSpecial(i, "special code \"" + special.code +
                             "\" must be one or two characters without spaces");
      }
      if (!seen.insert(code).second) {
        RefuseSpecial(i, "special code \"" + special.code + "\" is given twice");
      }
      book.specialCodes.push_back(std::move(code));
    }
  }

  // One chapter, or with `split` as many as the file's form feeds or headings make.
  std::vector<book_writer::Chapter> ReadChapters(const std::string& path, bool split) {
    const bool fromInput = path == kStandardInput && !project_;
    ChapterSource source;
    source.name = fromInput ? kStandardInputName : path;
    std::string contents;
    if (fromInput) {
      contents = ReadStream(in_, kStandardInputName, kChapterLimit);
      source.untitledName = options_.title.empty() ? kStandardInputTitle : options_.title;
    } else if (project_) {
      source.name = project_->Shown(path);
      contents = ReadFileIn(*project_, path, "chapter", kChapterLimit);
      source.untitledName = TitleFromFileName(path);
    } else {
      // The folder as the user named it; the file in it as a project's are read.
      const std::filesystem::path given(path);
      const std::string folder = given.parent_path().string();
      contents = ReadFileIn(Folder::Open(InBase(base_, folder.empty() ? "." : folder), folder),
                            given.filename().string(), "chapter", kChapterLimit);
      source.untitledName = TitleFromFileName(path);
    }
    const bool markdown =
        options_.format ? *options_.format == "markdown" : !fromInput && IsMarkdownName(path);
    source.format = markdown ? TextFormat::kMarkdown : TextFormat::kPlain;
    source.splitLevel = split ? options_.splitLevel : 0;
    source.warnUntitled = !folder_;
    DecodedText decoded =
        DecodeText(std::move(contents), options_.encoding, diagnostics_, source.name);
    source.encoding = decoded.encoding;
    std::vector<book_writer::Chapter> chapters;
    for (ChapterText& text : ParseChapters(source, decoded.utf8, diagnostics_)) {
      chapters.push_back(
          {.code = {}, .title = std::move(text.title), .pages = std::move(text.pages)});
    }
    return chapters;
  }

  // The viewer's executable: of a book standing in for it, only its viewer part. The web
  // viewer's page is kept apart, and the book's records count from byte 0 of their own.
  std::string ReadViewer(const std::string& path) {
    FileStart start = ReadFileStartAt(InBase(base_, path), path, "the viewer", kViewerLimit);
    const bool whole = start.bytes.size() == start.size;
    std::optional<std::size_t> featuresOffset;
    try {
      const ViewerImage image = CheckViewer(start.bytes, path);
      if (image.arch == Arch::kWeb) {
        // Its book, if any, lies before the page's end: the page is taken whole or not at all.
        if (!whole) throw Failure(path + " is not a Lumeno viewer: a web page cut short");
        webPage_ = ReaderPagePart(start.bytes);
        return {};
      }
      start.bytes.resize(image.length);
      featuresOffset = image.featuresOffset;
    } catch (const Failure& e) {
      if (whole) throw;
      throw Failure(std::string(e.what()) + " (it is " + std::to_string(start.size) +
                    " bytes, and " + std::string(kViewerLimit.rule) + ")");
    }
    // Written every time: a book standing in for its viewer gives its viewer, not its choice.
    WriteFeatures(start.bytes, featuresOffset, options_.enable.value_or(build::Features{}), path);
    return std::move(start.bytes);
  }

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
  Diagnostics diagnostics_ =
      options_.verbose ? Diagnostics(Listing{err_, options_.strict}) : Diagnostics();
  std::optional<Folder> project_;  // the project's folder, when a project is published
  bool folder_ = false;            // a folder without a manifest is published
  std::string manifestName_;
  std::string titleNote_;  // how the book came by its title, when no one gave it
  ManifestPlace titlePlace_;
  ManifestPlace copyrightPlace_;
  ManifestPlace idPlace_;
  std::vector<ManifestPlace> specialPlaces_;  // of the manifest's special chapters
  std::optional<std::string> webPage_;        // the reader page a web book is made of
};

}  // namespace

int PublishMain(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                std::ostream& err, const std::filesystem::path& base) {
  try {
    Options options = ParseOptions(args);
    if (options.help) {
      out << HelpText();
      return 0;
    }
    if (options.version) {
      out << "lumeno-publish " << build::kVersion << "\n";
      return 0;
    }
    if (options.inspect) return Inspect(*options.inspect, out, err, base);
    if (options.extract) {
      return Extract(*options.extract, options.chapters.front(), options.force, out, err, base);
    }
    return Publisher(std::move(options), base, in, out, err).Run();
  } catch (const UsageError& e) {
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

#include "publish/publish_main.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <system_error>

#include "book/record_layout.h"
#include "book_writer/book.h"
#include "book_writer/book_layout.h"
#include "core/build_constants.h"
#include "publish/base_dir.h"
#include "publish/book_project.h"
#include "publish/chapter_text.h"
#include "publish/char_warnings.h"
#include "publish/contents_chapter.h"
#include "publish/cp437_text.h"
#include "publish/diagnostics.h"
#include "publish/extract.h"
#include "publish/failure.h"
#include "publish/inspect.h"
#include "publish/options.h"
#include "publish/output_file.h"
#include "publish/text_encoding.h"
#include "publish/viewer_check.h"
#include "publish/viewer_choice.h"

#ifndef LUMENO_VERSION
#define LUMENO_VERSION "0"
#endif

namespace lumeno::publish {
namespace {

constexpr std::string_view kPrefix = "lumeno-publish: ";
constexpr const char* kStandardInputName = "(standard input)";
constexpr const char* kStandardInputTitle = "Standard input";

bool IsMarkdownName(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".md" || extension == ".markdown";
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// `path` is opened in `base` and named as given.
std::string ReadFile(const std::filesystem::path& base, const std::string& path,
                     std::string_view what) {
  std::ifstream in(InBase(base, path), std::ios::binary);
  if (!in) {
    throw Failure("cannot read " + std::string(what) + " " + path + ": " + std::strerror(errno));
  }
  std::string contents((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw Failure("cannot read " + std::string(what) + " " + path);
  return contents;
}

// The directory of this program, with its final slash.
std::string OwnDirectory() {
  std::string self(4096, '\0');
  const ssize_t length = ::readlink("/proc/self/exe", self.data(), self.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= self.size()) {
    throw Failure("cannot find the viewer beside this program; name it with --viewer");
  }
  self.resize(static_cast<std::size_t>(length));
  return self.substr(0, self.find_last_of('/') + 1);
}

class Publisher {
 public:
  Publisher(Options options, std::filesystem::path base, std::istream& in, std::ostream& out,
            std::ostream& err)
      : options_(std::move(options)), base_(std::move(base)), in_(in), out_(out), err_(err) {}

  int Run() {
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
    book.bookTitle = OptionText(options_.title, "--title", directory::kBookTitle.width);
    book.copyrightLine =
        OptionText(options_.copyright, "--copyright", directory::kCopyrightLine.width);
    book.bookId = OptionText(options_.id, "--id", directory::kBookId.width);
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
    AddContents(book);

    const std::string viewerPath =
        options_.viewer
            ? *options_.viewer
            : ViewerBeside(OwnDirectory(), options_.arch ? options_.arch : HostProcessor());
    book.viewer = ReadFile(base_, viewerPath, "the viewer");
    const ViewerImage image = CheckViewer(book.viewer, viewerPath);
    book.viewer.resize(image.length);  // a book's viewer part, when a book stands in

    diagnostics_.Print(err_, options_.strict);
    if (options_.strict && !diagnostics_.empty()) {
      throw Failure("--strict: " + Counted(diagnostics_.count(), "warning", "warnings") +
                    "; no book written");
    }
    const book_writer::Layout layout = book_writer::ComputeLayout(book);
    WriteBookFile(options_.output, base_, book, layout);
    out_ << options_.output << ": " << Counted(book.chapters.size(), "chapter", "chapters") << ", "
         << Counted(static_cast<std::size_t>(layout.totalPages), "page", "pages") << ", "
         << layout.fileLength << " bytes\n";
    CheckOutputName();
    return 0;
  }

 private:
  // The manifest gives what the command line leaves out.
  void TakeProject(const std::string& dir) {
    const std::filesystem::path root(dir);
    const std::string manifest = (root / kManifestName).string();
    const Project project = ParseManifest(ReadFile(base_, manifest, "the manifest"), manifest);
    if (options_.title.empty()) options_.title = project.title;
    if (options_.copyright.empty()) options_.copyright = project.copyright;
    if (options_.id.empty()) options_.id = project.id;
    for (const auto& special : project.specials) {
      options_.specials.push_back({special.code, (root / special.file).string()});
    }
    options_.chapters.clear();
    for (const auto& chapter : project.chapters)
      options_.chapters.push_back((root / chapter).string());
    if (options_.chapters.empty() && options_.specials.empty()) {
      throw Failure(manifest + ": names no chapters");
    }
  }

  // A folder without a manifest: its text and Markdown files in name order, each titled
  // by its "Title:" line or first heading, else by its name.
  void TakeFolder(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(InBase(base_, dir), error)) {
      const std::filesystem::path name = entry.path().filename();
      const std::string extension = name.extension().string();
      if ((extension == ".txt" || IsMarkdownName(name)) && !name.string().starts_with(".") &&
          entry.is_regular_file(error)) {
        names.push_back(name.string());
      }
    }
    if (error) throw Failure("cannot read the folder " + dir + ": " + error.message());
    std::sort(names.begin(), names.end());
    if (names.empty()) {
      throw Failure(dir + ": holds no " + std::string(kManifestName) +
                    " and no .txt or .md files to publish");
    }
    options_.chapters.clear();
    for (const auto& name : names) {
      options_.chapters.push_back((std::filesystem::path(dir) / name).string());
    }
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

  // The viewer looks for its book by one name; under another the book does not find itself.
  void CheckOutputName() const {
    const std::string name = std::filesystem::path(options_.output).filename().string();
    if (SameIgnoringCase(name, build::kBookFilePattern)) return;
    err_ << kPrefix << "warning: the book opens only as " << build::kBookFilePattern
         << " (its viewer looks for that name in the current directory, then beside itself): "
            "rename "
         << options_.output << " before it is read\n";
  }

  // A special chapter's code must not be one that the list gives a numbered chapter.
  void CheckSpecialCodes(const book_writer::Book& book) const {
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

  std::string OptionText(const std::string& value, const char* option, std::size_t width) {
    std::vector<CharIssue> issues;
    std::string text = ConvertText(value, issues);
    WarnIssues(diagnostics_, option, "UTF-8", issues);
    if (text.size() > width) {
      throw UsageError(std::string(option) + " has " + std::to_string(text.size()) +
                       " characters; at most " + std::to_string(width) + " fit");
    }
    return text;
  }

  void AddSpecialCodes(book_writer::Book& book) {
    if (options_.specials.size() > static_cast<std::size_t>(book_writer::kMaxSpecialCodes)) {
      throw UsageError("at most six special chapters fit, not " +
                       std::to_string(options_.specials.size()));
    }
    std::set<std::string> seen;
    for (const auto& special : options_.specials) {
      std::vector<CharIssue> issues;
      std::string code = ConvertText(special.code, issues);
      if (!issues.empty() || code.empty() ||
          code.size() > book::directory_layout::kChapterCode.width ||
          code.find(' ') != std::string::npos) {
        throw UsageError("special code \"" + special.code +
                         "\" must be one or two characters without spaces");
      }
      if (!seen.insert(code).second) {
        throw UsageError("special code \"" + special.code + "\" is given twice");
      }
      book.specialCodes.push_back(std::move(code));
    }
  }

  // One chapter, or with `split` as many as the file's form feeds or headings make.
  std::vector<book_writer::Chapter> ReadChapters(const std::string& path, bool split) {
    const bool fromInput = path == kStandardInput;
    ChapterSource source;
    source.name = fromInput ? kStandardInputName : path;
    std::string contents;
    if (fromInput) {
      contents.assign(std::istreambuf_iterator<char>(in_), std::istreambuf_iterator<char>());
      source.untitledName = options_.title.empty() ? kStandardInputTitle : options_.title;
    } else {
      contents = ReadFile(base_, path, "chapter");
      source.untitledName = std::filesystem::path(path).stem().string();
    }
    const bool markdown =
        options_.format ? *options_.format == "markdown" : !fromInput && IsMarkdownName(path);
    source.format = markdown ? TextFormat::kMarkdown : TextFormat::kPlain;
    source.splitLevel = split ? options_.splitLevel : 0;
    source.warnUntitled = !folder_;
    DecodedText decoded = DecodeText(contents, options_.encoding);
    source.encoding = decoded.encoding;
    std::vector<book_writer::Chapter> chapters;
    for (ChapterText& text : ParseChapters(source, decoded.utf8, diagnostics_)) {
      chapters.push_back(
          {.code = {}, .title = std::move(text.title), .pages = std::move(text.pages)});
    }
    return chapters;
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
  Diagnostics diagnostics_{options_.verbose};
  bool folder_ = false;  // a folder without a manifest is published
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
      out << "lumeno-publish " << LUMENO_VERSION << "\n";
      return 0;
    }
    if (options.inspect) return Inspect(*options.inspect, out, err, base);
    if (options.extract) return Extract(*options.extract, options.chapters.front(), out, err, base);
    return Publisher(std::move(options), base, in, out, err).Run();
  } catch (const UsageError& e) {
    err << kPrefix << e.what() << "\n" << kPrefix << "try --help\n";
    return 2;
  } catch (const std::exception& e) {
    // Input, format and file problems alike; their messages name the place.
    err << kPrefix << e.what() << "\n";
    return 1;
  }
}

int PublishMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                const std::filesystem::path& base) {
  return PublishMain(args, std::cin, out, err, base);
}

}  // namespace lumeno::publish

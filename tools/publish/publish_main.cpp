#include "publish/publish_main.h"

#include <unistd.h>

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
#include "publish/base_dir.h"
#include "publish/book_project.h"
#include "publish/chapter_text.h"
#include "publish/contents_chapter.h"
#include "publish/cp437_text.h"
#include "publish/diagnostics.h"
#include "publish/extract.h"
#include "publish/failure.h"
#include "publish/inspect.h"
#include "publish/options.h"
#include "publish/output_file.h"
#include "publish/viewer_check.h"
#include "publish/viewer_choice.h"

#ifndef LUMENO_VERSION
#define LUMENO_VERSION "0"
#endif

namespace lumeno::publish {
namespace {

constexpr std::string_view kPrefix = "lumeno-publish: ";
constexpr const char* kStandardInputName = "(standard input)";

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
      TakeProject(options_.chapters.front());
    }
    book_writer::Book book;
    namespace directory = book::directory_layout;
    book.bookTitle = OptionText(options_.title, "--title", directory::kBookTitle.width);
    book.copyrightLine =
        OptionText(options_.copyright, "--copyright", directory::kCopyrightLine.width);
    book.bookId = OptionText(options_.id, "--id", directory::kBookId.width);
    AddSpecialCodes(book);
    for (const auto& special : options_.specials) {
      book.chapters.push_back(special.contents ? book_writer::Chapter{}
                                               : ReadChapter(special.file));
    }
    for (const auto& path : options_.chapters) book.chapters.push_back(ReadChapter(path));
    AddContents(book);

    const std::string viewerPath =
        options_.viewer
            ? *options_.viewer
            : ViewerBeside(OwnDirectory(), options_.arch ? options_.arch : HostArch());
    book.viewer = ReadFile(base_, viewerPath, "the viewer");
    const ViewerImage image = CheckViewer(book.viewer, viewerPath);
    book.viewer.resize(image.length);  // a book's viewer part, when a book stands in

    diagnostics_.Print(err_, options_.strict);
    if (options_.strict && !diagnostics_.empty()) {
      throw Failure("--strict: " + Counted(diagnostics_.warnings().size(), "warning", "warnings") +
                    "; no book written");
    }
    const book_writer::Layout layout = book_writer::ComputeLayout(book);
    WriteBookFile(options_.output, base_, book, layout);
    out_ << options_.output << ": " << Counted(book.chapters.size(), "chapter", "chapters") << ", "
         << Counted(static_cast<std::size_t>(layout.totalPages), "page", "pages") << ", "
         << layout.fileLength << " bytes\n";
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

  std::string OptionText(const std::string& value, const char* option, std::size_t width) {
    std::vector<CharIssue> issues;
    std::string text = ConvertText(value, issues);
    for (const CharIssue& issue : issues) {
      diagnostics_.Warn({option, 0, 0, WarningKind::kQuestionMark, DescribeIssue(issue)});
    }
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

  book_writer::Chapter ReadChapter(const std::string& path) {
    const bool fromInput = path == kStandardInput;
    const std::string name = fromInput ? kStandardInputName : path;
    std::string contents;
    if (fromInput) {
      contents.assign(std::istreambuf_iterator<char>(in_), std::istreambuf_iterator<char>());
    } else {
      contents = ReadFile(base_, path, "chapter");
    }
    std::string untitled = fromInput ? "" : std::filesystem::path(path).stem().string();
    ChapterText text = ParseChapter({name, std::move(untitled)}, contents, diagnostics_);
    return {.code = {}, .title = std::move(text.title), .pages = std::move(text.pages)};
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
  Diagnostics diagnostics_;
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

#include "publish/publish_main.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

#include "book_writer/book.h"
#include "book_writer/book_layout.h"
#include "publish/chapter_text.h"
#include "publish/cp437_text.h"
#include "publish/inspect.h"
#include "publish/options.h"
#include "publish/output_file.h"
#include "publish/viewer_choice.h"

#ifndef LUMENO_VERSION
#define LUMENO_VERSION "0"
#endif

namespace lumeno::publish {
namespace {

constexpr std::string_view kPrefix = "lumeno-publish: ";

// Any other failure: exit status 1.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string ReadFile(const std::string& path, std::string_view what) {
  std::ifstream in(path, std::ios::binary);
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

std::string OptionText(const std::string& value, const char* option, std::size_t width,
                       bool replace) {
  std::string text = Utf8ToCp437(value, replace, option);
  if (text.size() > width) {
    throw UsageError(std::string(option) + " has " + std::to_string(text.size()) +
                     " characters; at most " + std::to_string(width) + " fit");
  }
  return text;
}

book_writer::Chapter ReadChapter(const std::string& path, bool replace) {
  ChapterText text = ParseChapter(path, ReadFile(path, "chapter"), replace);
  return {.code = {}, .title = std::move(text.title), .pages = std::move(text.pages)};
}

int Publish(const Options& options, std::ostream& out) {
  book_writer::Book book;
  book.bookTitle = OptionText(options.title, "--title", 46, options.replace);
  book.copyrightLine = OptionText(options.copyright, "--copyright", 54, options.replace);
  book.bookId = OptionText(options.id, "--id", 4, options.replace);
  if (options.specials.size() > static_cast<std::size_t>(book_writer::kMaxSpecialCodes)) {
    throw UsageError("at most six special chapters fit, not " +
                     std::to_string(options.specials.size()));
  }
  for (const auto& special : options.specials) {
    std::string code = Utf8ToCp437(special.code, options.replace, "--special");
    if (code.size() > 2 || code.find(' ') != std::string::npos) {
      throw UsageError("special code \"" + special.code +
                       "\" must be one or two characters without spaces");
    }
    book.specialCodes.push_back(std::move(code));
  }
  for (const auto& special : options.specials) {
    book.chapters.push_back(ReadChapter(special.file, options.replace));
  }
  for (const auto& path : options.chapters) {
    book.chapters.push_back(ReadChapter(path, options.replace));
  }

  const std::string viewerPath =
      options.viewer ? *options.viewer
                     : ViewerBeside(OwnDirectory(), options.arch ? options.arch : HostProcessor());
  book.viewer = ReadFile(viewerPath, "the viewer");

  const book_writer::Layout layout = book_writer::ComputeLayout(book);
  WriteBookFile(options.output, book, layout);
  out << options.output << ": " << book.chapters.size() << " chapters, " << layout.totalPages
      << " pages, " << layout.fileLength << " bytes\n";
  return 0;
}

}  // namespace

int PublishMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  try {
    const Options options = ParseOptions(args);
    if (options.help) {
      out << HelpText();
      return 0;
    }
    if (options.version) {
      out << "lumeno-publish " << LUMENO_VERSION << "\n";
      return 0;
    }
    if (options.inspect) return Inspect(*options.inspect, out, err);
    return Publish(options, out);
  } catch (const UsageError& e) {
    err << kPrefix << e.what() << "\n" << kPrefix << "try --help\n";
    return 2;
  } catch (const std::system_error& e) {
    err << kPrefix << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    // Input, format and file problems alike; their messages name the place.
    err << kPrefix << e.what() << "\n";
    return 1;
  }
}

}  // namespace lumeno::publish

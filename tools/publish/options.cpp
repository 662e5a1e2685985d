#include "publish/options.h"

#include <string_view>

namespace lumeno::publish {
namespace {

bool TakesValue(std::string_view name) {
  return name == "--title" || name == "--copyright" || name == "--id" || name == "--special" ||
         name == "--viewer" || name == "--arch" || name == "--output" || name == "-o" ||
         name == "--inspect";
}

SpecialChapter ParseSpecial(const std::string& value) {
  const std::size_t equals = value.find('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == value.size()) {
    throw UsageError("--special wants CODE=FILE, not \"" + value + "\"");
  }
  return {value.substr(0, equals), value.substr(equals + 1)};
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  bool outputGiven = false;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
      options.chapters.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    if (const std::size_t equals = arg.find('=');
        arg.starts_with("--") && equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    if (name == "--help" || name == "-h") {
      options.help = true;
      continue;
    }
    if (name == "--version") {
      options.version = true;
      continue;
    }
    if (name == "--replace") {
      if (value) throw UsageError("--replace takes no value");
      options.replace = true;
      continue;
    }
    if (!TakesValue(name)) throw UsageError("unknown option " + name);
    if (!value) {
      if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
      value = args[++i];
    }
    if (name == "--title") {
      options.title = *value;
    } else if (name == "--copyright") {
      options.copyright = *value;
    } else if (name == "--id") {
      options.id = *value;
    } else if (name == "--special") {
      options.specials.push_back(ParseSpecial(*value));
    } else if (name == "--viewer") {
      options.viewer = *value;
    } else if (name == "--arch") {
      options.arch = ParseProcessor(*value);
      if (!options.arch) throw UsageError("--arch wants x86_64 or aarch64, not \"" + *value + "\"");
    } else if (name == "--inspect") {
      options.inspect = *value;
    } else {
      if (value->empty()) throw UsageError(name + " needs a file name");
      options.output = *value;
      outputGiven = true;
    }
  }
  if (options.help || options.version) return options;
  if (options.inspect) {
    if (!options.chapters.empty() || !options.specials.empty() || outputGiven) {
      throw UsageError("--inspect takes no chapters and no output");
    }
    return options;
  }
  if (options.arch && options.viewer) {
    throw UsageError("--arch picks a viewer beside this program; --viewer names one: not both");
  }
  if (options.chapters.empty() && options.specials.empty()) {
    throw UsageError("no chapter files given");
  }
  return options;
}

std::string HelpText() {
  return R"(Usage: lumeno-publish [OPTIONS] CHAPTER.txt...
       lumeno-publish --inspect FILE

Makes a book: the viewer executable with the chapters appended, one file that
the viewer opens when it is started in the same directory.

Options:
  --title TEXT          book title, up to 46 characters
  --copyright TEXT      copyright line, up to 54 characters
  --id TEXT             short name of the book, up to 4 characters
  --special CODE=FILE   a special chapter (such as -C=contents.txt for a table of
                        contents) listed under CODE, one or two characters; up to
                        six, listed before the numbered chapters in the order given
  --arch PROCESSOR      the viewer beside this program for x86_64 or aarch64
                        readers: lumeno-PROCESSOR, or lumeno if it is for that
                        processor (default: the processor this program runs on)
  --viewer PATH         the viewer executable, any file (instead of --arch)
  --replace             put '?' for characters that code page 437 cannot show,
                        instead of stopping with an error
  -o, --output FILE     the book file to write (default: pagoruna.EXE)
  --inspect FILE        print the trailer and chapter directory of FILE
  -h, --help            show this help
  --version             show the version

Chapter files are UTF-8 text, one file per chapter, numbered in the order given:
  - A first line "Title: X" gives the chapter title (up to 54 characters).
  - The lines of a paragraph are joined and wrapped at 60 columns at word
    boundaries; a word longer than 60 characters is cut.
  - A blank line ends a paragraph and stays as one blank line.
  - A line that begins with a space or a tab is preformatted: it is kept as it
    is, tabs stopping every 8 columns, and may be at most 60 columns wide.
  - A form feed (Ctrl-L) starts a new page; a page holds 18 lines.
  - Text is shown in code page 437: accented letters, box drawing and arrows
    are fine; other characters are an error unless --replace is given.
A chapter holds at most 32767 pages and must have some text.

Exit status: 0 on success, 1 on failure, 2 on bad usage.
)";
}

}  // namespace lumeno::publish

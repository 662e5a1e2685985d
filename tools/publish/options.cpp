/*
 * Turns the program's argument list into an Options value, or throws UsageError when the arguments
 * make no sense. ParseOptions walks the arguments once and looks each option up in a constant
 * table, whose rows say whether a value is wanted and how it is checked and stored. Rules about a
 * single value are enforced while the walk goes on; rules about combinations wait for CheckModes,
 * since options may come in any order. No file is opened here. The help text is written by hand
 * apart from the table, so a new option has to be added to both.
 */
#include "publish/options.h"

#include <algorithm>
#include <string_view>

#include "publish/text_encoding.h"

namespace lumeno::publish {
namespace {

// Splits at the first "=", so a file name may hold further ones but a code cannot: "A=b=c" gives
// code "A" and file "b=c". Both sides must be non-empty. How long a code is and how many specials
// there are is not checked here.
SpecialChapter ParseSpecial(const std::string& value) {
  const std::size_t equals = value.find('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == value.size()) {
    throw UsageError("--special wants CODE=FILE, not \"" + value + "\"");
  }
  return {value.substr(0, equals), value.substr(equals + 1)};
}

// An empty result from ParseFeatureList means the list was refused; only then is the name it left
// in `unknown` used, to quote the part at fault rather than the whole list.
build::Features ParseEnable(const std::string& value) {
  std::string unknown;
  const std::optional<build::Features> features = build::ParseFeatureList(value, unknown);
  if (!features) {
    throw UsageError("--enable knows " + build::KnownFeatureNames() + ", all and none, not \"" +
                     unknown + "\"");
  }
  return *features;
}

using Apply = void (*)(Options&, const std::string&);

// Tells ParseOptions where an option's value may come from, and so whether the following argument
// belongs to the option or stands for itself.
enum class Value {
  kNone,
  kRequired,  // as the next argument or after "="
  kOptional,  // only after "="
};

// An empty shortName means the option has no short form. The apply functions are lambdas without
// captures, which convert to plain function pointers and let the whole table be constexpr; one
// that needed state would have to get it through Options.
struct OptionRow {
  std::string_view name;
  std::string_view shortName;
  Value value;
  Apply apply;
};

// A bare "--split" and "--split=" both arrive as an empty string and mean level 1. Otherwise
// exactly one digit is taken: "3" gives '3' - '0' = 3, while "0", "7" and "10" are refused. The
// result is never 0, which CheckModes relies on to tell that the option was used.
int ParseSplitLevel(const std::string& value) {
  if (value.empty()) return 1;
  if (value.size() == 1 && value[0] >= '1' && value[0] <= '6') return value[0] - '0';
  throw UsageError("--split wants a heading level from 1 to 6, not \"" + value + "\"");
}

// One row per option.
constexpr OptionRow kOptionTable[] = {
    {"--title", "", Value::kRequired, [](Options& o, const std::string& v) { o.title = v; }},
    {"--copyright", "", Value::kRequired,
     [](Options& o, const std::string& v) { o.copyright = v; }},
    {"--id", "", Value::kRequired, [](Options& o, const std::string& v) { o.id = v; }},
    {"--special", "", Value::kRequired,
     [](Options& o, const std::string& v) { o.specials.push_back(ParseSpecial(v)); }},
    {"--contents", "", Value::kRequired,
     [](Options& o, const std::string& v) {
       // Goes into the same list as --special, so the order of the two kinds on the command line
       // is kept. The file name stays empty because no file is read for this chapter.
       o.specials.push_back({v, {}, true});
     }},
    {"--viewer", "", Value::kRequired, [](Options& o, const std::string& v) { o.viewer = v; }},
    {"--arch", "", Value::kRequired,
     [](Options& o, const std::string& v) {
       o.arch = ParseArch(v);
       if (!o.arch) {
         throw UsageError("--arch wants " + ArchNamesText() + ", not \"" + v + "\"");
       }
     }},
    {"--output", "-o", Value::kRequired,
     [](Options& o, const std::string& v) {
       // The output name has a default, so its value alone cannot show whether the user chose it;
       // outputGiven records that for CheckModes.
       if (v.empty()) throw UsageError("--output needs a file name");
       o.output = v;
       o.outputGiven = true;
     }},
    {"--enable", "", Value::kRequired,
     [](Options& o, const std::string& v) { o.enable = ParseEnable(v); }},
    {"--strict", "", Value::kNone, [](Options& o, const std::string&) { o.strict = true; }},
    {"--verbose", "", Value::kNone, [](Options& o, const std::string&) { o.verbose = true; }},
    {"--encoding", "", Value::kRequired,
     [](Options& o, const std::string& v) {
       // Checked while parsing, so that a misspelt name is a usage error before any chapter is
       // read.
       if (!IsKnownEncoding(v)) throw UsageError("--encoding: no encoding is named \"" + v + "\"");
       o.encoding = v;
     }},
    {"--format", "", Value::kRequired,
     [](Options& o, const std::string& v) {
       if (v != "text" && v != "markdown") {
         throw UsageError("--format wants text or markdown, not \"" + v + "\"");
       }
       o.format = v;
     }},
    {"--split", "", Value::kOptional,
     [](Options& o, const std::string& v) { o.splitLevel = ParseSplitLevel(v); }},
    // Characters without a glyph always become "?" now; kept so that old scripts still run.
    {"--replace", "", Value::kNone, [](Options&, const std::string&) {}},
    {"--inspect", "", Value::kRequired, [](Options& o, const std::string& v) { o.inspect = v; }},
    {"--extract", "", Value::kRequired, [](Options& o, const std::string& v) { o.extract = v; }},
    {"--force", "", Value::kNone, [](Options& o, const std::string&) { o.force = true; }},
    {"--help", "-h", Value::kNone, [](Options& o, const std::string&) { o.help = true; }},
    {"--version", "", Value::kNone, [](Options& o, const std::string&) { o.version = true; }},
};

// Matches whole names only: "--out" does not find "--output". The test for an empty shortName
// keeps rows without a short form from matching an empty name. The result points into the constant
// table and stays valid; nullptr means no such option.
const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kOptionTable) {
    if (name == row.name || (!row.shortName.empty() && name == row.shortName)) return &row;
  }
  return nullptr;
}

// Checks the combinations once all arguments are in. The modes are sorted out first, so the tests
// after the --inspect return apply to publishing alone.
void CheckModes(const Options& options) {
  if (options.inspect && options.extract) {
    throw UsageError("--inspect and --extract do not go together");
  }
  if (options.force && !options.extract) throw UsageError("--force goes with --extract only");
  // Whether anything that only makes sense for writing a book was given. Strings without a flag of
  // their own count when they are not empty. A new option of that kind must be added here, or
  // --inspect and --extract will accept it silently.
  const bool publishing = !options.title.empty() || !options.copyright.empty() ||
                          !options.id.empty() || !options.specials.empty() || options.viewer ||
                          options.arch || options.outputGiven || options.enable ||
                          options.encoding || options.format || options.splitLevel > 0;
  if (options.inspect && (!options.chapters.empty() || publishing)) {
    throw UsageError("--inspect takes no chapters and no output");
  }
  if (options.extract) {
    // BOOK is the option's own value, so DIR is the one plain argument left, and the parser has
    // filed it under chapters: "--extract a.exe out" gives extract "a.exe" and chapters {"out"}.
    if (options.chapters.size() != 1) throw UsageError("--extract wants BOOK DIR");
    if (publishing) throw UsageError("--extract takes no other options");
    return;
  }
  if (options.inspect) return;
  if (options.arch && options.viewer) {
    throw UsageError("--arch picks a viewer beside this program; --viewer names one: not both");
  }
  // Either list is enough: a book may consist of special chapters alone.
  if (options.chapters.empty() && options.specials.empty()) {
    throw UsageError("no chapter files given");
  }
  // Standard input is used up by its first reader, so chapters and specials are counted together:
  // "- --special X=-" makes 1 + 1 = 2 and is refused.
  const auto fromInput =
      std::count(options.chapters.begin(), options.chapters.end(), kStandardInput) +
      std::count_if(options.specials.begin(), options.specials.end(),
                    [](const SpecialChapter& s) { return s.file == kStandardInput; });
  if (fromInput > 1) throw UsageError("standard input (\"-\") can be read only once");
}

}  // namespace

// When an option that holds one value is repeated, the last one wins; specials and chapters add up
// instead.
Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" begins with a dash but names standard input, so it must be caught before the
    // option lookup. After "--" everything is a chapter, even "--strict" or a second "--".
    if (optionsEnded || arg == kStandardInput || !arg.starts_with("-")) {
      options.chapters.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name = arg;
    std::optional<std::string> value;
    // Only long options are cut at "="; "-o=x" is looked up whole and is unknown. The cut is at
    // the first "=", so "--special=-C=contents.txt" leaves "-C=contents.txt" for ParseSpecial to
    // split again.
    if (const std::size_t equals = arg.find('=');
        arg.starts_with("--") && equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    const OptionRow* row = FindOption(name);
    if (row == nullptr) throw UsageError("unknown option " + name);
    if (row->value == Value::kNone) {
      if (value) throw UsageError(name + " takes no value");
      row->apply(options, {});
      continue;
    }
    // The next argument is never taken here: in "--split 2" the level is 1 and "2" is a chapter
    // file.
    if (row->value == Value::kOptional) {
      row->apply(options, value.value_or(""));
      continue;
    }
    // The optional tells "--title=", an empty value, from "--title", where the next argument is
    // consumed and skipped by the loop. That argument is taken even if it starts with a dash,
    // which "--special -C=contents.txt" needs.
    if (!value) {
      if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
      value = args[++i];
    }
    row->apply(options, *value);
  }
  // Help and version need no chapters, so they skip the mode checks. A malformed option anywhere
  // on the line has already thrown by now.
  if (options.help || options.version) return options;
  CheckModes(options);
  return options;
}

// The defaults and limits quoted in this text are typed in, not derived: changing the default
// output name in Options, for one, means changing it here too.
std::string HelpText() {
  // The raw string keeps line breaks and quotes as typed and ends at the first closing parenthesis
  // directly followed by a double quote, so the text itself must not contain that pair.
  return R"(Usage: lumeno-publish [OPTIONS] CHAPTER.txt...
       lumeno-publish [OPTIONS] PROJECT-DIR
       lumeno-publish --inspect BOOK
       lumeno-publish --extract BOOK DIR [--force]

Makes a book: the viewer executable with the chapters appended, one file that
the viewer opens when it is started in the same directory.

Options:
  --title TEXT          book title, up to 46 characters
  --copyright TEXT      copyright line, up to 54 characters
  --id TEXT             short name of the book, up to 4 characters
  --special CODE=FILE   a special chapter (such as -C=contents.txt for a table of
                        contents) listed under CODE, one or two characters; up to
                        six, listed before the numbered chapters in the order given
  --contents CODE       a special chapter under CODE that lists every chapter's
                        code and title, made by the publisher
  --arch ARCH           the viewer beside this program for x86_64 or aarch64
                        Linux readers: lumeno-ARCH, or lumeno if it is for that
                        processor (default: the processor this program runs on);
                        windows-x86_64 for Windows readers:
                        lumeno-windows-x86_64.exe; web for readers with a
                        browser: lumeno-reader.html, and the book is a page
  --viewer PATH         the viewer executable, for any reader (instead of
                        --arch); a book may stand in for it: its viewer part
                        is taken
  --enable FEATURES     turn on the menu's fuller items for this book, a list
                        of find, marks, count, screen-save and color-save, or
                        all (none: the items stay disabled, as without it)
  --strict              treat warnings as errors: report them and write no book
  --verbose             report every place of each warning, not each change once
  --encoding NAME       the chapter files' encoding (latin1, windows-1252, cp437,
                        UTF-16...); default UTF-8, and UTF-16 after a byte-order
                        mark
  --format FORMAT       read the chapter files as text or markdown (default: .md
                        and .markdown files are Markdown)
  --split[=LEVEL]       make chapters of one file: at Markdown headings of LEVEL
                        (default 1) or above, titled by them; in text at form
                        feeds
  -o, --output FILE     the book file to write (default: pagoruna.EXE, or
                        pagoruna.html for the web)
  --inspect BOOK        print the trailer and chapter directory of BOOK; exit
                        status 1 when it finds problems or BOOK is no book
  --extract BOOK DIR    write the chapters of BOOK back as text files in DIR, with
                        a manifest (book.lumeno) that lumeno-publish DIR publishes;
                        files already in DIR are left as they are: nothing is
                        extracted then
  --force               with --extract: replace the files already in DIR
  --replace             accepted for older scripts; "?" is always put in now
  -h, --help            show this help
  --version             show the version
A file name "-" reads that chapter from standard input. A PROJECT-DIR without a
book.lumeno publishes its .txt and .md files in name order.
A chapter file or standard input holds at most 64 MB, a manifest 1 MB; files
must be ordinary files. A project's manifest names files in its own folder
(no '/'), and none of them may be a symbolic link.

Chapter files are text, one file per chapter, numbered in the order given:
  - A first line "Title: X" gives the chapter title (up to 54 characters).
  - Paragraphs are found by their shape and filled into lines of 60 columns:
    lines at the first column are joined; in a text hard-wrapped wider than
    the page, lines of one indent that end near its margin are a paragraph,
    the indent that its prose shares is taken off and man's line-end hyphens
    join their words. A word longer than a line is broken.
  - A blank line ends a paragraph and stays as one blank line.
  - Lines laid out on purpose (tables, rules, code, verse) are kept as they
    are, tabs stopping every 8 columns; a wider one is wrapped at 60 columns,
    its continuation lines indented like it.
  - A form feed (Ctrl-L) starts a new page; a page holds 18 lines.
  - A line "Layout: fixed" after the title line keeps every line as a page
    line and every form feed line as a page end (extracted books say so).
  - Text is composed (NFC) and shown in code page 437: accented letters, box
    drawing and arrows are fine; typographic quotes, dashes, spaces and signs
    become their plain forms; other scripts are transliterated into Latin
    letters; only what has no fair form becomes "?".
Markdown files (CommonMark with tables) reflow their paragraphs, keep their
lists' bullets and numbers, lay out code and tables within 60 columns, show a
link's address after its text and are titled by their first heading.
What cannot be kept as written is a warning naming file, line and column, once
for each change with its count.
A chapter holds at most 32767 pages.

Exit status: 0 on success (warnings or not), 1 on failure, 2 on bad usage.
)";
}

}  // namespace lumeno::publish

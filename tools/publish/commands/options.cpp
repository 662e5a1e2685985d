/*
 * Turns the argument list into an Options in one left-to-right pass driven by a static table. Each
 * row pairs an option's description with a function that checks its value and stores it, so
 * parsing, the mode checks and the usage listing all draw on the same rows. While arguments are
 * applied, the options met are also remembered; once the pass is over they are checked against the
 * mode, which a later argument may have set. Bad usage leaves as a UsageError, at the first
 * problem met.
 */
#include "publish/commands/options.h"

#include <algorithm>
#include <string_view>

#include "publish/chars/text_encoding.h"

namespace lumeno::publish {
namespace {

// Splits at the first "=", so "A=b=c.txt" gives code "A" and file "b=c.txt": a file name may hold
// "=", a code may not. An empty code or file is refused here, while the code's length and
// characters are checked when the book is put together.
SpecialChapter ParseSpecial(const std::string& value) {
  const std::size_t equals = value.find('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == value.size()) {
    throw UsageError("--special wants CODE=FILE, not \"" + value + "\"");
  }
  return {value.substr(0, equals), value.substr(equals + 1)};
}

// The parser hands back the name it did not know through `unknown`, so the message can quote that
// name rather than the whole list.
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
using Value = OptionValue;

// The lambdas in the table capture nothing, so they convert to this plain function pointer; all
// they change is the Options passed in.
struct OptionRow {
  OptionInfo info;
  Apply apply;
};

// An empty value means level 1, which covers both "--split" and "--split=". Level 0 is refused
// because splitLevel 0 already stands for no splitting.
int ParseSplitLevel(const std::string& value) {
  if (value.empty()) return 1;
  // With a maximum of 6 the upper bound is '7', exclusive, so "6" passes and "7" or "12" do not.
  // Comparing one character works for maximums up to 9.
  if (value.size() == 1 && value[0] >= '1' && value[0] < '1' + kMaxSplitLevel) {
    return value[0] - '0';
  }
  throw UsageError("--split wants a heading level from 1 to " + std::to_string(kMaxSplitLevel) +
                   ", not \"" + value + "\"");
}

// One row per option: how it is parsed, what it goes with, how usage explains it.
const OptionRow kOptionTable[] = {
    {{"--title", "", Value::kRequired, "TEXT", kPublishMode,
      "book title, up to {title-width} characters (default: the first chapter's title)"},
     [](Options& o, const std::string& v) { o.title = v; }},
    {{"--copyright", "", Value::kRequired, "TEXT", kPublishMode,
      "copyright line, up to {copyright-width} characters"},
     [](Options& o, const std::string& v) { o.copyright = v; }},
    {{"--id", "", Value::kRequired, "TEXT", kPublishMode,
      "short name of the book, up to {id-width} characters"},
     [](Options& o, const std::string& v) { o.id = v; }},
    {{"--special", "", Value::kRequired, "CODE=FILE", kPublishMode,
      "a special chapter (such as -C=contents.txt for a table of contents) listed under CODE, "
      "of 1 to {code-width} characters; up to {special-count}, listed before the numbered "
      "chapters in the order given"},
     [](Options& o, const std::string& v) { o.specials.push_back(ParseSpecial(v)); }},
    {{"--contents", "", Value::kRequired, "CODE", kPublishMode,
      "a special chapter under CODE that lists every chapter's code and title, made by the "
      "publisher"},
     [](Options& o, const std::string& v) {
       // An empty file with the contents flag set. It joins the same list as --special, so the two
       // kinds keep their order on the command line.
       o.specials.push_back({v, {}, true});
     }},
    {{"--arch", "", Value::kRequired, "ARCH", kPublishMode,
      "the viewer beside this program for the readers of ARCH, {archs}: lumeno-ARCH "
      "({windows-viewer} for Windows, {web-viewer} for the web, where the book is a web page), "
      "or lumeno if it is for that Linux processor (default: the processor this program runs "
      "on)"},
     [](Options& o, const std::string& v) {
       o.arch = ParseArch(v);
       if (!o.arch) throw UsageError("--arch wants " + ArchNamesText() + ", not \"" + v + "\"");
     }},
    {{"--viewer", "", Value::kRequired, "PATH", kPublishMode,
      "the viewer executable, for any reader (instead of --arch); a book may stand in for it: "
      "its viewer part is taken"},
     [](Options& o, const std::string& v) { o.viewer = v; }},
    {{"--enable", "", Value::kRequired, "FEATURES", kPublishMode,
      "turn on the menu's fuller items for this book, a list of {features}, or all (none: the "
      "items stay disabled, as without it)"},
     [](Options& o, const std::string& v) { o.enable = ParseEnable(v); }},
    {{"--strict", "", Value::kNone, "", kPublishMode,
      "treat warnings as errors: report them and write no book"},
     [](Options& o, const std::string&) { o.strict = true; }},
    {{"--verbose", "", Value::kNone, "", kPublishMode,
      "report every place of each warning, not each change once"},
     [](Options& o, const std::string&) { o.verbose = true; }},
    {{"--encoding", "", Value::kRequired, "NAME", kPublishMode,
      "the chapter files' encoding (latin1, windows-1252, cp437, UTF-16...); default UTF-8, "
      "and UTF-16 after a byte-order mark"},
     [](Options& o, const std::string& v) {
       if (!IsKnownEncoding(v)) throw UsageError("--encoding: no encoding is named \"" + v + "\"");
       o.encoding = v;
     }},
    {{"--format", "", Value::kRequired, "FORMAT", kPublishMode,
      "read the chapter files as text or markdown (default: .md and .markdown files are "
      "Markdown)"},
     [](Options& o, const std::string& v) {
       if (v != "text" && v != "markdown") {
         throw UsageError("--format wants text or markdown, not \"" + v + "\"");
       }
       o.format = v;
     }},
    {{"--split", "", Value::kOptional, "LEVEL", kPublishMode,
      "make chapters of one file: at Markdown headings of LEVEL (1 to {split-levels}, default "
      "1) or above, titled by them; in text at form feeds"},
     [](Options& o, const std::string& v) { o.splitLevel = ParseSplitLevel(v); }},
    {{"--output", "-o", Value::kRequired, "FILE", kPublishMode,
      "the book file to write (default: {book-file}, or {web-book-file} for the web), in a "
      "folder that is there"},
     [](Options& o, const std::string& v) {
       // "--output=" arrives here as an empty value, which counts as given and so gets past the
       // check for a missing one.
       if (v.empty()) throw UsageError("--output needs a file name");
       o.output = v;
       // Kept apart from the name itself: a web book swaps in its own default name unless one was
       // given, even one equal to the ordinary default.
       o.outputGiven = true;
     }},
    {{"--inspect", "", Value::kRequired, "BOOK", kInspectMode,
      "print the viewer, the trailer and the chapter directory of BOOK; exit status 1 when it "
      "finds problems or BOOK is no book"},
     [](Options& o, const std::string& v) { o.inspect = v; }},
    {{"--extract", "", Value::kRequired, "BOOK DIR", kExtractMode,
      "write the chapters of BOOK back as text files in DIR, with a manifest ({manifest}) that "
      "lumeno-publish DIR publishes; files already in DIR are left as they are: nothing is "
      "extracted then"},
     [](Options& o, const std::string& v) { o.extract = v; }},
    {{"--force", "", Value::kNone, "", kExtractMode,
      "with --extract: replace the files already in DIR"},
     [](Options& o, const std::string&) { o.force = true; }},
    // Characters without a glyph always become "?" now; kept so that old scripts still run.
    {{"--replace", "", Value::kNone, "", kPublishMode,
      "accepted for older scripts; \"?\" is always put in now"},
     [](Options&, const std::string&) {}},
    {{"--help", "-h", Value::kNone, "", kEveryMode, "show this help"},
     [](Options& o, const std::string&) { o.help = true; }},
    {{"--version", "", Value::kNone, "", kEveryMode, "show the version"},
     [](Options& o, const std::string&) { o.version = true; }},
};

// Names must match in full; no abbreviation is looked for. The pointer returned is into the static
// table, so it stays valid after the call.
const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : kOptionTable) {
    if (name == row.info.name || (!row.info.shortName.empty() && name == row.info.shortName)) {
      return &row;
    }
  }
  return nullptr;
}

// The option that asks for `mode`: --inspect, --extract; none for publishing.
const OptionInfo* ModeOption(unsigned mode) {
  for (const OptionRow& row : kOptionTable) {
    // The first row whose modes are exactly `mode` wins. --force has the same modes as --extract,
    // so --extract must stay above it in the table. Many rows are for publishing alone, hence that
    // mode is ruled out.
    if (row.info.modes == mode && mode != kPublishMode) return &row.info;
  }
  return nullptr;
}

// "--force" for the extract mode: the options beside its own that go with it.
std::string OptionsOf(unsigned mode) {
  std::string names;
  for (const OptionRow& row : kOptionTable) {
    // Skips rows of other modes, those that go with every mode (--help, --version) and the mode's
    // own option, recognised by its address in the table.
    if ((row.info.modes & mode) == 0 || row.info.modes == kEveryMode ||
        &row.info == ModeOption(mode)) {
      continue;
    }
    names += (names.empty() ? "" : ", ") + std::string(row.info.name);
  }
  return names;
}

// Each option given goes with the mode asked for, as its row says.
void CheckModes(const Options& options, const std::vector<const OptionInfo*>& given) {
  // Comes first, so that at most one of the two is set when the mode is chosen below.
  if (options.inspect && options.extract) {
    throw UsageError("--inspect and --extract do not go together");
  }
  const unsigned mode = options.inspect   ? kInspectMode
                        : options.extract ? kExtractMode
                                          : kPublishMode;
  for (const OptionInfo* option : given) {
    if ((option->modes & mode) != 0) continue;
    if (mode == kInspectMode) {
      throw UsageError("--inspect takes no chapters and no other options, not " +
                       std::string(option->name));
    }
    if (mode == kExtractMode) {
      const std::string others = OptionsOf(kExtractMode);
      throw UsageError("--extract takes no other options" +
                       (others.empty() ? "" : " than " + others) + ", not " +
                       std::string(option->name));
    }
    // Reached when publishing, with an option that does not go with it: --force without --extract
    // gives "--force goes with --extract only".
    std::string modes;
    for (const unsigned m : {kInspectMode, kExtractMode}) {
      if ((option->modes & m) != 0)
        modes += (modes.empty() ? "" : " or ") + std::string(ModeOption(m)->name);
    }
    throw UsageError(std::string(option->name) + " goes with " + modes + " only");
  }
  if (mode == kInspectMode) {
    if (!options.chapters.empty())
      throw UsageError("--inspect takes no chapters and no other options");
    return;
  }
  if (mode == kExtractMode) {
    // BOOK is the option's own value, so DIR is the single plain argument left. The caller takes
    // the front of this list without looking, relying on this count.
    if (options.chapters.size() != 1) throw UsageError("--extract wants BOOK DIR");
    return;
  }
  if (options.arch && options.viewer) {
    throw UsageError("--arch picks a viewer beside this program; --viewer names one: not both");
  }
  // A lone --contents passes, since it is among the specials.
  if (options.chapters.empty() && options.specials.empty()) {
    throw UsageError("no chapter files given");
  }
  // Counts "-" among the chapters and as the file of a special, as in "--special A=-". The first
  // read uses up the stream, leaving nothing for a second.
  const auto fromInput =
      std::count(options.chapters.begin(), options.chapters.end(), kStandardInput) +
      std::count_if(options.specials.begin(), options.specials.end(),
                    [](const SpecialChapter& s) { return s.file == kStandardInput; });
  if (fromInput > 1) throw UsageError("standard input (\"-\") can be read only once");
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  Options options;
  std::vector<const OptionInfo*> given;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is a chapter, not an option. After "--" everything is, so a file named
    // "-notes.txt" can be given there.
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
    // Long options alone are split at "=", at the first one: "--special=A=b.txt" keeps "A=b.txt"
    // as its value. "-o=book" is looked up whole and found unknown.
    if (const std::size_t equals = arg.find('=');
        arg.starts_with("--") && equals != std::string::npos) {
      name = arg.substr(0, equals);
      value = arg.substr(equals + 1);
    }
    const OptionRow* row = FindOption(name);
    if (row == nullptr) throw UsageError("unknown option " + name);
    // Remembered for the mode check after the loop, which lets "--force" stand before "--extract".
    given.push_back(&row->info);
    if (row->info.value == Value::kNone) {
      // "--strict=" is refused too: its value is empty but present.
      if (value) throw UsageError(name + " takes no value");
      row->apply(options, {});
      continue;
    }
    // The next argument is never taken as the value, so "--split 2" splits at level 1 and leaves
    // "2" as a chapter.
    if (row->info.value == Value::kOptional) {
      row->apply(options, value.value_or(""));
      continue;
    }
    if (!value) {
      // The next argument is taken whatever it starts with, which "--special -C=contents.txt"
      // depends on. Advancing `i` keeps it from being read again as an argument of its own.
      if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
      value = args[++i];
    }
    row->apply(options, *value);
  }
  // Help and version skip the mode checks, so they work without chapters; an unknown option or bad
  // value has already thrown by now.
  if (options.help || options.version) return options;
  CheckModes(options, given);
  return options;
}

// Copies the descriptions without the apply functions. Their string views point at literals, so
// the copies stay valid on their own.
std::vector<OptionInfo> OptionTable() {
  std::vector<OptionInfo> table;
  for (const OptionRow& row : kOptionTable) table.push_back(row.info);
  return table;
}

}  // namespace lumeno::publish

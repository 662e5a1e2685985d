// The command line of lumeno-publish.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/book_features.h"
#include "publish/viewers/arch.h"

namespace lumeno::publish {

// Bad usage: exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "-" as a file name: standard input.
inline constexpr const char* kStandardInput = "-";

struct SpecialChapter {
  std::string code;  // as given, UTF-8
  std::string file;  // empty for the contents chapter made by the publisher
  bool contents = false;
};

struct Options {
  std::string title;
  std::string copyright;
  std::string id;
  std::vector<SpecialChapter> specials;  // in the order given, --contents among them
  std::vector<std::string> chapters;     // or the one project directory, or --extract's DIR
  std::optional<std::string> viewer;
  std::optional<Arch> arch;               // the viewer beside the publisher for this arch
  std::optional<build::Features> enable;  // the menu's fuller items the book has
  bool strict = false;
  bool verbose = false;                 // every place of every warning
  std::optional<std::string> encoding;  // of the chapter files; UTF-8 when not given
  std::optional<std::string> format;    // "text" or "markdown"; by file name when not given
  int splitLevel = 0;                   // --split: at form feeds, or Markdown headings to it
  std::string output = "pagoruna.EXE";
  bool outputGiven = false;
  std::optional<std::string> inspect;
  std::optional<std::string> extract;
  bool force = false;  // --extract replaces files already there
  bool help = false;
  bool version = false;
};

// Accepts "--opt VALUE" and "--opt=VALUE"; "--" ends the options.
Options ParseOptions(const std::vector<std::string>& args);

// How an option takes its value.
enum class OptionValue {
  kNone,
  kRequired,  // as the next argument or after "="
  kOptional,  // only after "="
};

// What the publisher is asked to do; each option goes with some of these.
enum Mode : unsigned {
  kPublishMode = 1,
  kInspectMode = 2,
  kExtractMode = 4,
  kEveryMode = kPublishMode | kInspectMode | kExtractMode,
};

// An option as usage shows it. `help` may name facts as {fact} (see usage_text.h).
struct OptionInfo {
  std::string_view name;
  std::string_view shortName;  // empty for none
  OptionValue value;
  std::string_view valueName;  // "TEXT", "CODE=FILE"
  unsigned modes;              // of Mode
  std::string_view help;
};

// Every option, in the order usage lists them.
std::vector<OptionInfo> OptionTable();

// The highest Markdown heading level --split takes.
inline constexpr int kMaxSplitLevel = 6;

}  // namespace lumeno::publish

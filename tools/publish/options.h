// The command line of lumeno-publish.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "publish/elf_machine.h"

namespace lumeno::publish {

// Bad usage: exit status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SpecialChapter {
  std::string code;  // as given, UTF-8
  std::string file;
};

struct Options {
  std::string title;
  std::string copyright;
  std::string id;
  std::vector<SpecialChapter> specials;
  std::vector<std::string> chapters;
  std::optional<std::string> viewer;
  std::optional<Processor> arch;  // the viewer beside the publisher for this processor
  bool replace = false;
  std::string output = "pagoruna.EXE";
  std::optional<std::string> inspect;
  bool help = false;
  bool version = false;
};

// Accepts "--opt VALUE" and "--opt=VALUE"; "--" ends the options.
Options ParseOptions(const std::vector<std::string>& args);

std::string HelpText();

}  // namespace lumeno::publish

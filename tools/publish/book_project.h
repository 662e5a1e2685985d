// A book project: a directory of chapter files and a manifest that names the rest.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/book_features.h"

namespace lumeno::publish {

inline constexpr std::string_view kManifestName = "book.lumeno";

struct ProjectSpecial {
  std::string code;  // UTF-8
  std::string file;  // relative to the project directory
};

// All texts UTF-8.
struct Project {
  std::string title;
  std::string copyright;
  std::string id;
  build::Features features;  // written only when there are some
  std::vector<ProjectSpecial> specials;
  std::vector<std::string> chapters;
};

// The manifest, one "key: value" a line:
//   Lumeno book project
//   title: Sample Book
//   copyright: (c) 2026 A. Writer
//   id: SMPL
//   enable: find, marks
//   special: "-C" -C.txt
//   chapter: 01.txt
// Special codes are quoted, '\' escaping '"' and '\'; chapters are listed in book order.
std::string ManifestText(const Project& project);
// InputError naming `name` and the line for anything else.
Project ParseManifest(std::string_view text, const std::string& name);

bool IsProjectDirectory(const std::string& path);

}  // namespace lumeno::publish

// A book project: a directory of chapter files and a manifest that names the rest.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/book_features.h"

namespace lumeno::publish {

inline constexpr std::string_view kManifestName = "book.lumeno";

// Where a value stands in the manifest, for messages; line 0 when it is not there.
struct ManifestPlace {
  std::uint32_t line = 0;
  std::uint32_t column = 0;  // of the value's first character
};

struct ProjectSpecial {
  std::string code;  // UTF-8
  std::string file;  // a plain name in the project directory
  ManifestPlace place = {};
};

// All texts UTF-8.
struct Project {
  std::string title;
  std::string copyright;
  std::string id;
  build::Features features;  // written only when there are some
  std::vector<ProjectSpecial> specials;
  std::vector<std::string> chapters;  // plain names in the project directory
  ManifestPlace titlePlace = {};
  ManifestPlace copyrightPlace = {};
  ManifestPlace idPlace = {};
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
// Files are plain names in the project directory: no '/', not "." or "..".
std::string ManifestText(const Project& project);
// InputError naming `name` and the line for anything else.
Project ParseManifest(std::string_view text, const std::string& name);

// A name that stays in its folder: not empty, no '/' or NUL, not "." or "..".
bool IsPlainFileName(std::string_view name);

bool IsProjectDirectory(const std::string& path);

}  // namespace lumeno::publish

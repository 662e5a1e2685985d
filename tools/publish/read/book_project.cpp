/*
 * Writes and reads a project's manifest: a fixed heading line, then one "key: value" per line.
 * ParseManifest stops at the first bad line with an error that names it, and keeps the places of
 * the texts and special chapters for messages made later. Files must be plain names, which keeps
 * them in the project's folder.
 */
#include "publish/read/book_project.h"

#include <algorithm>
#include <filesystem>

#include "publish/chars/cp437_text.h"
#include "publish/read/text_lines.h"

namespace lumeno::publish {
namespace {

constexpr std::string_view kHeading = "Lumeno book project";

// Escapes quotes and backslashes, which ParseManifest undoes: a"b is written as "a\"b".
std::string Quoted(std::string_view code) {
  std::string out = "\"";
  for (const char c : code) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string ManifestText(const Project& project) {
  std::string text = std::string(kHeading) + "\n";
  text += "title: " + project.title + "\n";
  text += "copyright: " + project.copyright + "\n";
  text += "id: " + project.id + "\n";
  if (!project.features.Empty())
    text += "enable: " + build::FeatureListText(project.features) + "\n";
  for (const auto& special : project.specials) {
    text += "special: " + Quoted(special.code) + " " + special.file + "\n";
  }
  for (const auto& chapter : project.chapters) text += "chapter: " + chapter + "\n";
  return text;
}

Project ParseManifest(std::string_view text, const std::string& name) {
  Project project;
  std::size_t lineNumber = 0;
  ForEachLine(text, [&](std::string_view line, std::size_t) {
    // Counted before any line is skipped, so blank lines and comments keep the numbers right.
    ++lineNumber;
    const auto fail = [&](const std::string& why) {
      return InputError(name + ":" + std::to_string(lineNumber) + ": " + why);
    };
    if (lineNumber == 1) {
      if (line != kHeading) throw fail("not a book project manifest (no \"Lumeno book project\")");
      return true;
    }
    if (line.empty() || line.starts_with('#')) return true;
    // The first ": " splits the line, so "title: A: B" has the value "A: B".
    const std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos) throw fail("wants \"key: value\"");
    const std::string_view key = line.substr(0, colon);
    const std::string_view value = line.substr(colon + 2);
    // The value's column, counted from 1: in "title: X" the colon is at 5 and the value at column
    // 8.
    const ManifestPlace place{static_cast<std::uint32_t>(lineNumber),
                              static_cast<std::uint32_t>(colon + 3)};
    const auto plainName = [&](std::string_view file) {
      if (!IsPlainFileName(file)) {
        throw fail("\"" + std::string(file) +
                   "\" is not a file of the project's folder; name one there, without '/'");
      }
      return std::string(file);
    };
    if (key == "title") {
      project.title = value;
      project.titlePlace = place;
    } else if (key == "copyright") {
      project.copyright = value;
      project.copyrightPlace = place;
    } else if (key == "id") {
      project.id = value;
      project.idPlace = place;
    } else if (key == "enable") {
      std::string unknown;
      const std::optional<build::Features> features = build::ParseFeatureList(value, unknown);
      if (!features) throw fail("no feature is called \"" + unknown + "\"");
      project.features = *features;
    } else if (key == "chapter") {
      if (value.empty()) throw fail("a chapter wants a file name");
      project.chapters.push_back(plainName(value));
    } else if (key == "special") {
      ProjectSpecial special;
      std::size_t i = 1;
      if (value.empty() || value[0] != '"') throw fail("a special chapter wants \"CODE\" FILE");
      for (; i < value.size() && value[i] != '"'; ++i) {
        // A backslash lets the next character through as it is, even a quote; one at the very end
        // stands for itself.
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        special.code += value[i];
      }
      // `i` is now at the closing quote, or at the end if there is none. In "A" a.txt it is 2, the
      // quote and blank take 2 and 3, and the file starts at 4.
      if (i + 2 > value.size() || value.substr(i, 2) != "\" " || i + 2 == value.size()) {
        throw fail("a special chapter wants \"CODE\" FILE");
      }
      special.file = plainName(value.substr(i + 2));
      special.place = place;
      project.specials.push_back(std::move(special));
    } else {
      throw fail("unknown key \"" + std::string(key) + "\"");
    }
    return true;
  });
  // With no line at all the heading check has not run, so an empty manifest is refused here.
  if (lineNumber == 0) throw InputError(name + ": is empty");
  return project;
}

bool IsPlainFileName(std::string_view name) {
  // The length is given because a NUL would otherwise end the literal after the slash.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

bool IsProjectDirectory(const std::string& path) {
  // With an error code the test does not throw: a path that is missing or cannot be examined is no
  // directory, and the caller goes on to read it as a chapter.
  std::error_code ignored;
  return std::filesystem::is_directory(path, ignored);
}

}  // namespace lumeno::publish

/*
 * Runs chapter text through the parser and checks the warnings printed for it, both grouped by
 * change and listed place by place. ReadWarnings parses and gives the default output with the
 * count; CheckWarnings takes both printed forms with such a count, splits them into lines, and
 * holds their characters, number of lines and totals against it. A broken rule goes to Finding,
 * and the splitting relies on that call not returning.
 */
#include "warnings_check.h"

#include <cstdio>
#include <sstream>
#include <string_view>
#include <vector>

#include "core/utf8.h"
#include "fuzz_dir.h"
#include "publish/chars/cp437_text.h"

namespace lumeno::fuzz {
namespace {

// The lines are views into `text`, whose storage must outlive them. Empty text gives no lines,
// while an empty line between two line ends is kept as an entry.
std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // npos + 1 wraps to 0, so going on from here would remove nothing and loop forever.
    if (end == std::string_view::npos) Finding("a warning without its line end");
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

// No control character, no invisible format character that reorders or hides text, and
// well-formed UTF-8: what reaches the terminal is what it shows.
void CheckPrintable(std::string_view line) {
  while (!line.empty()) {
    const Utf8Step step = DecodeUtf8Front(line);
    if (step.kind != Utf8Step::Kind::Character) Finding("a warning that is not UTF-8");
    const char32_t ch = step.ch;
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) Finding("a control character in a warning", ch);
    if ((ch >= 0x200B && ch <= 0x200F) || (ch >= 0x202A && ch <= 0x202E) ||
        (ch >= 0x2066 && ch <= 0x2069) || ch == 0x2028 || ch == 0x2029 || ch == 0xFEFF) {
      Finding("an invisible format character in a warning", ch);
    }
    line.remove_prefix(step.length);
  }
}

// "NAME: 12 warnings (..." gives 12.
std::size_t SummaryTotal(std::string_view line, const std::string& file) {
  const std::string prefix = file + ": ";
  if (!line.starts_with(prefix)) Finding("the last line is no summary of the file");
  std::size_t total = 0;
  if (std::sscanf(std::string(line.substr(prefix.size())).c_str(), "%zu", &total) != 1) {
    Finding("a summary without its count");
  }
  return total;
}

// "(12 times, ..." at the end of a change's line gives 12; a line without it is one place.
std::size_t TimesOf(std::string_view line) {
  const std::size_t open = line.rfind(" (");
  if (open == std::string_view::npos || !line.ends_with(")")) return 1;
  std::size_t times = 0;
  char word[8] = {};
  // The word must be exactly "times", so "(3 pages)" still counts as one place. Up to six letters
  // are read, not five, so that "timestamp" comes out as "timest" and does not match.
  if (std::sscanf(std::string(line.substr(open + 2)).c_str(), "%zu %6[a-z]", &times, word) == 2 &&
      std::string_view(word) == "times") {
    return times;
  }
  return 1;
}

}  // namespace

std::size_t ReadWarnings(const publish::ChapterSource& source, std::string_view text,
                         publish::Diagnostics& diagnostics, std::string& printed) {
  try {
    publish::ParseChapters(source, text, diagnostics);
  } catch (const publish::InputError&) {
  }
  std::ostringstream out;
  diagnostics.Print(out, false);
  printed += out.str();
  return diagnostics.count();
}

void CheckWarnings(const std::string& file, std::size_t count, const std::string& grouped,
                   const std::string& listed) {
  using publish::Diagnostics;
  const std::vector<std::string_view> changes = LinesOf(grouped);
  const std::vector<std::string_view> places = LinesOf(listed);
  for (const auto& line : changes) CheckPrintable(line);
  for (const auto& line : places) CheckPrintable(line);
  if (count == 0) {
    if (!changes.empty() || !places.empty()) Finding("warnings printed where none were counted");
    return;
  }
  // Two lines beyond the shown changes are let in: room for a "lumeno-publish: " note and the
  // summary.
  if (changes.size() > Diagnostics::kShownChanges + 2) {
    Finding("more than a screenful", static_cast<long long>(changes.size()));
  }
  // One line for each place plus the summary: 3 warnings need 4 lines.
  if (places.size() != count + 1) {
    Finding("--verbose lists not every place", static_cast<long long>(places.size()));
  }
  if (SummaryTotal(changes.back(), file) != count || SummaryTotal(places.back(), file) != count) {
    Finding("a summary that counts not every place");
  }
  const std::string prefix = file + ":";
  std::size_t listedTimes = 0;
  bool more = false;
  // Stops before the last line, the summary, which is checked above.
  for (std::size_t k = 0; k + 1 < changes.size(); ++k) {
    if (changes[k].starts_with("lumeno-publish: ")) {
      more = true;
      continue;
    }
    if (!changes[k].starts_with(prefix)) Finding("a change of another file");
    listedTimes += TimesOf(changes[k]);
  }
  // Lines for 12 times, once and once must add up to a count of 14. After a note line the sum is
  // not compared.
  if (!more && listedTimes != count)
    Finding("the changes count not every place", static_cast<long long>(listedTimes));
  for (std::size_t k = 0; k + 1 < places.size(); ++k) {
    if (!places[k].starts_with(prefix)) Finding("a place of another file");
  }
}

}  // namespace lumeno::fuzz

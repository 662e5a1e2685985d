// Every entry of this machine's terminfo database, read by the viewer's reader and printed
// by infocmp: the capabilities the viewer uses must agree, one by one, and the keys the
// entry names must be decoded as those keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/work_dir.h"
#include "core/key_rows.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminfo_database.h"
#include "terminal/terminfo_entry.h"
#include "terminal/terminfo_places.h"

namespace lumeno::terminal {
namespace {

namespace fs = std::filesystem;

// A capability as infocmp prints it: a flag, a number or a string.
struct Printed {
  char kind;  // '!' flag, '#' number, '=' string
  // Set for '#' only, as text is for '=' only; the kind says which one to read.
  long number = 0;
  std::string text;
};

// infocmp's notation back into bytes: \E, ^X, \ooo and the other escapes. A '^' that
// follows the '%' of an operation is the operator.
std::string Unescaped(std::string_view s) {
  // infocmp writes \0 for the byte 0x80, since a zero byte would end a terminfo string. A
  // character not listed here stands for itself, as in \, or \\.
  static const std::map<char, char> kEscapes{{'E', '\033'}, {'e', '\033'}, {'n', '\n'}, {'l', '\n'},
                                             {'r', '\r'},   {'t', '\t'},   {'b', '\b'}, {'f', '\f'},
                                             {'s', ' '},    {'0', '\x80'}};
  const auto octal = [](char c) { return c >= '0' && c <= '7'; };
  std::string out;
  bool operation = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // True when the character before began an operation. In "%^" the caret is therefore kept as
    // the operator, while in "%%^A" the second '%' ends the operation, so that ^A is read as the
    // byte 1.
    const bool afterPercent = std::exchange(operation, c == '%' && !operation);
    if (c == '^' && !afterPercent && i + 1 < s.size()) {
      const char next = s[++i];
      // The low five bits give the control byte: '[' is 0x5B, so ^[ becomes 0x1B. ^? does not fit
      // that rule and is handled apart.
      out += next == '?' ? '\x7f' : static_cast<char>(next & 0x1F);
    } else if (c == '\\' && i + 1 < s.size()) {
      // Three octal digits are tried before the single letters. Otherwise \033 would be read as \0
      // followed by the text "33".
      if (i + 3 < s.size() && octal(s[i + 1]) && octal(s[i + 2]) && octal(s[i + 3])) {
        out += static_cast<char>(std::stoi(std::string(s.substr(i + 1, 3)), nullptr, 8));
        i += 3;
        continue;
      }
      const char next = s[++i];
      const auto found = kEscapes.find(next);
      out += found == kEscapes.end() ? next : found->second;
    } else {
      out += c;
    }
  }
  return out;
}

// nullopt where infocmp printed no entry.
std::optional<std::map<std::string, Printed>> Infocmp(const fs::path& dir,
                                                      const std::string& name) {
  // -1 puts one capability on a line, which the parsing below depends on, -x adds the extended
  // ones, and -A ties the lookup to the directory being compared. The single quotes hold only
  // while neither argument contains one; the caller skips such names.
  const std::string command = "infocmp -1 -x -A '" + dir.string() + "' '" + name + "' 2>/dev/null";
  std::string text;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) text.append(buffer, n);
    ::pclose(pipe);
  }
  std::map<std::string, Printed> caps;
  // Becomes true at the line of names, which starts with neither '#' nor a tab. This tells an
  // entry without capabilities, an empty map, from no entry at all; a failed popen leaves no text
  // and ends as the latter.
  bool named = false;
  std::size_t at = 0;
  while (at < text.size()) {
    // A last line without a newline gives npos, which min turns into the end of the text.
    const std::size_t end = std::min(text.find('\n', at), text.size());
    std::string_view line = std::string_view(text).substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line[0] != '#' && line[0] != '\t') named = true;
    if (line.empty() || line[0] != '\t' || line.back() != ',') continue;
    line = line.substr(1, line.size() - 2);
    // The first mark ends the name. Any further '=', '#' or '@' belongs to the value.
    const std::size_t mark = line.find_first_of("=#@");
    const std::string capName(line.substr(0, mark));
    if (mark == std::string_view::npos) {
      caps[capName] = {'!', 0, {}};
    } else if (line[mark] == '#') {
      // Base 0 lets strtol read both decimal numbers and those printed with 0x in front.
      caps[capName] = {
          '#', std::strtol(std::string(line.substr(mark + 1)).c_str(), nullptr, 0), {}};
    } else if (line[mark] == '=') {
      caps[capName] = {'=', 0, Unescaped(line.substr(mark + 1))};
    }  // '@': cancelled, as good as absent
  }
  if (!named) return std::nullopt;
  return caps;
}

// infocmp prints the line-drawing pairs sorted.
std::string SortedPairs(std::string_view acsc) {
  // Brings both sides into one order, two bytes to a pair, so that only the pairs themselves are
  // compared. An odd last byte stays as a piece of its own.
  std::vector<std::string> pairs;
  for (std::size_t i = 0; i < acsc.size(); i += 2) pairs.emplace_back(acsc.substr(i, 2));
  std::sort(pairs.begin(), pairs.end());
  std::string out;
  for (const std::string& pair : pairs) out += pair;
  return out;
}

void Compare(const TerminfoEntry& entry, const std::map<std::string, Printed>& printed) {
  // Null when the name is absent or was printed as another kind, so both count as "not there" in
  // the checks below.
  const auto find = [&printed](std::string_view name, char kind) -> const Printed* {
    const auto found = printed.find(std::string(name));
    return found != printed.end() && found->second.kind == kind ? &found->second : nullptr;
  };
  for (const terminfo::Place& flag : terminfo::kFlags) {
    EXPECT_EQ(entry.Flag(flag.index), find(flag.name, '!') != nullptr) << flag.name;
  }
  // These are looked up by name, while the flags above are found by their index.
  for (const std::string_view flag : {terminfo::kDirectColour, terminfo::kTrueColour}) {
    EXPECT_EQ(entry.ExtendedFlag(flag), find(flag, '!') != nullptr) << flag;
  }
  for (const terminfo::Place& number : terminfo::kNumbers) {
    const Printed* shown = find(number.name, '#');
    // -1 is the reader's answer for an absent number.
    EXPECT_EQ(entry.Number(number.index), shown ? shown->number : -1) << number.name;
  }
  for (const terminfo::Place& string : terminfo::kStrings) {
    const Printed* shown = find(string.name, '=');
    // Optionals keep an absent string apart from an empty one.
    std::optional<std::string> ours;
    if (const auto value = entry.String(string.index)) ours = std::string(*value);
    std::optional<std::string> theirs;
    if (shown) theirs = shown->text;
    if (string.name == "acsc" && ours && theirs) {
      ours = SortedPairs(*ours);
      theirs = SortedPairs(*theirs);
    }
    EXPECT_EQ(ours, theirs) << string.name;
  }
}

// Every key string of the entry that begins with a control byte, typed alone, is its key
// (the first of those bytes: a function key before the others); Enter and Tab stay
// themselves where no string begins with their byte.
void CheckKeys(const TerminfoEntry& entry) {
  const std::optional<TerminalProfile> profile = TerminfoProfile(entry);
  if (!profile) return;  // a printing terminal or a generic type: the viewer refuses it
  const auto typed = [&profile](std::string_view bytes) {
    KeyDecoder decoder(profile->keys);
    const KeyDecoder::Clock::time_point now{};
    std::vector<InputEvent> events = decoder.Feed(bytes, now);
    for (const auto& event : decoder.Expire(now + KeyDecoder::kEscTimeout)) {
      events.push_back(event);
    }
    return events;
  };
  const auto claimed = [&profile](char byte) {
    return std::any_of(profile->keys.begin(), profile->keys.end(), [byte](const KeyString& key) {
      return !key.bytes.empty() && key.bytes[0] == byte;
    });
  };
  for (const KeyString& key : profile->keys) {
    const auto first = static_cast<unsigned char>(key.bytes[0]);
    if ((first >= 0x20 && first != 0x7F) || key.bytes == "\033") continue;
    const auto same = std::find_if(profile->keys.begin(), profile->keys.end(),
                                   [&key](const KeyString& k) { return k.bytes == key.bytes; });
    EXPECT_EQ(typed(key.bytes), (std::vector<InputEvent>{KeyInput{same->key, 0, {}}}))
        << RowOf(key.key).name;
  }
  for (const auto& [byte, key] : {std::pair{'\r', Key::Enter}, std::pair{'\t', Key::Tab}}) {
    if (!claimed(byte)) {
      EXPECT_EQ(typed(std::string(1, byte)), (std::vector<InputEvent>{KeyInput{key, 0, {}}}));
    }
  }
}

// The entries are shared out by their first character, one test each, so that they run
// side by side.
class InstalledTerminfo : public ::testing::TestWithParam<char> {};

TEST_P(InstalledTerminfo, EveryEntryReadsAsInfocmpPrintsItAndItsKeysAreDecoded) {
  if (std::system("infocmp -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "no infocmp";
  for (const std::string_view dir : kSystemTerminfoDirs) {
    const fs::path letter = fs::path(dir) / std::string(1, GetParam());
    std::error_code error;
    for (const auto& file : fs::directory_iterator(letter, error)) {
      // Aliases are links to the entries.
      if (file.is_symlink() || !file.is_regular_file()) continue;
      const std::string name = file.path().filename().string();
      if (name.find('\'') != std::string::npos) continue;
      SCOPED_TRACE(file.path().string());
      const auto entry = TerminfoEntry::Parse(testing::ReadText(file.path().string()));
      ASSERT_TRUE(entry.has_value());
      const auto printed = Infocmp(dir, name);
      ASSERT_TRUE(printed.has_value());
      Compare(*entry, *printed);
      CheckKeys(*entry);
    }
  }
}

// 62 tests, one for each digit and letter. An entry starting with any other character is not
// visited.
INSTANTIATE_TEST_SUITE_P(ByFirstCharacter, InstalledTerminfo,
                         ::testing::ValuesIn(std::string(
                             "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")),
                         [](const ::testing::TestParamInfo<char>& shard) {
                           // Names the test after its character; googletest wants these suffixes
                           // unique and alphanumeric.
                           return std::string(1, shard.param);
                         });

// Guards the comparison against passing on nothing: it skips missing directories silently, so on a
// machine without the database its loops would simply not run.
TEST(InstalledTerminfo, TheDatabaseIsThere) {
  // Debian's ncurses-base and ncurses-term, which the comparison above reads.
  EXPECT_TRUE(fs::is_regular_file("/lib/terminfo/x/xterm-256color"));
  EXPECT_TRUE(fs::is_regular_file("/usr/share/terminfo/x/xterm-direct"));
}

}  // namespace
}  // namespace lumeno::terminal

// The keys of any compiled terminfo entry, through the start-up's own check and the key
// decoder. The first byte names the type (bit 0: a name of the xterm family, else one of
// no family) and says how characters come (bit 1: Latin-1); the rest is the entry, read
// from a database of this process's own. Whatever the entry holds:
//  - the start-up's messages show no control character, and the mouse is asked for only
//    where the entry or the family says the terminal has one;
//  - each key string that begins with a control byte, typed alone, is one event: the key
//    of the first string of those bytes;
//  - Enter, Tab and Ctrl+C stay themselves where no key string begins with their byte;
//  - every event is a value the toolkit can take, and nothing waits once the Esc timeout
//    has passed.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "event_check.h"
#include "fuzz_dir.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_families.h"
#include "terminal/terminal_startup.h"
#include "terminal/terminfo_entry.h"
#include "terminal/terminfo_places.h"

namespace {

namespace fs = std::filesystem;
using namespace lumeno;
using fuzz::Finding;
using Events = std::vector<InputEvent>;

// The database's one directory, written afresh for each input.
const fs::path& TerminfoDir() {
  static const fs::path dir = [] {
    const fs::path terminfo = fuzz::PrivateDir() / "terminfo-keys";
    fs::create_directories(terminfo / "x");
    fs::create_directories(terminfo / "z");
    return terminfo;
  }();
  return dir;
}

void WriteEntry(const std::string& term, std::string_view bytes) {
  std::ofstream out(TerminfoDir() / term.substr(0, 1) / term, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Finding("cannot write the terminfo entry");
}

void RequirePrintable(const std::string& message) {
  for (const char c : message) {
    if (c < 0x20 || c >= 0x7F) Finding("a start-up message with a control character", c);
  }
}

Events Typed(const terminal::TerminalProfile& profile, const terminal::InputCharset& charset,
             std::string_view bytes) {
  terminal::KeyDecoder decoder(profile.keys, charset);
  const terminal::KeyDecoder::Clock::time_point now{};
  Events events = decoder.Feed(bytes, now);
  for (const auto& event : decoder.Expire(now + terminal::KeyDecoder::kEscTimeout)) {
    events.push_back(event);
  }
  if (decoder.Deadline()) Finding("bytes still waiting after the Esc timeout");
  for (const auto& event : events) fuzz::RequireValid(event);
  return events;
}

bool ControlByte(char c) {
  return static_cast<std::uint8_t>(c) < 0x20 || c == 0x7F;
}

bool AnyStringStartsWith(const terminal::TerminalProfile& profile, char c) {
  for (const terminal::KeyString& key : profile.keys) {
    if (!key.bytes.empty() && key.bytes[0] == c) return true;
  }
  return false;
}

void CheckKeys(const terminal::TerminalProfile& profile, const terminal::InputCharset& charset) {
  for (const terminal::KeyString& key : profile.keys) {
    if (key.bytes.empty() || !ControlByte(key.bytes[0]) || key.bytes == "\033") continue;
    const Events events = Typed(profile, charset, key.bytes);
    const terminal::KeyString* first = nullptr;
    for (const terminal::KeyString& other : profile.keys) {
      if (other.bytes == key.bytes) {
        first = &other;
        break;
      }
    }
    const InputEvent expected = KeyInput{first->key, 0, {}};
    if (events.size() != 1 || !(events[0] == expected)) {
      Finding("a key string typed alone is not its key", static_cast<long long>(events.size()));
    }
  }
  const struct {
    char byte;
    KeyInput key;
  } unclaimed[] = {
      {'\r', {Key::Enter, 0, {}}},
      {'\t', {Key::Tab, 0, {}}},
      {'\003', {Key::Char, 'c', {.ctrl = true}}},
  };
  for (const auto& u : unclaimed) {
    if (AnyStringStartsWith(profile, u.byte)) continue;
    const Events events = Typed(profile, charset, std::string_view(&u.byte, 1));
    if (events.size() != 1 || !(events[0] == InputEvent{u.key})) {
      Finding("a key no string claims is not itself", u.byte);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string term = (data[0] & 1) != 0 ? "xterm-keys" : "zterm-keys";
  const std::string_view entry(reinterpret_cast<const char*>(data + 1), size - 1);
  WriteEntry(term, entry);

  platform::TerminalEnvironment environment;
  environment.term = term;
  environment.lang = (data[0] & 2) != 0 ? "C" : "C.UTF-8";
  environment.terminfo = TerminfoDir().string();
  std::string error;
  std::string warning;
  const std::optional<terminal::TerminalProfile> profile =
      terminal::CheckTerminal(environment, error, warning);
  RequirePrintable(error);
  RequirePrintable(warning);
  if (!profile) return 0;

  // The mouse: the entry's word, or the family's.
  const std::optional<terminal::TerminfoEntry> parsed =
      terminal::TerminfoEntry::Parse(std::string(entry));
  const bool entryMouse =
      parsed &&
      (parsed->String(terminal::terminfo::PlaceOf(terminal::terminfo::kStrings, "kmous")) ||
       parsed->ExtendedString(terminal::terminfo::kMouseFormat));
  if (profile->mouseReports && !entryMouse && !terminal::FamilyOf(term).mouse) {
    Finding("the mouse asked for where neither the entry nor the family has one");
  }

  const terminal::InputCharset charset{.utf8 = (data[0] & 2) == 0,
                                       .metaSetsEighthBit = profile->metaSetsEighthBit};
  CheckKeys(*profile, charset);
  // Every key string typed one after another: valid events, and no more than the bytes.
  std::string all;
  for (const terminal::KeyString& key : profile->keys) all += key.bytes;
  if (Typed(*profile, charset, all).size() > all.size()) Finding("more events than bytes");
  return 0;
}

// The terminal's pure parts on any bytes. The first byte picks what the rest is (its low
// two bits) and how it is drawn (the others):
//  - a compiled terminfo entry, read through the database as TERM=xfuzz (see
//    WellFormedEntry);
//  - a TERM name for the built-in profiles;
//  - a terminal's answers to the UTF-8 probe;
//  - a line-drawing table (acsc) and CP437 text.
// Each profile is then drawn: its codes, two frames, a notice and the hand-over, and its
// keys decoded. Nothing may crash or leak; a frame with nothing changed is empty; what a
// non-UTF-8 terminal gets is one byte a glyph; text is never sent raw.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "event_check.h"
#include "fuzz_dir.h"
#include "terminal/key_decoder.h"
#include "terminal/screen_writer.h"
#include "terminal/terminal_charset.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminal_startup.h"
#include "terminal/utf8_probe.h"

namespace {

namespace fs = std::filesystem;
using namespace lumeno;
using fuzz::Finding;

enum Kind { kTerminfo, kTermName, kAnswers, kLineDrawing };

constexpr tk::Charset kCharsets[] = {tk::Charset::Utf8, tk::Charset::Latin1, tk::Charset::Ascii};
constexpr std::pair<int, int> kSizes[] = {{25, 80}, {26, 81}, {50, 132}, {25, 200}};

struct Drawing {
  tk::Charset charset = tk::Charset::Utf8;
  int rows = 25;
  int cols = 80;
};

Drawing DrawingOf(unsigned flags) {
  const auto [rows, cols] = kSizes[(flags >> 2) & 3];
  return {kCharsets[(flags & 3) % 3], rows, cols};
}

// The database's directory of this process, the only one it reads: TERMINFO first, and
// neither a home directory's entries nor TERMINFO_DIRS.
const fs::path& TerminfoDir() {
  static const fs::path dir = [] {
    const fs::path terminfo = fuzz::PrivateDir() / "terminfo";
    fs::create_directories(terminfo / "x");
    fs::create_directories(terminfo / "78");
    ::setenv("TERMINFO", terminfo.c_str(), 1);
    ::setenv("HOME", fuzz::PrivateDir().c_str(), 1);
    ::unsetenv("TERMINFO_DIRS");
    return terminfo;
  }();
  return dir;
}

void WriteEntry(std::string_view bytes) {
  // Both forms of the tree: by first letter, and by its code in hex.
  for (const char* sub : {"x", "78"}) {
    std::ofstream out(TerminfoDir() / sub / "xfuzz", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Finding("cannot write the terminfo entry");
  }
}

std::optional<int> ShortAt(std::string_view bytes, std::size_t at) {
  if (at + 2 > bytes.size()) return std::nullopt;
  return static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                   static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

// The terminal library of this machine reads past the strings and names of a malformed
// entry (offsets outside its tables, strings without their end), a fault of its own that is
// not the code under test's. So the entry given to it is the legacy part of the input, and
// only when that part is well formed: the extended capabilities are left out.
std::optional<std::string> WellFormedEntry(std::string_view bytes) {
  constexpr int kLegacyMagic = 0432;
  constexpr int kWideMagic = 01036;  // numbers of 32 bits
  const auto magic = ShortAt(bytes, 0);
  if (!magic || (*magic != kLegacyMagic && *magic != kWideMagic)) return std::nullopt;
  int counts[5];
  for (std::size_t i = 0; i < 5; ++i) {
    const auto count = ShortAt(bytes, 2 + 2 * i);
    if (!count || *count < 0) return std::nullopt;
    counts[i] = *count;
  }
  const auto [namesSize, booleans, numbers, strings, tableSize] = counts;
  std::size_t at = 12;
  if (namesSize == 0 || at + static_cast<std::size_t>(namesSize) > bytes.size() ||
      bytes[at + static_cast<std::size_t>(namesSize) - 1] != '\0') {
    return std::nullopt;
  }
  at += static_cast<std::size_t>(namesSize);
  at += static_cast<std::size_t>(booleans);
  at += at % 2;
  at += static_cast<std::size_t>(numbers) * (*magic == kWideMagic ? 4 : 2);
  const std::size_t offsets = at;
  const std::size_t table = offsets + 2 * static_cast<std::size_t>(strings);
  const std::size_t end = table + static_cast<std::size_t>(tableSize);
  if (end > bytes.size()) return std::nullopt;
  const std::string_view stored = bytes.substr(table, static_cast<std::size_t>(tableSize));
  for (std::size_t i = 0; i < static_cast<std::size_t>(strings); ++i) {
    const int offset = *ShortAt(bytes, offsets + 2 * i);
    if (offset == -1 || offset == -2) continue;  // absent, cancelled
    if (offset < 0 || stored.find('\0', static_cast<std::size_t>(offset)) == std::string::npos) {
      return std::nullopt;
    }
  }
  return std::string(bytes.substr(0, end));
}

// Cells from the bytes, in every colour; the second screen changes some of them.
tk::CellScreen CellsOf(std::string_view bytes, int shift) {
  tk::CellScreen cells;
  if (bytes.empty()) return cells;
  for (int i = 0; i < tk::kScreenRows * tk::kScreenCols; ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i) % bytes.size()]);
    const auto colours = static_cast<std::uint8_t>(i / 7 + shift);
    if (shift != 0 && (i + b) % 5 != 0) continue;
    cells.Put(
        i / tk::kScreenCols, i % tk::kScreenCols,
        tk::Cell{static_cast<std::uint8_t>(b + shift), static_cast<std::uint8_t>(colours & 15),
                 static_cast<std::uint8_t>((colours >> 4) & 15)});
  }
  if (shift != 0) cells.cursor = std::pair{bytes[0] % tk::kScreenRows, 3};
  return cells;
}

void Draw(const tk::TerminalProfile& profile, const Drawing& drawing, std::string_view text) {
  const tk::ColorDepth depth = tk::DepthOf(profile);
  tk::ScreenWriter writer(tk::CodesFor(profile, depth, drawing.charset), depth);
  writer.Forget(drawing.rows, drawing.cols);
  const tk::CellScreen first = CellsOf(text, 0);
  if (writer.Frame(first).empty()) Finding("a first frame that draws nothing");
  if (!writer.Frame(first).empty()) Finding("a frame with nothing changed is not empty");
  const tk::CellScreen second = CellsOf(text, 1);
  writer.Frame(second);
  if (!writer.Frame(second).empty()) Finding("a second frame does not stay drawn");
  writer.Notice(drawing.rows, drawing.cols, text.substr(0, 200));
  writer.HandOver();
  writer.Frame(first);
  tk::RestoreSequence(profile);
}

void DecodeKeys(const tk::TerminalProfile& profile, const Drawing& drawing) {
  tk::KeyDecoder decoder(profile.keys, {.utf8 = drawing.charset == tk::Charset::Utf8,
                                        .metaSetsEighthBit = profile.metaSetsEighthBit});
  std::string all;
  for (const tk::KeyString& key : profile.keys) all += key.bytes;
  const tk::KeyDecoder::Clock::time_point now{};
  for (const auto& event : decoder.Feed(all, now)) fuzz::RequireValid(event);
  for (const auto& event : decoder.Expire(now + tk::KeyDecoder::kEscTimeout)) {
    fuzz::RequireValid(event);
  }
}

void UseProfile(const tk::TerminalProfile& profile, const Drawing& drawing, std::string_view text) {
  DecodeKeys(profile, drawing);
  Draw(profile, drawing, text);
}

// Once both reports are in, later bytes cannot change the answer: the probe stops there.
void CheckAnswers(std::string_view answers) {
  const std::optional<bool> whole = tk::Utf8FromAnswers(answers);
  const std::size_t step = answers.size() <= 256 ? 1 : answers.size() / 64;
  for (std::size_t cut = 0; cut <= answers.size(); cut += step) {
    const std::optional<bool> early = tk::Utf8FromAnswers(answers.substr(0, cut));
    if (early && early != whole) Finding("more answers change the probe's verdict");
  }
}

bool Printable(char c, tk::Charset charset) {
  const auto byte = static_cast<std::uint8_t>(c);
  if (byte >= 0x20 && byte < 0x7F) return true;
  return charset == tk::Charset::Latin1 && byte >= 0xA0;
}

void CheckGlyphs(std::string_view acsc, std::string_view text) {
  for (const tk::Charset charset : kCharsets) {
    const tk::GlyphTable glyphs = tk::GlyphsFor(charset, acsc);
    for (const tk::Glyph& glyph : glyphs) {
      if (glyph.bytes.empty()) Finding("a glyph of no bytes");
      if (charset == tk::Charset::Utf8) {
        if (glyph.lineDrawing) Finding("line drawing on a UTF-8 terminal");
        continue;
      }
      if (glyph.bytes.size() != 1) Finding("a glyph of more than one byte on a byte terminal");
      if (!glyph.lineDrawing && !Printable(glyph.bytes[0], charset)) {
        Finding("a glyph sent as a control character", static_cast<std::uint8_t>(glyph.bytes[0]));
      }
    }
    const std::string plain = tk::PlainText(text, charset);
    if (charset != tk::Charset::Utf8 && plain.size() != text.size()) {
      Finding("plain text of another length", static_cast<long long>(plain.size()));
    }
    for (const char c : plain) {
      const auto byte = static_cast<std::uint8_t>(c);
      if (byte < 0x20 || byte == 0x7F) Finding("plain text with a control character", byte);
      if (charset != tk::Charset::Utf8 && !Printable(c, charset)) {
        Finding("plain text outside the terminal's characters", byte);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto kind = static_cast<Kind>(data[0] & 3);
  const Drawing drawing = DrawingOf(data[0] >> 2u);
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  switch (kind) {
    case kTerminfo: {
      const std::optional<std::string> entry = WellFormedEntry(rest);
      if (!entry) break;
      WriteEntry(*entry);
      if (const auto profile = tk::ReadTerminfo("xfuzz")) UseProfile(*profile, drawing, rest);
      break;
    }
    case kTermName: {
      const std::string name(rest.substr(0, 64));
      for (const char c : tk::PrintableTermName(name)) {
        if (c < 0x20 || c >= 0x7F) Finding("a TERM name shown with a control character", c);
      }
      if (const auto profile = tk::BuiltinProfile(name)) UseProfile(*profile, drawing, rest);
      break;
    }
    case kAnswers:
      CheckAnswers(rest);
      break;
    case kLineDrawing: {
      // The table, then the text.
      const std::size_t split = rest.empty() ? 0 : static_cast<std::uint8_t>(rest[0]) % 64;
      const std::string_view body = rest.substr(std::min<std::size_t>(1, rest.size()));
      const std::string_view acsc = body.substr(0, std::min(split, body.size()));
      CheckGlyphs(acsc, body.substr(acsc.size()));
      if (auto profile = tk::BuiltinProfile("vt100")) {
        profile->acsc = std::string(acsc);
        UseProfile(*profile, drawing, body.substr(acsc.size()));
      }
      break;
    }
  }
  return 0;
}

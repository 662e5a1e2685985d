// The terminal's pure parts on any bytes. The first byte picks what the rest is (its low
// two bits) and how it is drawn (the others):
//  - a compiled terminfo entry, parsed from the bytes and read through the database as
//    TERM=xterm-fuzz, which must agree; every string of it expanded with parameters from the
//    bytes; where the entry is refused, the start-up's fallback, the xterm profile;
//  - a TERM name for the built-in profiles;
//  - a terminal's answers to the UTF-8 probe;
//  - a line-drawing table (acsc) and CP437 text.
// Each profile is then drawn: its codes, two frames, a notice and the hand-over, and its
// keys decoded. Nothing may crash or leak; a frame with nothing changed is empty; what a
// non-UTF-8 terminal gets is one byte a glyph; text is never sent raw.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "event_check.h"
#include "fuzz_dir.h"
#include "terminal/capability_parameters.h"
#include "terminal/key_decoder.h"
#include "terminal/screen_writer.h"
#include "terminal/terminal_charset.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminal_startup.h"
#include "terminal/terminfo_database.h"
#include "terminal/terminfo_entry.h"
#include "terminal/utf8_probe.h"

namespace {

namespace fs = std::filesystem;
using namespace lumeno;
using fuzz::Finding;

enum Kind { kTerminfo, kTermName, kAnswers, kLineDrawing };

constexpr terminal::Charset kCharsets[] = {terminal::Charset::Utf8, terminal::Charset::Latin1,
                                           terminal::Charset::Ascii};
constexpr std::pair<int, int> kSizes[] = {{25, 80}, {26, 81}, {50, 132}, {25, 200}};

struct Drawing {
  terminal::Charset charset = terminal::Charset::Utf8;
  int rows = 25;
  int cols = 80;
};

Drawing DrawingOf(unsigned flags) {
  const auto [rows, cols] = kSizes[(flags >> 2) & 3];
  return {kCharsets[(flags & 3) % 3], rows, cols};
}

// The database's directory of this process, the first it reads: as TERMINFO would name
// it, and neither a home directory's entries nor TERMINFO_DIRS.
const fs::path& TerminfoDir() {
  static const fs::path dir = [] {
    const fs::path terminfo = fuzz::PrivateDir() / "terminfo";
    fs::create_directories(terminfo / "x");
    fs::create_directories(terminfo / "78");
    return terminfo;
  }();
  return dir;
}

constexpr const char* kFuzzTerm = "xterm-fuzz";

// In one form of the tree or the other: by first letter, and by its code in hex.
void WriteEntry(std::string_view bytes, bool hex) {
  std::error_code ignored;
  for (const char* sub : {"x", "78"}) fs::remove(TerminfoDir() / sub / kFuzzTerm, ignored);
  std::ofstream out(TerminfoDir() / (hex ? "78" : "x") / kFuzzTerm,
                    std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) Finding("cannot write the terminfo entry");
}

// Every string of the entry, with parameters from the bytes.
void ExpandAll(const terminal::TerminfoEntry& entry, std::string_view bytes) {
  const int first = bytes.size() > 1 ? static_cast<std::int8_t>(bytes[1]) * 37 : 0;
  const int second = bytes.size() > 2 ? static_cast<std::uint8_t>(bytes[2]) : 0;
  for (std::size_t place = 0; place < entry.StringCount(); ++place) {
    if (const auto capability = entry.String(place)) {
      if (terminal::ExpandCapability(*capability, first, second).size() > 4096) {
        Finding("an expansion beyond any control string");
      }
    }
  }
}

// Cells from the bytes, in every colour; the second screen changes some of them.
CellScreen CellsOf(std::string_view bytes, int shift) {
  CellScreen cells;
  if (bytes.empty()) return cells;
  for (int i = 0; i < kScreenRows * kScreenCols; ++i) {
    const auto b = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i) % bytes.size()]);
    const auto colours = static_cast<std::uint8_t>(i / 7 + shift);
    if (shift != 0 && (i + b) % 5 != 0) continue;
    cells.Put(i / kScreenCols, i % kScreenCols,
              Cell{static_cast<std::uint8_t>(b + shift), static_cast<std::uint8_t>(colours & 15),
                   static_cast<std::uint8_t>((colours >> 4) & 15)});
  }
  if (shift != 0) cells.cursor = std::pair{bytes[0] % kScreenRows, 3};
  return cells;
}

void Draw(const terminal::TerminalProfile& profile, const Drawing& drawing, std::string_view text) {
  const terminal::ColorDepth depth = terminal::DepthOf(profile);
  terminal::ScreenWriter writer(terminal::CodesFor(profile, depth, drawing.charset), depth);
  writer.Forget(drawing.rows, drawing.cols);
  const CellScreen first = CellsOf(text, 0);
  if (writer.Frame(first).empty()) Finding("a first frame that draws nothing");
  if (!writer.Frame(first).empty()) Finding("a frame with nothing changed is not empty");
  const CellScreen second = CellsOf(text, 1);
  writer.Frame(second);
  if (!writer.Frame(second).empty()) Finding("a second frame does not stay drawn");
  writer.Notice(drawing.rows, drawing.cols, text.substr(0, 200));
  writer.HandOver();
  writer.Frame(first);
  terminal::RestoreSequence(profile);
}

void DecodeKeys(const terminal::TerminalProfile& profile, const Drawing& drawing) {
  terminal::KeyDecoder decoder(profile.keys, {.utf8 = drawing.charset == terminal::Charset::Utf8,
                                              .metaSetsEighthBit = profile.metaSetsEighthBit});
  std::string all;
  for (const terminal::KeyString& key : profile.keys) all += key.bytes;
  const terminal::KeyDecoder::Clock::time_point now{};
  for (const auto& event : decoder.Feed(all, now)) fuzz::RequireValid(event);
  for (const auto& event : decoder.Expire(now + terminal::KeyDecoder::kEscTimeout)) {
    fuzz::RequireValid(event);
  }
}

void UseProfile(const terminal::TerminalProfile& profile, const Drawing& drawing,
                std::string_view text) {
  DecodeKeys(profile, drawing);
  Draw(profile, drawing, text);
}

// Once both reports are in, later bytes cannot change the answer: the probe stops there.
// So it is with the device attributes that close the terminal's other answers, which are
// kept to printable text and a sane colour count.
void CheckAnswers(std::string_view answers) {
  const std::optional<bool> whole = terminal::Utf8FromAnswers(answers);
  const terminal::TerminalAnswers told = terminal::AnswersFrom(answers);
  const std::size_t step = answers.size() <= 256 ? 1 : answers.size() / 64;
  for (std::size_t cut = 0; cut <= answers.size(); cut += step) {
    const std::optional<bool> early = terminal::Utf8FromAnswers(answers.substr(0, cut));
    if (early && early != whole) Finding("more answers change the probe's verdict");
    const terminal::TerminalAnswers earlyTold = terminal::AnswersFrom(answers.substr(0, cut));
    if (earlyTold.complete && !(earlyTold == told)) Finding("answers read after the last one");
  }
  if (told.version.size() > 64) Finding("an over-long version kept");
  for (const char c : told.version) {
    if (c < 0x20 || c >= 0x7F) Finding("a version kept with a control character", c);
  }
  if (told.colors && *told.colors < 0) Finding("a negative colour count");
  terminal::TerminalProfile profile = *terminal::BuiltinProfile("xterm");
  terminal::TakeAnswers(profile, told);
  if (profile.colors < 8 || profile.pairs < 64) Finding("answers took colours away");
}

bool Printable(char c, terminal::Charset charset) {
  const auto byte = static_cast<std::uint8_t>(c);
  if (byte >= 0x20 && byte < 0x7F) return true;
  return charset == terminal::Charset::Latin1 && byte >= 0xA0;
}

void CheckGlyphs(std::string_view acsc, std::string_view text) {
  for (const terminal::Charset charset : kCharsets) {
    const terminal::GlyphTable glyphs = terminal::GlyphsFor(charset, acsc);
    for (const terminal::Glyph& glyph : glyphs) {
      if (glyph.bytes.empty()) Finding("a glyph of no bytes");
      if (charset == terminal::Charset::Utf8) {
        if (glyph.lineDrawing) Finding("line drawing on a UTF-8 terminal");
        continue;
      }
      if (glyph.bytes.size() != 1) Finding("a glyph of more than one byte on a byte terminal");
      if (!glyph.lineDrawing && !Printable(glyph.bytes[0], charset)) {
        Finding("a glyph sent as a control character", static_cast<std::uint8_t>(glyph.bytes[0]));
      }
    }
    const std::string plain = terminal::PlainText(text, charset);
    if (charset != terminal::Charset::Utf8 && plain.size() != text.size()) {
      Finding("plain text of another length", static_cast<long long>(plain.size()));
    }
    for (const char c : plain) {
      const auto byte = static_cast<std::uint8_t>(c);
      if (byte < 0x20 || byte == 0x7F) Finding("plain text with a control character", byte);
      if (charset != terminal::Charset::Utf8 && !Printable(c, charset)) {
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
      const std::optional<terminal::TerminfoEntry> entry =
          terminal::TerminfoEntry::Parse(std::string(rest));
      std::optional<terminal::TerminalProfile> parsed;
      if (entry) {
        ExpandAll(*entry, rest);
        parsed = terminal::TerminfoProfile(*entry);
      }
      WriteEntry(rest, (data[0] & 4) != 0);
      std::optional<terminal::TerminalProfile> profile =
          terminal::ReadTerminfo(
              kFuzzTerm, {.terminfo = TerminfoDir().string(), .home = {}, .terminfoDirs = {}})
              .profile;
      if (profile != parsed) Finding("the database reads the entry otherwise than its bytes");
      // As the start-up does: a refused entry falls back to the family's profile.
      if (!profile) profile = terminal::BuiltinProfile(kFuzzTerm);
      if (!profile) Finding("no profile for an xterm");
      UseProfile(*profile, drawing, rest);
      break;
    }
    case kTermName: {
      const std::string name(rest.substr(0, 64));
      for (const char c : terminal::PrintableTermName(name)) {
        if (c < 0x20 || c >= 0x7F) Finding("a TERM name shown with a control character", c);
      }
      if (const auto profile = terminal::BuiltinProfile(name)) UseProfile(*profile, drawing, rest);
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
      if (auto profile = terminal::BuiltinProfile("vt100")) {
        profile->acsc = std::string(acsc);
        UseProfile(*profile, drawing, body.substr(acsc.size()));
      }
      break;
    }
  }
  return 0;
}

// The whole viewer, headless, on a small book and a script of events, both from the input:
// two bytes of book length (little-endian), the book, then three bytes per event. The form
// is checked after every event as in the random-input test, and the end against the log.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <variant>

#include "common/book_model.h"
#include "common/program_end_check.h"
#include "common/viewer_run.h"
#include "fuzz_dir.h"

namespace {

using namespace lumeno;

constexpr std::size_t kMaxEvents = 200;
constexpr int kKeyKinds = static_cast<int>(Key::F12) + 1;

Modifiers ModifiersOf(unsigned bits) {
  return Modifiers{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

// A key for a first byte below 0x80, a mouse press or release otherwise.
InputEvent EventOf(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  if (a < 0x80) {
    KeyInput key{static_cast<Key>(a % kKeyKinds), 0, ModifiersOf(b >> 5)};
    if (key.key == Key::Char) key.ch = c;
    if (key.key == Key::BackTab) key.mods.shift = true;
    return key;
  }
  return MouseInput{(a & 1) ? MouseAction::Release : MouseAction::Press,
                    (a & 2) ? MouseButton::Right : MouseButton::Left, b % 25, c % 80,
                    ModifiersOf(a >> 2)};
}

std::string LogText() {
  const std::vector<std::uint8_t> bytes = stress::ReadFileBytes(fuzz::PrivateDir() / "LUMENO.ERR");
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t bookLength =
      std::min(std::size_t{data[0]} | std::size_t{data[1]} << 8, size - 2);
  const std::uint8_t* book = data + 2;
  const std::uint8_t* script = book + bookLength;
  const std::size_t events = std::min((size - 2 - bookLength) / 3, kMaxEvents);

  fuzz::WriteBookFile(book, bookLength);
  std::filesystem::remove(fuzz::PrivateDir() / "LUMENO.ERR");
  const stress::BookModel model(std::vector<std::uint8_t>(book, book + bookLength));
  std::size_t next = 0;
  const stress::RunEnd end = stress::RunViewer(
      fuzz::PrivateDir(),
      [&]() -> std::optional<InputEvent> {
        if (next >= events) return std::nullopt;
        const std::uint8_t* e = script + 3 * next++;
        return EventOf(e[0], e[1], e[2]);
      },
      &model);

  if (!end.broken.empty()) {
    std::fprintf(stderr, "%s\n", end.broken.c_str());
    fuzz::Finding("a broken form invariant");
  }
  if (!end.exitCode) return 0;
  auto read = stress::ReadEnding(end.lines, *end.exitCode);
  if (const auto* broken = std::get_if<std::string>(&read)) {
    std::fprintf(stderr, "%s\n", broken->c_str());
    fuzz::Finding("an end that is neither the report nor the fatal-fault handling");
  }
  if (const auto broken = stress::CheckLog(std::get<stress::Ending>(read), "", LogText())) {
    std::fprintf(stderr, "%s\n", broken->c_str());
    fuzz::Finding("the error log does not match the end");
  }
  return 0;
}

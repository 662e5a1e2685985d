// The terminal key and mouse decoder on any bytes. Every event must be a value the toolkit
// can take; the same bytes cut into other reads, with no time passing, must decode to the
// same events; nothing may stay waiting once the Esc timeout has passed; and no event may
// come from nowhere (at most one per byte).
#include <chrono>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz_dir.h"
#include "toolkit/terminal/key_decoder.h"

namespace {

using lumeno::fuzz::Finding;
using lumeno::tk::InputEvent;
using lumeno::tk::KeyDecoder;
using Clock = KeyDecoder::Clock;

void RequireValid(const InputEvent& event) {
  if (const auto* key = std::get_if<lumeno::tk::KeyInput>(&event)) {
    const int kind = static_cast<int>(key->key);
    if (kind < static_cast<int>(lumeno::tk::Key::Char) ||
        kind > static_cast<int>(lumeno::tk::Key::F12)) {
      Finding("a key outside the key set", kind);
    }
    if (key->key != lumeno::tk::Key::Char && key->ch != 0) Finding("a stray character", key->ch);
    return;
  }
  const auto& mouse = std::get<lumeno::tk::MouseInput>(event);
  if (mouse.action != lumeno::tk::MouseAction::Press &&
      mouse.action != lumeno::tk::MouseAction::Release) {
    Finding("a mouse action outside press and release", static_cast<int>(mouse.action));
  }
  if (mouse.button != lumeno::tk::MouseButton::Left &&
      mouse.button != lumeno::tk::MouseButton::Right) {
    Finding("a mouse button other than left and right", static_cast<int>(mouse.button));
  }
  // Cells are not clamped here, but a number that wrapped around is a fault.
  constexpr int kLimit = 1 << 24;
  if (mouse.row < 0 || mouse.row >= kLimit) Finding("a mouse row no terminal has", mouse.row);
  if (mouse.col < 0 || mouse.col >= kLimit) Finding("a mouse column no terminal has", mouse.col);
}

void Append(std::vector<InputEvent>& all, const std::vector<InputEvent>& more) {
  all.insert(all.end(), more.begin(), more.end());
}

// Feeds `bytes` in reads whose lengths come from `cuts`, each read `step` after the last.
std::vector<InputEvent> Decode(std::string_view bytes, std::string_view cuts,
                               std::chrono::milliseconds step) {
  KeyDecoder decoder;
  std::vector<InputEvent> events;
  Clock::time_point now{};
  std::size_t cut = 0;
  while (!bytes.empty()) {
    const std::size_t length =
        cuts.empty() ? bytes.size() : 1 + static_cast<std::uint8_t>(cuts[cut++ % cuts.size()]) % 16;
    const std::string_view read = bytes.substr(0, std::min(length, bytes.size()));
    bytes.remove_prefix(read.size());
    Append(events, decoder.Feed(read, now));
    now += step;
  }
  Append(events, decoder.Expire(now + KeyDecoder::kEscTimeout));
  if (decoder.Deadline()) Finding("bytes still waiting after the Esc timeout");
  return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte says how long the reads are and how far apart; the rest is the input.
  const std::size_t cutBytes = 1 + data[0] % 8;
  if (size <= cutBytes) return 0;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::string_view cuts = all.substr(1, cutBytes - 1);
  const std::string_view bytes = all.substr(cutBytes);

  const std::vector<InputEvent> whole = Decode(bytes, {}, std::chrono::milliseconds(0));
  for (const InputEvent& event : whole) RequireValid(event);
  if (whole.size() > bytes.size())
    Finding("more events than bytes", static_cast<long long>(whole.size()));
  if (Decode(bytes, cuts.empty() ? std::string_view("\x03") : cuts, std::chrono::milliseconds(0)) !=
      whole) {
    Finding("the same bytes in other reads decode differently");
  }
  // With the Esc timeout passing between reads, waiting bytes are settled early: other
  // events, but still valid ones, and no more of them than bytes.
  const auto step = std::chrono::milliseconds(data[0] & 0x80 ? 30 : 10);
  const std::vector<InputEvent> timed =
      Decode(bytes, cuts.empty() ? std::string_view("\x01") : cuts, step);
  for (const InputEvent& event : timed) RequireValid(event);
  if (timed.size() > bytes.size())
    Finding("more events than bytes", static_cast<long long>(timed.size()));
  return 0;
}

// The terminal key and mouse decoder on any bytes, with any table of the terminal's own key
// strings and either way of sending characters. Every event must be a value the toolkit
// can take; the same bytes cut into other reads, with no time passing, must decode to the
// same events; nothing may stay waiting once the Esc timeout has passed; and no event may
// come from nowhere (at most one per byte).
#include <chrono>
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "event_check.h"
#include "fuzz_dir.h"
#include "terminal/key_decoder.h"

namespace {

using lumeno::InputEvent;
using lumeno::fuzz::Finding;
using lumeno::fuzz::RequireValid;
using lumeno::terminal::KeyDecoder;
using Clock = KeyDecoder::Clock;

void Append(std::vector<InputEvent>& all, const std::vector<InputEvent>& more) {
  all.insert(all.end(), more.begin(), more.end());
}

// Feeds `bytes` in reads whose lengths come from `cuts`, each read `step` after the last.
struct Setup {
  std::vector<lumeno::terminal::KeyString> keys;
  lumeno::terminal::InputCharset charset;
};

// A count, then for each key string its length, its key and its bytes.
std::vector<lumeno::terminal::KeyString> KeyTable(std::string_view& bytes) {
  std::vector<lumeno::terminal::KeyString> keys;
  if (bytes.empty()) return keys;
  const std::size_t count = static_cast<std::uint8_t>(bytes[0]) % 9;
  bytes.remove_prefix(1);
  constexpr int kKinds = static_cast<int>(lumeno::Key::F12);
  for (std::size_t i = 0; i < count && bytes.size() >= 2; ++i) {
    const std::size_t length = 1 + static_cast<std::uint8_t>(bytes[0]) % 8;
    const auto key = static_cast<lumeno::Key>(1 + static_cast<std::uint8_t>(bytes[1]) % kKinds);
    bytes.remove_prefix(2);
    keys.push_back({std::string(bytes.substr(0, length)), key});
    bytes.remove_prefix(std::min(length, bytes.size()));
  }
  return keys;
}

std::vector<InputEvent> Decode(const Setup& setup, std::string_view bytes, std::string_view cuts,
                               std::chrono::milliseconds step) {
  KeyDecoder decoder(setup.keys, setup.charset);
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
  // The first byte says how long the reads are and how far apart (bits 0-2 and 7), how
  // characters come (3: Latin-1, 4: Meta sets the eighth bit) and whether a key table
  // follows the cuts (5); the rest is the input.
  const std::size_t cutBytes = 1 + data[0] % 8;
  if (size <= cutBytes) return 0;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::string_view cuts = all.substr(1, cutBytes - 1);
  std::string_view bytes = all.substr(cutBytes);
  Setup setup;
  setup.charset = {.utf8 = (data[0] & 8) == 0, .metaSetsEighthBit = (data[0] & 16) != 0};
  if (data[0] & 32) setup.keys = KeyTable(bytes);

  const std::vector<InputEvent> whole = Decode(setup, bytes, {}, std::chrono::milliseconds(0));
  for (const InputEvent& event : whole) RequireValid(event);
  if (whole.size() > bytes.size())
    Finding("more events than bytes", static_cast<long long>(whole.size()));
  if (Decode(setup, bytes, cuts.empty() ? std::string_view("\x03") : cuts,
             std::chrono::milliseconds(0)) != whole) {
    Finding("the same bytes in other reads decode differently");
  }
  // With the Esc timeout passing between reads, waiting bytes are settled early: other
  // events, but still valid ones, and no more of them than bytes.
  const auto step = std::chrono::milliseconds(data[0] & 0x80 ? 30 : 10);
  const std::vector<InputEvent> timed =
      Decode(setup, bytes, cuts.empty() ? std::string_view("\x01") : cuts, step);
  for (const InputEvent& event : timed) RequireValid(event);
  if (timed.size() > bytes.size())
    Finding("more events than bytes", static_cast<long long>(timed.size()));
  return 0;
}

/*
 * Queues scripted input at the back of one deque and hands it out from the front, so a program
 * under test gets events in the order they were pushed. Present keeps a copy of the screen, and
 * the text and colour readers work from that latest copy alone. Plain lines collect separately
 * until ClearScreen empties them.
 */
#include "headless/headless_backend.h"

#include <stdexcept>
#include <utility>

#include "core/cp437.h"

namespace lumeno::headless {
namespace {

// Takes off one modifier prefix per call and recurses with the rest, so "C-M-x" gives 'x' with
// ctrl and alt. The size test leaves at least one character behind the prefix: "C--" is Ctrl with
// '-', while "C-" matches nothing and throws.
KeyInput ParseWord(std::string_view word, Modifiers mods) {
  if (word.size() > 2 && word[1] == '-' && (word[0] == 'M' || word[0] == 'C')) {
    (word[0] == 'M' ? mods.alt : mods.ctrl) = true;
    return ParseWord(word.substr(2), mods);
  }
  if (word == "Space") return KeyInput{Key::Char, ' ', mods};
  if (const std::optional<Key> key = KeyNamed(word)) {
    KeyInput input{*key, 0, mods};
    // PushKey sets shift for BackTab too, so both ways of scripting it queue equal events.
    if (*key == Key::BackTab) input.mods.shift = true;
    return input;
  }
  if (word.size() == 1) return KeyInput{Key::Char, static_cast<std::uint8_t>(word[0]), mods};
  throw std::invalid_argument("unknown key word: " + std::string(word));
}

std::string HexDigits(const CellScreen& screen, int row, bool fore) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int col = 0; col < kScreenCols; ++col) {
    const Cell& cell = screen.At(row, col);
    // The mask keeps the index within the 16 digits; colour 14 gives 'e'.
    out += kHex[(fore ? cell.fore : cell.back) & 0x0F];
  }
  return out;
}

}  // namespace

void HeadlessBackend::Present(const CellScreen& screen) {
  screen_ = screen;
  ++presents_;
  if (keepScreens_) presented_.push_back(screen);
}

std::optional<InputEvent> HeadlessBackend::NextEvent() {
  if (events_.empty()) return std::nullopt;
  InputEvent event = events_.front();
  events_.pop_front();
  return event;
}

void HeadlessBackend::ClearScreen() {
  cleared_ = true;
  // The count of line writes is not reset, so it can exceed what the remaining lines suggest.
  lines_.clear();
}

void HeadlessBackend::PushKey(Key key, Modifiers mods) {
  if (key == Key::BackTab) mods.shift = true;
  events_.push_back(KeyInput{key, 0, mods});
}

void HeadlessBackend::PushChar(char ch, Modifiers mods) {
  events_.push_back(KeyInput{Key::Char, static_cast<std::uint8_t>(ch), mods});
}

void HeadlessBackend::PushClick(int row, int col, MouseButton button) {
  PushMouse(MouseAction::Press, button, row, col);
  PushMouse(MouseAction::Release, button, row, col);
}

void HeadlessBackend::PushMouse(MouseAction action, MouseButton button, int row, int col) {
  events_.push_back(MouseInput{action, button, row, col, {}});
}

void HeadlessBackend::PushWheel(WheelTurn turn, int row, int col) {
  events_.push_back(WheelInput{turn, row, col, {}});
}

void HeadlessBackend::PushKeys(std::string_view words) {
  while (!words.empty()) {
    const auto start = words.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    words.remove_prefix(start);
    // With no blank left, end is npos: substr then takes the rest and the view is emptied. An
    // unknown word throws with the words before it already queued.
    const auto end = words.find(' ');
    events_.push_back(ParseWord(words.substr(0, end), {}));
    words.remove_prefix(end == std::string_view::npos ? words.size() : end);
  }
}

std::vector<std::string> HeadlessBackend::Rows() const {
  std::vector<std::string> rows;
  for (int row = 0; row < kScreenRows; ++row) rows.push_back(Row(row));
  return rows;
}

std::string HeadlessBackend::Row(int row) const {
  std::string bytes;
  for (int col = 0; col < kScreenCols; ++col) {
    bytes += static_cast<char>(screen_.At(row, col).ch);
  }
  // A box character takes several bytes in UTF-8, so byte offsets in the result are not columns.
  return Cp437ToUtf8(bytes);
}

std::vector<std::string> HeadlessBackend::ForeColors() const {
  std::vector<std::string> rows;
  for (int row = 0; row < kScreenRows; ++row) rows.push_back(HexDigits(screen_, row, true));
  return rows;
}

std::vector<std::string> HeadlessBackend::BackColors() const {
  std::vector<std::string> rows;
  for (int row = 0; row < kScreenRows; ++row) rows.push_back(HexDigits(screen_, row, false));
  return rows;
}

}  // namespace lumeno::headless

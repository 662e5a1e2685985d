/*
 * Keeps one line of code page 437 text, one byte per character, with a cursor index and a note
 * about the last key. Typed characters go through Insert, which holds the length limit. No scroll
 * position is stored: drawing and mouse presses both work out the first visible character from the
 * cursor, so they agree.
 */
#include "toolkit/text_field.h"

#include <algorithm>
#include <cstdint>

#include "core/plain_forms.h"

namespace lumeno::tk {
namespace {

// What typing puts in: a character with a glyph, not a control one, without Ctrl or Alt.
bool Typed(const KeyInput& key) {
  return key.key == Key::Char && !key.mods.ctrl && !key.mods.alt && key.ch >= 32 && key.ch != 127;
}

}  // namespace

// A negative limit becomes 0, so the cast to size_t in SetText cannot wrap to a huge length.
TextField::TextField(std::string name, Control* container, Rect design, int maxLength)
    : Control(std::move(name), container, design), maxLength_(std::max(0, maxLength)) {
  SetTabStop(true);
}

void TextField::SetText(std::string text) {
  note_.clear();
  if (static_cast<int>(text.size()) > maxLength_) text.resize(static_cast<std::size_t>(maxLength_));
  text_ = std::move(text);
  cursor_ = static_cast<int>(text_.size());
  Changed();
}

bool TextField::Insert(std::string_view cp437) {
  // All or nothing: with 9 of 10 characters used, a two-letter plain form would make 11 and is
  // refused, text and cursor unchanged.
  if (static_cast<int>(text_.size() + cp437.size()) > maxLength_) return false;
  text_.insert(static_cast<std::size_t>(cursor_), cp437);
  cursor_ += static_cast<int>(cp437.size());
  return true;
}

bool TextField::HandleKey(const KeyInput& key) {
  // Whatever the key does to the text or the cursor shows.
  Changed();
  note_.clear();
  const int length = static_cast<int>(text_.size());
  const auto at = static_cast<std::size_t>(cursor_);
  if (key.key == Key::Char && key.unmapped != 0) {
    if (key.mods.ctrl || key.mods.alt) return false;
    const std::string_view plain = PlainForm(key.unmapped);
    if (plain.empty()) {
      note_ = "No book can hold that character";
    } else if (Insert(plain)) {
      note_ = "The book spells that character \"" + std::string(plain) + "\"";
    }
    // Taken even when the plain form did not fit; the note then stays empty.
    return true;
  }
  if (Typed(key)) {
    Insert(std::string_view(reinterpret_cast<const char*>(&key.ch), 1));
    return true;
  }
  switch (key.key) {
    case Key::Backspace:
      if (cursor_ > 0) {
        // The index is unsigned, so the subtraction relies on the check above: at cursor 0 it
        // would wrap.
        text_.erase(at - 1, 1);
        --cursor_;
      }
      return true;
    case Key::Delete:
      if (cursor_ < length) text_.erase(at, 1);
      return true;
    case Key::Left:
      cursor_ = std::max(0, cursor_ - 1);
      return true;
    case Key::Right:
      cursor_ = std::min(length, cursor_ + 1);
      return true;
    case Key::Home:
      cursor_ = 0;
      return true;
    case Key::End:
      cursor_ = length;
      return true;
    default:
      return false;
  }
}

bool TextField::HandlePress(const MouseInput& mouse) {
  if (mouse.button != MouseButton::Left) return false;
  // FirstShown still uses the old cursor, so the column matches the picture pressed on: 10 cells
  // wide with the cursor at 12, the view starts at 3, and a press 4 cells in gives 7.
  const int column = mouse.col - ScreenRect().left + FirstShown();
  Changed(cursor_, std::clamp(column, 0, static_cast<int>(text_.size())));
  return true;
}

int TextField::FirstShown() const {
  // One cell stays for the cursor behind the last character.
  return std::max(0, cursor_ - (width() - 1));
}

void TextField::Draw(CellScreen& screen, const DrawContext& context) const {
  const Rect area = ScreenRect();
  const Rect clip = area.Intersect(ContainerClip());
  const auto fore = static_cast<std::uint8_t>(foreColor());
  const auto back = static_cast<std::uint8_t>(backColor());
  screen.Fill(clip, Cell{' ', fore, back});
  const int first = FirstShown();
  screen.Text(area.top, area.left, std::string_view(text_).substr(static_cast<std::size_t>(first)),
              fore, back, clip);
  // Without the focus, or with its cell clipped away by the container, the field leaves the
  // screen's cursor alone.
  if (context.focus == this && clip.Contains(area.top, area.left + cursor_ - first)) {
    screen.cursor = std::pair{area.top, area.left + cursor_ - first};
  }
}

}  // namespace lumeno::tk

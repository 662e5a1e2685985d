// A one-line text field: code page 437 characters that the user types and edits.
#pragma once

#include <string>
#include <string_view>

#include "toolkit/control.h"

namespace lumeno::tk {

// Typing inserts at the cursor, Backspace removes the character before it and Delete the
// one under it, Left, Right, Home and End move it. The text holds at most maxLength
// characters; one that does not fit the field shows the part around the cursor. Enter,
// Esc and Tab are left to whoever holds the field. A character without a glyph goes in as
// its plain form, the letters a book spells it with, or not at all; the note says which.
class TextField : public Control {
 public:
  TextField(std::string name, Control* container, Rect design, int maxLength);

  const std::string& text() const { return text_; }
  // Cut to maxLength; the cursor goes behind the last character.
  void SetText(std::string text);
  int cursor() const { return cursor_; }
  int maxLength() const { return maxLength_; }
  // What became of the last key, when it was a character without a glyph (CP437); empty
  // after any other key.
  const std::string& note() const { return note_; }

  bool HandleKey(const KeyInput& key) override;
  // The left button puts the cursor under it (behind the text at most) and takes the focus.
  bool HandlePress(const MouseInput& mouse) override;
  void Draw(CellScreen& screen, const DrawContext& context) const override;

 private:
  // The first character shown: the text from the start while the cursor fits.
  int FirstShown() const;

  // Puts `cp437` in at the cursor, if all of it fits.
  bool Insert(std::string_view cp437);

  std::string text_;
  std::string note_;
  int cursor_ = 0;
  int maxLength_;
};

}  // namespace lumeno::tk

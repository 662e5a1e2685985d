/*
 * Works out a message box from its text and button count, paints it, and turns keys and clicks
 * into an answer. Drawing and input both work from a MessageBoxLayout, so they need the same one
 * for clicks to match the buttons on screen. MessageBoxInput keeps a reference to it, so the
 * layout must outlive the input object.
 */
#include "toolkit/message_box.h"

#include <algorithm>

namespace lumeno::tk {
namespace {

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  // Empty text gives one empty line, and a closing '\r' adds an empty last one. Text after the
  // last permitted line is dropped.
  while (static_cast<int>(lines.size()) < kMessageBoxMaxLines) {
    const auto end = text.find('\r');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

MessageBoxLayout LayOutMessageBox(std::string_view text, int buttons, std::string_view title) {
  MessageBoxLayout layout;
  layout.title = title;
  layout.lines = SplitLines(text);
  const int count = buttons == 1 ? 2 : 1;

  int longest = 0;
  for (const std::string& line : layout.lines) {
    longest = std::max(longest, static_cast<int>(line.size()));
  }
  // The 4 columns are a border and a blank on each side: a longest line of 30 makes the box 34
  // wide, unless the buttons need more.
  const int width = std::min(kScreenCols, 4 + std::max(longest, ButtonRowWidth(count)));
  // Two lines make 9 rows: counted from 0 at the top border, the text is on rows 2 and 3 and the
  // buttons start on row 6.
  const int height = std::min(kScreenRows, static_cast<int>(layout.lines.size()) + 7);
  layout.box = CentredBox(height, width);
  // Rows from the bottom: border, blank, buttons.
  layout.buttons = LayOutButtons(count, layout.box.bottom() - 3, layout.box);
  return layout;
}

void DrawMessageBox(CellScreen& screen, const MessageBoxLayout& layout,
                    const InterfaceColors& colors) {
  const Rect& box = layout.box;
  DrawTitledBox(screen, box, layout.title, colors);
  const Rect inner = box.Inner();

  // Text starts two columns in, with one blank column before the right border.
  const Rect textArea{inner.top + 1, box.left + 2, static_cast<int>(layout.lines.size()),
                      box.width - 4};
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const int row = textArea.top + static_cast<int>(i);
    screen.Text(row, textArea.left, layout.lines[i], kBoxFore, kBoxBack, textArea);
  }
  DrawButtons(screen, layout.buttons, colors, inner);
}

std::optional<int> MessageBoxInput::Take(const InputEvent& event) {
  if (const auto* key = std::get_if<KeyInput>(&event)) {
    if (key->key == Key::Enter) return 1;
    if (key->key == Key::Esc) return layout_.buttons.count == 2 ? 2 : 1;
    return std::nullopt;
  }
  if (const auto* mouse = std::get_if<MouseInput>(&event)) return clicks_.Take(*mouse);
  return std::nullopt;  // the wheel: nothing to scroll
}

}  // namespace lumeno::tk

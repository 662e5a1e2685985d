#include "toolkit/message_box.h"

#include <algorithm>
#include <cstdint>

#include "toolkit/control.h"

namespace lumeno::tk {
namespace {

constexpr std::string_view kOk = "[   OK   ]";
constexpr std::string_view kCancel = "[ Cancel ]";
constexpr int kButtonGap = 2;
constexpr int kOneButtonRow = 10;
constexpr int kTwoButtonRow = 22;

constexpr std::uint8_t kFore = 0;
constexpr std::uint8_t kBack = 7;

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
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
  layout.buttonCount = buttons == 1 ? 2 : 1;

  int longest = 0;
  for (const std::string& line : layout.lines) {
    longest = std::max(longest, static_cast<int>(line.size()));
  }
  const int buttonRow = layout.buttonCount == 2 ? kTwoButtonRow : kOneButtonRow;
  const int width = std::min(kScreenCols, 4 + std::max(longest, buttonRow));
  const int height = std::min(kScreenRows, static_cast<int>(layout.lines.size()) + 7);
  layout.box = Rect{(kScreenRows - height) / 2, (kScreenCols - width) / 2, height, width};

  // Rows from the bottom: border, blank, buttons.
  const int row = layout.box.bottom() - 3;
  const int left = layout.box.left + (width - buttonRow) / 2;
  layout.ok = Rect{row, left, 1, static_cast<int>(kOk.size())};
  if (layout.buttonCount == 2) {
    layout.cancel = Rect{row, layout.ok.right() + kButtonGap, 1, static_cast<int>(kCancel.size())};
  }
  return layout;
}

void DrawMessageBox(CellScreen& screen, const MessageBoxLayout& layout,
                    const InterfaceColors& colors) {
  const Rect& box = layout.box;
  DrawBorderedBox(screen, box, kScreenRect, kFore, kBack, colors.threeD);
  const Rect inner = box.Inner();

  if (!layout.title.empty()) {
    const std::string shown = " " + layout.title + " ";
    const int col = box.left + std::max(1, (box.width - static_cast<int>(shown.size())) / 2);
    screen.Text(box.top, col, shown, kFore, kBack, Rect{box.top, inner.left, 1, inner.width});
  }

  // Text starts two columns in, with one blank column before the right border.
  const Rect textArea{inner.top + 1, box.left + 2, static_cast<int>(layout.lines.size()),
                      box.width - 4};
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const int row = textArea.top + static_cast<int>(i);
    screen.Text(row, textArea.left, layout.lines[i], kFore, kBack, textArea);
  }

  // OK answers Enter, so it stands out in the highlight colours.
  const auto litFore = static_cast<std::uint8_t>(colors.menuSelectedFore);
  const auto litBack = static_cast<std::uint8_t>(colors.menuSelectedBack);
  screen.Text(layout.ok.top, layout.ok.left, kOk, litFore, litBack, inner);
  if (layout.buttonCount == 2) {
    screen.Text(layout.cancel.top, layout.cancel.left, kCancel, kFore, kBack, inner);
  }
}

int MessageBoxButtonAt(const MessageBoxLayout& layout, int row, int col) {
  if (layout.ok.Contains(row, col)) return 1;
  if (layout.cancel.Contains(row, col)) return 2;
  return 0;
}

std::optional<int> MessageBoxInput::Take(const InputEvent& event) {
  if (const auto* key = std::get_if<KeyInput>(&event)) {
    if (key->key == Key::Enter) return 1;
    if (key->key == Key::Esc) return layout_.buttonCount == 2 ? 2 : 1;
    return std::nullopt;
  }
  const MouseInput& mouse = std::get<MouseInput>(event);
  if (mouse.button != MouseButton::Left) return std::nullopt;
  const int button = MessageBoxButtonAt(layout_, mouse.row, mouse.col);
  if (mouse.action == MouseAction::Press) {
    pressedButton_ = button;
  } else if (button != 0 && button == pressedButton_) {
    return button;
  } else {
    pressedButton_ = 0;
  }
  return std::nullopt;
}

}  // namespace lumeno::tk

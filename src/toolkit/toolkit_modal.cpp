// The toolkit's modal loops: the open menu and the message box. Each draws before it
// waits and pulls its events from the same backend as the form.
#include <optional>

#include "toolkit/menu_view.h"
#include "toolkit/message_box.h"
#include "toolkit/toolkit.h"

namespace lumeno::tk {
namespace {

char Folded(std::uint8_t ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : static_cast<char>(ch);
}

// The item bound to a plain function key: an enabled one before a disabled one.
MenuItem* ShortcutItem(MenuBar& menu, const KeyInput& key) {
  if (key.key == Key::Char || key.mods != Modifiers{}) return nullptr;
  MenuItem* found = nullptr;
  for (MenuTitle& title : menu.titles()) {
    for (MenuItem& item : title.items) {
      if (item.shortcut != key.key || item.IsSeparator()) continue;
      if (item.enabled) return &item;
      if (found == nullptr) found = &item;
    }
  }
  return found;
}

// The next choosable item from `from` in direction `step` (+1 or -1), wrapping.
std::optional<int> NextChoosable(const MenuTitle& title, std::optional<int> from, int step) {
  const int count = static_cast<int>(title.items.size());
  int index = from.value_or(step > 0 ? -1 : count);
  for (int tries = 0; tries < count; ++tries) {
    index = ((index + step) % count + count) % count;
    if (Choosable(title.items[static_cast<std::size_t>(index)])) return index;
  }
  return std::nullopt;
}

}  // namespace

bool Toolkit::RunShortcut(const KeyInput& key) {
  MenuItem* const item = ShortcutItem(form_->menu(), key);
  if (item == nullptr) return false;
  if (item->enabled && item->click) item->click();
  return true;
}

void Toolkit::RunMenu(int index) {
  MenuBar& menu = form_->menu();
  const int titleCount = static_cast<int>(menu.titles().size());
  int open = index;
  const auto title = [&]() -> const MenuTitle& {
    return menu.titles()[static_cast<std::size_t>(open)];
  };
  std::optional<int> lit = NextChoosable(title(), std::nullopt, 1);
  const auto switchTo = [&](int other) {
    open = other;
    lit = NextChoosable(title(), std::nullopt, 1);
  };

  MenuItem* chosen = nullptr;
  bool closed = false;
  const auto choose = [&](int item) {
    MenuItem& candidate =
        menu.titles()[static_cast<std::size_t>(open)].items[static_cast<std::size_t>(item)];
    if (Choosable(candidate)) chosen = &candidate;
  };

  while (!closed && chosen == nullptr) {
    Render([&](CellScreen& screen) {
      DrawMenuBar(screen, menu, colors_, open);
      DrawDropDown(screen, menu, open, lit, colors_);
    });
    const InputEvent event = NextOrThrow();

    if (const auto* key = std::get_if<KeyInput>(&event)) {
      if (MenuItem* item = ShortcutItem(menu, *key)) {
        if (item->enabled) chosen = item;
        continue;
      }
      switch (key->key) {
        case Key::Esc:
          closed = true;
          break;
        case Key::Up:
        case Key::Down:
          lit = NextChoosable(title(), lit, key->key == Key::Down ? 1 : -1);
          break;
        case Key::Left:
        case Key::Right:
          switchTo((open + (key->key == Key::Right ? 1 : titleCount - 1)) % titleCount);
          break;
        case Key::Enter:
          if (lit) choose(*lit);
          break;
        case Key::Char: {
          if (key->mods.ctrl) break;
          const char letter = Folded(key->ch);
          const auto& items = title().items;
          bool matched = false;
          for (std::size_t i = 0; i < items.size() && !matched; ++i) {
            if (Choosable(items[i]) && items[i].AccessKey() == letter) {
              choose(static_cast<int>(i));
              matched = true;
            }
          }
          // Alt with a title's letter moves to that title, or closes the one open.
          for (int t = 0; t < titleCount && !matched && key->mods.alt; ++t) {
            if (menu.titles()[static_cast<std::size_t>(t)].AccessKey() != letter) continue;
            if (t == open) {
              closed = true;
            } else {
              switchTo(t);
            }
            matched = true;
          }
          break;
        }
        default:
          break;
      }
      continue;
    }

    const MouseInput& mouse = std::get<MouseInput>(event);
    if (mouse.row == 0) {
      if (mouse.action != MouseAction::Press) continue;
      const std::optional<int> other = TitleAt(menu, mouse.col);
      if (other && *other != open) {
        switchTo(*other);
      } else {
        closed = true;
      }
    } else if (DropDownRect(menu, open).Contains(mouse.row, mouse.col)) {
      const std::optional<int> item = DropDownItemAt(menu, open, mouse.row, mouse.col);
      if (item && mouse.button == MouseButton::Left) choose(*item);
    } else if (mouse.action == MouseAction::Press) {
      closed = true;
    }
  }

  // The press that closed or chose has been used up here.
  pressed_ = nullptr;
  if (chosen == nullptr) return;
  Render();
  if (chosen->click) chosen->click();
}

int Toolkit::MessageBox(std::string_view text, int buttons, std::string_view title) {
  const MessageBoxLayout layout = LayOutMessageBox(text, buttons, title);
  // A release still to come belongs to the box, not to the control pressed before it opened.
  pressed_ = nullptr;
  int pressedButton = 0;
  while (true) {
    Render([&](CellScreen& screen) { DrawMessageBox(screen, layout, colors_); });
    const InputEvent event = NextOrThrow();
    if (const auto* key = std::get_if<KeyInput>(&event)) {
      if (key->key == Key::Enter) return 1;
      if (key->key == Key::Esc) return layout.buttonCount == 2 ? 2 : 1;
      continue;
    }
    const MouseInput& mouse = std::get<MouseInput>(event);
    if (mouse.button != MouseButton::Left) continue;
    const int button = MessageBoxButtonAt(layout, mouse.row, mouse.col);
    if (mouse.action == MouseAction::Press) {
      pressedButton = button;
    } else if (button != 0 && button == pressedButton) {
      return button;
    } else {
      pressedButton = 0;
    }
  }
}

}  // namespace lumeno::tk

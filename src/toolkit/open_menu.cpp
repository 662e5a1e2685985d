/*
 * Runs an open drop-down as a small state machine: Take hands each key or mouse event to a
 * handler, which moves the lit item, switches to another title, or ends the menu by setting
 * `chosen_` or `closed_`. The click of a chosen item is not called here. The caller gets a pointer
 * into the MenuBar's own vectors, so titles and items must stay in place while it is in use.
 */
#include "toolkit/open_menu.h"

#include "core/case_fold.h"
#include "toolkit/menu_view.h"

namespace lumeno::tk {
namespace {

// The next choosable item from `from` in direction `step` (+1 or -1), wrapping.
std::optional<int> NextChoosable(const MenuTitle& title, std::optional<int> from, int step) {
  const int count = static_cast<int>(title.items.size());
  // Without a `from`, the start lies just outside the list, so that the first step lands on the
  // first or the last item.
  int index = from.value_or(step > 0 ? -1 : count);
  for (int tries = 0; tries < count; ++tries) {
    // Adding `count` keeps the remainder from being negative: up from 0 of 5 gives (-1 + 5) % 5 =
    // 4. The starting item is tried last, so a lone choosable item stays lit.
    index = ((index + step) % count + count) % count;
    if (Choosable(title.items[static_cast<std::size_t>(index)])) return index;
  }
  return std::nullopt;
}

}  // namespace

OpenMenu::OpenMenu(MenuBar& menu, int title) : menu_(menu), open_(title) {
  lit_ = NextChoosable(Title(), std::nullopt, 1);
}

const MenuTitle& OpenMenu::Title() const {
  return menu_.titles()[static_cast<std::size_t>(open_)];
}

int OpenMenu::TitleCount() const {
  return static_cast<int>(menu_.titles().size());
}

void OpenMenu::SwitchTo(int title) {
  open_ = title;
  lit_ = NextChoosable(Title(), std::nullopt, 1);
}

void OpenMenu::Choose(int item) {
  MenuItem& candidate =
      menu_.titles()[static_cast<std::size_t>(open_)].items[static_cast<std::size_t>(item)];
  if (Choosable(candidate)) chosen_ = &candidate;
}

bool OpenMenu::Take(const InputEvent& event) {
  if (const auto* key = std::get_if<KeyInput>(&event)) {
    TakeKey(*key);
  } else if (const auto* mouse = std::get_if<MouseInput>(&event)) {
    TakeMouse(*mouse);
  }
  return closed_ || chosen_ != nullptr;
}

void OpenMenu::TakeKey(const KeyInput& key) {
  // Shortcuts come first and reach items under any title. A disabled one uses up the key without
  // closing the menu.
  if (MenuItem* item = menu_.ShortcutItem(key)) {
    if (item->enabled) chosen_ = item;
    return;
  }
  switch (key.key) {
    case Key::Esc:
      closed_ = true;
      break;
    case Key::Up:
    case Key::Down:
      lit_ = NextChoosable(Title(), lit_, key.key == Key::Down ? 1 : -1);
      break;
    case Key::Left:
    case Key::Right:
      // Left adds TitleCount() - 1 so that the sum stays positive: from title 0 of 3, 2 % 3 opens
      // title 2.
      SwitchTo((open_ + (key.key == Key::Right ? 1 : TitleCount() - 1)) % TitleCount());
      break;
    case Key::Enter:
      if (lit_) Choose(*lit_);
      break;
    case Key::Char:
      if (!key.mods.ctrl) TakeLetter(CaseFolded(static_cast<char>(key.ch)), key.mods.alt);
      break;
    default:
      break;
  }
}

void OpenMenu::TakeLetter(char letter, bool alt) {
  // Items of the open drop-down win over titles, even with Alt held.
  const auto& items = Title().items;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (Choosable(items[i]) && items[i].AccessKey() == letter) {
      Choose(static_cast<int>(i));
      return;
    }
  }
  if (!alt) return;
  // Alt with a title's letter moves to that title, or closes the one open.
  for (int t = 0; t < TitleCount(); ++t) {
    if (menu_.titles()[static_cast<std::size_t>(t)].AccessKey() != letter) continue;
    if (t == open_) {
      closed_ = true;
    } else {
      SwitchTo(t);
    }
    return;
  }
}

void OpenMenu::TakeMouse(const MouseInput& mouse) {
  if (mouse.row == 0) {
    // Otherwise the release after a press that switched titles would close the menu just opened.
    if (mouse.action != MouseAction::Press) return;
    const std::optional<int> other = TitleAt(menu_, mouse.col);
    if (other && *other != open_) {
      SwitchTo(*other);
    } else {
      closed_ = true;
    }
  } else if (DropDownRect(menu_, open_).Contains(mouse.row, mouse.col)) {
    const std::optional<int> item = DropDownItemAt(menu_, open_, mouse.row, mouse.col);
    // A press on the border, a separator or a disabled item leaves the menu open.
    if (item && mouse.button == MouseButton::Left) Choose(*item);
  } else if (mouse.action == MouseAction::Press) {
    closed_ = true;
  }
}

void OpenMenu::Draw(CellScreen& screen, const InterfaceColors& colors) const {
  DrawMenuBar(screen, menu_, colors, open_);
  DrawDropDown(screen, menu_, open_, lit_, colors);
}

}  // namespace lumeno::tk

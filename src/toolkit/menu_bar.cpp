/*
 * Cuts item captions into text and shortcut at the tab, and looks items up by name or by shortcut
 * key. Both lookups go through the titles in the order they were added.
 */
#include "toolkit/menu_bar.h"

#include "toolkit/menu_text.h"

namespace lumeno::tk {

std::string_view MenuItem::Text() const {
  const std::string_view all = caption;
  return all.substr(0, all.find('\t'));
}

std::string_view MenuItem::ShortcutText() const {
  const std::string_view all = caption;
  const auto tab = all.find('\t');
  return tab == std::string_view::npos ? std::string_view{} : all.substr(tab + 1);
}

std::optional<char> MenuItem::AccessKey() const {
  if (IsSeparator()) return std::nullopt;
  return MarkedAccessKey(Text());
}

std::optional<char> MenuTitle::AccessKey() const {
  return MarkedAccessKey(caption);
}

// The reference points into a vector, so a later AddTitle may invalidate it; fill in the items
// first.
MenuTitle& MenuBar::AddTitle(std::string name, std::string caption) {
  titles_.push_back(MenuTitle{std::move(name), std::move(caption), {}});
  return titles_.back();
}

MenuItem* MenuBar::FindItem(std::string_view name) {
  for (MenuTitle& title : titles_) {
    for (MenuItem& item : title.items) {
      if (item.name == name) return &item;
    }
  }
  return nullptr;
}

MenuItem* MenuBar::ShortcutItem(const KeyInput& key) {
  if (key.key == Key::Char || key.mods != Modifiers{}) return nullptr;
  MenuItem* found = nullptr;
  for (MenuTitle& title : titles_) {
    for (MenuItem& item : title.items) {
      if (item.shortcut != key.key || item.IsSeparator()) continue;
      if (item.enabled) return &item;
      // Remembers the first disabled match, so that a caller can tell a key bound to a disabled
      // item from an unbound one.
      if (found == nullptr) found = &item;
    }
  }
  return found;
}

}  // namespace lumeno::tk

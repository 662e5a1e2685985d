// The form's menu bar: titles with access keys, each with a drop-down of items.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/input_event.h"

namespace lumeno::tk {

struct MenuItem {
  std::string name;
  // "&Help\tF1": "&" marks the access key; after the tab, the shortcut text shown
  // right-aligned. "-" is a separator.
  std::string caption;
  std::optional<Key> shortcut;  // a function key that chooses the item from anywhere
  bool enabled = true;
  std::function<void()> click;
  // What the shortcut key does instead of `click`, where the two differ.
  std::function<void()> shortcutClick = {};

  bool IsSeparator() const { return caption == "-"; }
  std::string_view Text() const;          // before the tab, "&" kept
  std::string_view ShortcutText() const;  // after the tab, or empty
  // The access key letter (lower case), if the caption marks one.
  std::optional<char> AccessKey() const;
};

struct MenuTitle {
  std::string name;
  std::string caption;  // "&Menu"
  std::vector<MenuItem> items;

  std::optional<char> AccessKey() const;
};

class MenuBar {
 public:
  MenuTitle& AddTitle(std::string name, std::string caption);
  std::vector<MenuTitle>& titles() { return titles_; }
  const std::vector<MenuTitle>& titles() const { return titles_; }
  // Any item of any title by name; nullptr if none.
  MenuItem* FindItem(std::string_view name);
  // The item bound to a plain function key: an enabled one before a disabled one; nullptr
  // for any other key.
  MenuItem* ShortcutItem(const KeyInput& key);

 private:
  std::vector<MenuTitle> titles_;
};

}  // namespace lumeno::tk

#include <optional>

#include "viewer/viewer_controls.h"

namespace lumeno::viewer {

void CreateViewerMenu(tk::Form& form) {
  using tk::Key;
  struct Entry {
    const char* name;
    const char* caption;
    std::optional<Key> shortcut;
    bool enabled;
  };
  // Separators are never chosen; the disabled entries have no action.
  static const Entry kEntries[] = {
      {"menhelp", "&Help\tF1", Key::F1, true},
      {"minfo", "&About Program", std::nullopt, true},
      {"s1", "-", std::nullopt, false},
      {"prinscreen", "&Print Screen\tF2", Key::F2, false},
      {"screedisk", "&Disk Screen Save\tF3", Key::F3, false},
      {"s2", "-", std::nullopt, false},
      {"setmark", "&Set Book Mark\tF4", Key::F4, false},
      {"gomark", "&Go To Book Mark\tF5", Key::F5, false},
      {"newbook", "&Book Select\tF6", Key::F6, false},
      {"s3", "-", std::nullopt, false},
      {"mensearch", "&Find / HyperSearch\tF7", Key::F7, false},
      {"retsearch", "&Return to Hyp Start\tF8", Key::F8, false},
      {"coun", "&Word Line Count", std::nullopt, false},
      {"s4", "-", std::nullopt, false},
      {"defsave", "&Current Color Save", std::nullopt, false},
      {"menoriginal", "&Original Color", std::nullopt, true},
      {"mono", "&Mono Color", std::nullopt, true},
      {"s5", "-", std::nullopt, false},
      {"install", "&Install New Book", std::nullopt, false},
      {"s", "-", std::nullopt, false},
      {"menexit", "&Quit / Exit", std::nullopt, true},
  };
  tk::MenuTitle& men = form.menu().AddTitle("men", "&Menu");
  for (const Entry& entry : kEntries) {
    men.items.push_back(tk::MenuItem{.name = entry.name,
                                     .caption = entry.caption,
                                     .shortcut = entry.shortcut,
                                     .enabled = entry.enabled,
                                     .click = {}});
  }
}

}  // namespace lumeno::viewer

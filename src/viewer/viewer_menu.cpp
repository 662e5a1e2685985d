// The menu table: each entry with the name it was designed under, its caption, its
// shortcut, whether it can be chosen, and for those that do something, their role.
#include <array>
#include <cstddef>
#include <optional>

#include "viewer/viewer_controls.h"

namespace lumeno::viewer {
namespace {

enum class Role {
  None,
  Help,
  About,
  OriginalScheme,
  MonoScheme,
  Exit,
  ScreenSave,
  SetMark,
  GoToMark,
  Find,
  ReturnToFind,
  Count,
  ColorSave,
};
constexpr std::size_t kRoles = 12;

struct Entry {
  const char* name;
  const char* caption;
  std::optional<Key> shortcut;
  bool enabled;
  Role role;
};

// Separators are never chosen; the disabled entries have no action, unless the book's
// features enable those with a role.
constexpr Entry kEntries[] = {
    {"menhelp", "&Help\tF1", Key::F1, true, Role::Help},
    {"minfo", "&About Program", std::nullopt, true, Role::About},
    {"s1", "-", std::nullopt, false, Role::None},
    {"prinscreen", "&Print Screen\tF2", Key::F2, false, Role::None},
    {"screedisk", "&Disk Screen Save\tF3", Key::F3, false, Role::ScreenSave},
    {"s2", "-", std::nullopt, false, Role::None},
    {"setmark", "&Set Book Mark\tF4", Key::F4, false, Role::SetMark},
    {"gomark", "&Go To Book Mark\tF5", Key::F5, false, Role::GoToMark},
    {"newbook", "&Book Select\tF6", Key::F6, false, Role::None},
    {"s3", "-", std::nullopt, false, Role::None},
    {"mensearch", "&Find / HyperSearch\tF7", Key::F7, false, Role::Find},
    {"retsearch", "&Return to Hyp Start\tF8", Key::F8, false, Role::ReturnToFind},
    {"coun", "&Word Line Count", std::nullopt, false, Role::Count},
    {"s4", "-", std::nullopt, false, Role::None},
    {"defsave", "&Current Color Save", std::nullopt, false, Role::ColorSave},
    {"menoriginal", "&Original Color", std::nullopt, true, Role::OriginalScheme},
    {"mono", "&Mono Color", std::nullopt, true, Role::MonoScheme},
    {"s5", "-", std::nullopt, false, Role::None},
    {"install", "&Install New Book", std::nullopt, false, Role::None},
    {"s", "-", std::nullopt, false, Role::None},
    {"menexit", "&Quit / Exit", std::nullopt, true, Role::Exit},
};

// Every role stands in the table exactly once.
constexpr bool EachRoleOnce() {
  std::array<int, kRoles + 1> seen{};
  for (const Entry& entry : kEntries) ++seen[static_cast<std::size_t>(entry.role)];
  for (std::size_t role = 1; role <= kRoles; ++role) {
    if (seen[role] != 1) return false;
  }
  return true;
}
static_assert(EachRoleOnce());

}  // namespace

ViewerMenu CreateViewerMenu(tk::Form& form) {
  tk::MenuTitle& men = form.menu().AddTitle("men", "&Menu");
  men.items.reserve(std::size(kEntries));
  for (const Entry& entry : kEntries) {
    men.items.push_back(tk::MenuItem{.name = entry.name,
                                     .caption = entry.caption,
                                     .shortcut = entry.shortcut,
                                     .enabled = entry.enabled,
                                     .click = {}});
  }
  // Taken once every entry is in place, so that no later one moves them.
  std::array<tk::MenuItem*, kRoles + 1> byRole{};
  for (std::size_t i = 0; i < std::size(kEntries); ++i) {
    byRole[static_cast<std::size_t>(kEntries[i].role)] = &men.items[i];
  }
  const auto item = [&byRole](Role role) -> tk::MenuItem& {
    return *byRole[static_cast<std::size_t>(role)];
  };
  return ViewerMenu{
      .help = item(Role::Help),
      .about = item(Role::About),
      .originalScheme = item(Role::OriginalScheme),
      .monoScheme = item(Role::MonoScheme),
      .exit = item(Role::Exit),
      .screenSave = item(Role::ScreenSave),
      .setMark = item(Role::SetMark),
      .goToMark = item(Role::GoToMark),
      .find = item(Role::Find),
      .returnToFind = item(Role::ReturnToFind),
      .count = item(Role::Count),
      .colorSave = item(Role::ColorSave),
  };
}

}  // namespace lumeno::viewer

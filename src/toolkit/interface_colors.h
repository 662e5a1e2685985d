// The colours of the menu and the 3-D look, each set through its entry of InterfaceColor.
#pragma once

namespace lumeno::tk {

// The entries that SetInterfaceColor sets, by their index.
enum class InterfaceColor {
  AccessKeyFore = 0,
  MenuBack = 9,
  MenuFore = 10,
  MenuSelectedBack = 11,
  MenuSelectedFore = 12,
  ThreeD = 15,  // 0 flat, any other value 3-D
};

struct InterfaceColors {
  int accessKeyFore = 15;
  int menuBack = 7;
  int menuFore = 0;
  int menuSelectedBack = 0;
  int menuSelectedFore = 7;
  bool threeD = true;
  int disabledItemFore = 8;  // fixed
  bool operator==(const InterfaceColors&) const = default;
};

// Sets `entry` to `value`; an entry outside the enumeration or a colour outside 0-15
// raises fault 5.
void SetInterfaceColor(InterfaceColors& colors, InterfaceColor entry, int value);

}  // namespace lumeno::tk

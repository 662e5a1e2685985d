// The colours of the menu and the 3-D look, set by index through SetInterfaceColor.
#pragma once

namespace lumeno::tk {

struct InterfaceColors {
  int accessKeyFore = 15;    // index 0
  int menuBack = 7;          // index 9
  int menuFore = 0;          // index 10
  int menuSelectedBack = 0;  // index 11
  int menuSelectedFore = 7;  // index 12
  bool threeD = true;        // index 15
  int disabledItemFore = 8;  // fixed
  bool operator==(const InterfaceColors&) const = default;
};

// Sets entry `index` to `value`; an unknown index or a colour outside 0-15 raises fault 5.
void SetInterfaceColor(InterfaceColors& colors, int index, int value);

}  // namespace lumeno::tk

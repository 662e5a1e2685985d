/*
 * Changes one entry of the menu and 3-D settings, chosen by its index. Colours are checked before
 * they are stored, so a refused value leaves the old one in place.
 */
#include "toolkit/interface_colors.h"

#include "core/fault.h"

namespace lumeno::tk {
namespace {

int CheckedColor(int value) {
  if (value < 0 || value > 15) throw Fault(fault_code::kIllegalFunctionCall);
  return value;
}

}  // namespace

void SetInterfaceColor(InterfaceColors& colors, InterfaceColor entry, int value) {
  switch (entry) {
    case InterfaceColor::AccessKeyFore:
      colors.accessKeyFore = CheckedColor(value);
      return;
    case InterfaceColor::MenuBack:
      colors.menuBack = CheckedColor(value);
      return;
    case InterfaceColor::MenuFore:
      colors.menuFore = CheckedColor(value);
      return;
    case InterfaceColor::MenuSelectedBack:
      colors.menuSelectedBack = CheckedColor(value);
      return;
    case InterfaceColor::MenuSelectedFore:
      colors.menuSelectedFore = CheckedColor(value);
      return;
    case InterfaceColor::ThreeD:
      // A switch, not a colour, so it skips the range check: -1 and 20 both turn it on.
      colors.threeD = value != 0;
      return;
  }
  // Reached when a number cast to InterfaceColor matches no entry, such as 5.
  throw Fault(fault_code::kIllegalFunctionCall);
}

}  // namespace lumeno::tk

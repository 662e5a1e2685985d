#include "toolkit/interface_colors.h"

#include "core/fault.h"

namespace lumeno::tk {
namespace {

int CheckedColor(int value) {
  if (value < 0 || value > 15) throw Fault(fault_code::kIllegalFunctionCall);
  return value;
}

}  // namespace

void SetInterfaceColor(InterfaceColors& colors, int index, int value) {
  switch (index) {
    case 0:
      colors.accessKeyFore = CheckedColor(value);
      return;
    case 9:
      colors.menuBack = CheckedColor(value);
      return;
    case 10:
      colors.menuFore = CheckedColor(value);
      return;
    case 11:
      colors.menuSelectedBack = CheckedColor(value);
      return;
    case 12:
      colors.menuSelectedFore = CheckedColor(value);
      return;
    case 15:
      colors.threeD = value != 0;
      return;
    default:
      throw Fault(fault_code::kIllegalFunctionCall);
  }
}

}  // namespace lumeno::tk

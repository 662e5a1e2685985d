/*
 * Asks first and runs the report only when the box answers 1; any other answer just returns.
 */
#include "dialogs/exit_confirmation.h"

#include "toolkit/toolkit.h"

namespace lumeno::dialogs {

void ExitConfirmation(tk::Toolkit& toolkit, const std::function<void()>& report) {
  if (toolkit.MessageBox("     Exit Program", 1) == 1) report();
}

}  // namespace lumeno::dialogs

#pragma once

#include <functional>

namespace lumeno::tk {
class Toolkit;
}

namespace lumeno::dialogs {

// The box "     Exit Program" with OK and Cancel: OK runs `report` (which ends the
// program); Cancel returns with nothing changed.
void ExitConfirmation(tk::Toolkit& toolkit, const std::function<void()>& report);

}  // namespace lumeno::dialogs

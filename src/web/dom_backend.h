// The toolkit's backend in a web page: cells to the page's rows, the page's keys and clicks
// as events, the plain lines after the form below it.
#pragma once

#include "platform/web/dom_screen.h"
#include "toolkit/backend.h"

namespace lumeno::web {

class DomBackend : public tk::Backend {
 public:
  void Present(const CellScreen& screen) override { screen_.Show(screen); }
  // A page's input never ends.
  std::optional<InputEvent> NextEvent() override { return screen_.NextEvent(); }
  void LeaveFullScreen() override { screen_.LeaveForm(); }
  void ClearScreen() override { screen_.ClearPlainLines(); }
  void WriteLine(std::string_view cp437) override;
  void WriteLines(const std::vector<std::string>& cp437) override { screen_.AddPlainLines(cp437); }
  // The page stays as it is after a fault: there is no key to wait for.
  void WaitForAnyKey() override {}

 private:
  platform::web::DomScreen screen_;
};

}  // namespace lumeno::web

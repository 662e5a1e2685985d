/*
 * Shows one plain line in the page, as a one-item list.
 */
#include "web/dom_backend.h"

namespace lumeno::web {

void DomBackend::WriteLine(std::string_view cp437) {
  screen_.AddPlainLines({std::string(cp437)});
}

}  // namespace lumeno::web

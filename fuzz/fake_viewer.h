// The smallest file the publisher takes as a viewer: an ELF header and one note segment
// with the viewer's note. Books built on it stay small, so each input is quick.
#pragma once

#include <string>

namespace lumeno::fuzz {

std::string FakeViewer();

}  // namespace lumeno::fuzz

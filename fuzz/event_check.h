// What every decoded event must be: a value the toolkit can take. A finding otherwise.
#pragma once

#include "core/input_event.h"

namespace lumeno::fuzz {

void RequireValid(const InputEvent& event);

}  // namespace lumeno::fuzz

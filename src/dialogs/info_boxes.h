// The help and about boxes: 18 lines each, joined by character 13, OK alone, no title.
#pragma once

#include <string>
#include <string_view>

#include "core/build_constants.h"

namespace lumeno::tk {
class Toolkit;
}

namespace lumeno::dialogs {

std::string HelpBoxText(std::string_view copyrightLine, const build::PublisherBlock& publisher);
std::string AboutBoxText(std::string_view copyrightLine, const build::PublisherBlock& publisher);

void HelpBox(tk::Toolkit& toolkit, std::string_view copyrightLine,
             const build::PublisherBlock& publisher);
void AboutBox(tk::Toolkit& toolkit, std::string_view copyrightLine,
              const build::PublisherBlock& publisher);

}  // namespace lumeno::dialogs

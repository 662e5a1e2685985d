// The web viewer: the reader page, one HTML file that a web book is made of.
#pragma once

#include <string>
#include <string_view>

#include "publish/viewers/viewer_check.h"

namespace lumeno::publish {

// Whether a file's first bytes open an HTML document (a byte-order mark and blanks aside).
bool StartsLikeWebPage(std::string_view head);

// A reader page has the screen the viewer draws on and a </body> to put a book before; one
// that carries a book already is a web book. Anything else raises Failure naming `name`.
ViewerImage CheckWebViewer(std::string_view bytes, const std::string& name);

// The reader page of a web book, or the page itself when it carries none.
std::string ReaderPagePart(std::string_view page);

}  // namespace lumeno::publish

// Word Line Count: the open chapter's and the whole book's pages, lines and words.
#pragma once

namespace lumeno::viewer {

class Viewer;

void WordLineCount(Viewer& viewer);

}  // namespace lumeno::viewer

// Word Line Count: the open chapter's and the whole book's pages, lines and words.
#pragma once

namespace lumeno::viewer {

struct FeatureView;

void WordLineCount(const FeatureView& feature);

}  // namespace lumeno::viewer

// Set Book Mark and Go To Book Mark: a page kept for the book from one run to the next.
#pragma once

namespace lumeno::viewer {

struct FeatureView;
struct ReaderState;

// Keeps the page on screen as the book's mark.
void SetBookMark(const FeatureView& feature);
// Shows the marked page; a message box when there is none or it no longer fits the book.
void GoToBookMark(const FeatureView& feature);
// At start-up: the page `kept` marks, when there is one, and a note in the status line.
void OpenAtBookMark(const FeatureView& feature, const ReaderState& kept);

}  // namespace lumeno::viewer

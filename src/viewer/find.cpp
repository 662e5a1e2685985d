#include "viewer/find.h"

#include <algorithm>
#include <vector>

#include "book/book_search.h"
#include "core/text_join.h"
#include "viewer/book_places.h"
#include "viewer/viewer.h"

namespace lumeno::viewer {
namespace {

void NoMatch(Viewer& viewer) {
  viewer.toolkit.MessageBox(Joined({"No match for \"", viewer.find.text, "\" in the book"}), 0);
}

// Every match on the page on screen, in reverse video until the next page is shown.
void MarkMatches(Viewer& viewer) {
  const book::TextFinder finder(viewer.find.text);
  for (tk::Label* line : viewer.controls.pageLines) {
    std::vector<tk::CaptionSpan> marks;
    for (const int column : finder.Columns(line->caption())) {
      marks.push_back({column, finder.length()});
    }
    line->SetMarks(std::move(marks));
  }
}

void ShowMatch(Viewer& viewer, book::BookPlace place) {
  GoToPlace(viewer, place);
  MarkMatches(viewer);
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// One entry a match: its chapter's and page's entries in the lists, and its line.
std::vector<std::string> MatchEntries(const Viewer& viewer, book::BookPages& pages,
                                      const std::vector<book::PageMatch>& matches) {
  std::vector<std::string> names;
  std::size_t width = 0;
  for (const book::PageMatch& match : matches) {
    names.push_back(pages.PageName(match.place));
    width = std::max(width, names.back().size());
  }
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < matches.size(); ++i) {
    const book::PageMatch& match = matches[i];
    std::string line = match.text;
    line.erase(line.find_last_not_of(std::string_view(" \0", 2)) + 1);
    entries.push_back(Joined({Padded(viewer.controls.chapterList.Item(match.place.chapter - 1), 2),
                              "  ", Padded(names[i], width), "  ", line}));
  }
  return entries;
}

}  // namespace

void FindBox(Viewer& viewer) {
  const std::optional<std::string> text = viewer.toolkit.InputBox(
      "Find in the whole book:", viewer.find.text, kFindLength, "Find / HyperSearch");
  if (!text || text->empty()) return;
  viewer.find.text = *text;
  if (!viewer.find.start) viewer.find.start = viewer.shown;

  book::BookPages pages = PagesOf(viewer);
  const book::FoundMatches found =
      book::FindAll(pages, book::TextFinder(*text), viewer.shown, kMatchLimit);
  if (found.matches.empty()) return NoMatch(viewer);
  const std::string count = Decimal(static_cast<long long>(found.matches.size()));
  const std::string title =
      Joined({found.cut ? "The first " : "", count,
              found.matches.size() == 1 ? " match of \"" : " matches of \"", *text, "\""});
  const std::optional<int> chosen =
      viewer.toolkit.ChoiceBox(MatchEntries(viewer, pages, found.matches), title);
  if (chosen) ShowMatch(viewer, found.matches[static_cast<std::size_t>(*chosen)].place);
}

void FindNext(Viewer& viewer) {
  if (viewer.find.text.empty()) return FindBox(viewer);
  book::BookPages pages = PagesOf(viewer);
  const std::optional<book::BookPlace> next =
      book::FindNextPage(pages, book::TextFinder(viewer.find.text), viewer.shown);
  if (!next) return NoMatch(viewer);
  ShowMatch(viewer, *next);
}

void ReturnToFindStart(Viewer& viewer) {
  if (!viewer.find.start) return;
  book::BookPages pages = PagesOf(viewer);
  if (HasPlace(pages, *viewer.find.start)) GoToPlace(viewer, *viewer.find.start);
}

}  // namespace lumeno::viewer

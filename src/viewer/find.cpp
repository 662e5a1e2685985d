/*
 * Runs the searches over the whole book and moves the view to a match. FindBox asks for a text and
 * offers the matches as a list, while FindNext repeats the stored text from the page on screen.
 * Both share FindState, whose start is set once and later used by ReturnToFindStart. Matches are
 * shown through ShowMatch, which goes to the page and then marks it.
 */
#include "viewer/find.h"

#include <algorithm>
#include <vector>

#include "book/book_search.h"
#include "core/text_join.h"
#include "viewer/book_places.h"
#include "viewer/feature_view.h"

namespace lumeno::viewer {
namespace {

void NoMatch(const FeatureView& feature) {
  feature.book.toolkit.MessageBox(Joined({"No match for \"", feature.find.text, "\" in the book"}),
                                  0);
}

// Every match on the page on screen, in reverse video until the next page is shown.
void MarkMatches(const FeatureView& feature) {
  const book::TextFinder finder(feature.find.text);
  for (tk::Label* line : feature.book.controls.pageLines) {
    std::vector<tk::CaptionSpan> marks;
    for (const int column : finder.Columns(line->caption())) {
      marks.push_back({column, finder.length()});
    }
    line->SetMarks(std::move(marks));
  }
}

// The order matters: ShowPage clears the marks of each line, so they can be set only once the new
// page is on screen.
void ShowMatch(const FeatureView& feature, book::BookPlace place) {
  GoToPlace(feature.book, place);
  MarkMatches(feature);
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// One entry a match: its chapter's and page's entries in the lists, and its line.
std::vector<std::string> MatchEntries(const FeatureView& feature, book::BookPages& pages,
                                      const std::vector<book::PageMatch>& matches) {
  // The names are gathered first to find the widest, so that the line texts start in one column:
  // beside a name of 5 characters, one of 3 gets two blanks.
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
    // The explicit length 2 keeps the NUL in the set of characters to trim. If the line holds
    // nothing else, find_last_not_of returns npos, npos + 1 is 0, and the whole text is erased.
    line.erase(line.find_last_not_of(std::string_view(" \0", 2)) + 1);
    entries.push_back(
        Joined({Padded(feature.book.controls.chapterList.Item(match.place.chapter - 1), 2), "  ",
                Padded(names[i], width), "  ", line}));
  }
  return entries;
}

}  // namespace

void FindBox(const FeatureView& feature) {
  const std::optional<std::string> text = feature.book.toolkit.InputBox(
      "Find in the whole book:", feature.find.text, kFindLength, "Find / HyperSearch");
  // Leaves the previous text and start untouched.
  if (!text || text->empty()) return;
  feature.find.text = *text;
  // Set before searching, so even a search without a match fixes the start; later ones keep it.
  if (!feature.find.start) feature.find.start = feature.book.shown;

  book::BookPages pages = PagesOf(feature.book);
  const book::FoundMatches found =
      book::FindAll(pages, book::TextFinder(*text), feature.book.shown, kMatchLimit);
  if (found.matches.empty()) return NoMatch(feature);
  const std::string count = Decimal(static_cast<long long>(found.matches.size()));
  const std::string title =
      Joined({found.cut ? "The first " : "", count,
              found.matches.size() == 1 ? " match of \"" : " matches of \"", *text, "\""});
  const std::optional<int> chosen =
      feature.book.toolkit.ChoiceBox(MatchEntries(feature, pages, found.matches), title);
  // Entries were built in the order of the matches, so the chosen index fits both.
  if (chosen) ShowMatch(feature, found.matches[static_cast<std::size_t>(*chosen)].place);
}

void FindNext(const FeatureView& feature) {
  if (feature.find.text.empty()) return FindBox(feature);
  book::BookPages pages = PagesOf(feature.book);
  const std::optional<book::BookPlace> next =
      book::FindNextPage(pages, book::TextFinder(feature.find.text), feature.book.shown);
  if (!next) return NoMatch(feature);
  ShowMatch(feature, *next);
}

void ReturnToFindStart(const FeatureView& feature) {
  if (!feature.find.start) return;
  book::BookPages pages = PagesOf(feature.book);
  if (HasPlace(pages, *feature.find.start)) GoToPlace(feature.book, *feature.find.start);
}

}  // namespace lumeno::viewer

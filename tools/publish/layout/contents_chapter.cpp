/*
 * Builds the contents table as finished pages of text lines, without a page flow. Each entry
 * becomes a group of rows, its title split by TitleRows and each piece boxed by Row. ContentsPages
 * then fills pages with whole groups, opening each page with the head and closing it with the
 * bottom border.
 */
#include "publish/layout/contents_chapter.h"

#include <algorithm>

#include "book/record_layout.h"

namespace lumeno::publish {
namespace {

// Code page 437 box drawing.
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';

constexpr std::size_t kCodeWidth = 6;
constexpr std::size_t kTitleWidth = 46;  // with one blank either side

std::string Rule(char left, char middle, char right) {
  return " " + std::string(1, left) + std::string(kCodeWidth, kHorizontal) + middle +
         std::string(kTitleWidth, kHorizontal) + right;
}

// Centers the code, an odd blank going to the left: "01" gets two on either side, "100" two before
// and one after. Longer texts are cut to their cells, so the borders stay in line.
std::string Row(const std::string& code, const std::string& title) {
  const std::size_t pad = code.size() >= kCodeWidth ? 0 : (kCodeWidth - code.size() + 1) / 2;
  std::string codeCell = std::string(pad, ' ') + code;
  codeCell.resize(kCodeWidth, ' ');
  std::string titleCell = " " + title;
  titleCell.resize(kTitleWidth, ' ');
  return " " + std::string(1, kVertical) + codeCell + kVertical + titleCell + kVertical;
}

// A title in pieces that fit the column, cut at blanks where there are some.
std::vector<std::string> TitleRows(std::string title) {
  constexpr std::size_t room = kTitleWidth - 2;
  std::vector<std::string> rows;
  while (title.size() > room) {
    // The search includes the character just past the room, so 44 characters followed by a blank
    // fill a row whole. A blank at 0 would give an empty piece, so the cut is then made at 44.
    std::size_t cut = title.rfind(' ', room);
    if (cut == std::string::npos || cut == 0) cut = room;
    rows.push_back(title.substr(0, cut));
    title.erase(0, std::min(title.size(), cut + (title[cut] == ' ' ? 1 : 0)));
  }
  rows.push_back(title);
  return rows;
}

}  // namespace

std::string ListedNumber(int n) {
  return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

std::vector<book_writer::Page> ContentsPages(const std::vector<ContentsEntry>& entries) {
  const std::vector<std::string> head{Rule('\xDA', '\xC2', '\xBF'), Row("Code", "Chapter"),
                                      Rule('\xC3', '\xC5', '\xB4')};
  const std::string bottom = Rule('\xC0', '\xC1', '\xD9');
  // The head takes three lines and the bottom border one.
  constexpr std::size_t kRowsPerPage = book::page_layout::kLineCount - 4;

  std::vector<std::vector<std::string>> groups;  // the rows of one entry stay together
  for (const ContentsEntry& entry : entries) {
    std::vector<std::string> rows;
    const std::vector<std::string> pieces = TitleRows(entry.title);
    for (std::size_t i = 0; i < pieces.size(); ++i)
      rows.push_back(Row(i == 0 ? entry.code : "", pieces[i]));
    groups.push_back(std::move(rows));
  }

  std::vector<book_writer::Page> pages;
  book_writer::Page page;
  // The page is reset after the move because an empty one is the sign, below, that a head is due.
  const auto close = [&] {
    page.lines.push_back(bottom);
    pages.push_back(std::move(page));
    page = {};
  };
  for (const auto& rows : groups) {
    // With 13 rows on an 18-line page, a two-row entry makes 15, over the 14 allowed, and starts
    // the next page.
    if (!page.lines.empty() && page.lines.size() - head.size() + rows.size() > kRowsPerPage)
      close();
    if (page.lines.empty()) page.lines = head;
    page.lines.insert(page.lines.end(), rows.begin(), rows.end());
  }
  // Only an empty `entries` gets here without a page begun; it still yields one page, head and
  // bottom alone.
  if (page.lines.empty()) page.lines = head;
  close();
  return pages;
}

}  // namespace lumeno::publish

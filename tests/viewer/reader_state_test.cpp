/*
 * Checks the text form of a reader's saved state, a book mark and colours tied to one book, and
 * the name of the file for it. StateText writes the state, and ParseState takes the text back only
 * if its heading, id and title match the given book and each further line is well formed.
 * StateFileName depends on the id and the title, so two books do not share a file.
 */
#include "viewer/reader_state.h"

#include <gtest/gtest.h>

namespace lumeno::viewer {
namespace {

const BookKey kBook{"E2E0", "E2E Book \x82"};  // é in code page 437

TEST(ReaderState, TextRoundTrips) {
  const ReaderState full{
      .mark = book::BookPlace{2, 5},
      .colors = ColorScheme{
          .frameBack = 7, .frameFore = 0, .textBack = 15, .textFore = 4, .colorMode = false}};
  const std::string text = StateText(kBook, full);
  // The title's one byte \x82 is written as the UTF-8 pair \xC3\xA9, and colorMode false as the
  // word "mono".
  EXPECT_EQ(text,
            "Lumeno reader state\nid: E2E0\ntitle: E2E Book \xC3\xA9\nmark: 2 5\n"
            "colors: 7 0 15 4 mono\n");
  EXPECT_EQ(ParseState(text, kBook), full);
  for (const ReaderState& state :
       {ReaderState{}, ReaderState{.mark = book::BookPlace{1, 1}, .colors = {}}}) {
    EXPECT_EQ(ParseState(StateText(kBook, state), kBook), state);
  }
}

TEST(ReaderState, DamagedOrForeignTextGivesNothing) {
  // A sound beginning, so that the cases built on it can fail only through what they append.
  // Colours stop at 15, pages start at 1, and a line without its new line is refused even if its
  // numbers are complete.
  const std::string head = "Lumeno reader state\nid: E2E0\ntitle: E2E Book \xC3\xA9\n";
  const struct {
    const char* why;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"another book's id", "Lumeno reader state\nid: E2E1\ntitle: E2E Book \xC3\xA9\n"},
      {"another book's title", "Lumeno reader state\nid: E2E0\ntitle: E2E Book\n"},
      {"no heading", "id: E2E0\ntitle: E2E Book \xC3\xA9\n"},
      {"cut short", head + "mark: 2"},
      {"no last new line", head + "mark: 2 5"},
      {"page 0", head + "mark: 2 0\n"},
      {"a sign", head + "mark: +2 5\n"},
      {"too far", head + "mark: 99999 1\n"},
      {"three numbers", head + "mark: 1 2 3\n"},
      {"colour 16", head + "colors: 16 0 7 0 color\n"},
      {"no mode", head + "colors: 3 0 7 0\n"},
      {"twice", head + "mark: 1 1\nmark: 2 2\n"},
      {"an unknown line", head + "font: big\n"},
      {"a blank line", head + "\n"},
      {"CR LF", "Lumeno reader state\r\nid: E2E0\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseState(c.text, kBook), std::nullopt) << c.why;
}

TEST(ReaderState, FileNamesDifferByBookAndStayInTheFolder) {
  const std::string name = StateFileName(kBook);
  EXPECT_EQ(name, StateFileName(BookKey{"E2E0", "E2E Book \x82"}));
  // "book-", 16 characters and ".state" make 27, however long the title is.
  EXPECT_EQ(name.size(), 5u + 16u + 6u);
  EXPECT_TRUE(name.starts_with("book-") && name.ends_with(".state")) << name;
  EXPECT_EQ(name.find('/'), std::string::npos);
  EXPECT_NE(name, StateFileName(BookKey{"E2E1", "E2E Book \x82"}));
  // Joined without a mark between them, "E2E" + "0E2E Book" and "E2E0" + "E2E Book" are the same
  // text, so the name must also depend on where the id ends.
  EXPECT_NE(name, StateFileName(BookKey{"E2E", "0E2E Book \x82"}));  // the id's end counts
  EXPECT_NE(StateFileName(BookKey{"", "/../x"}).find(".state"), std::string::npos);
}

}  // namespace
}  // namespace lumeno::viewer

/*
 * Checks a list box's selection, scrolling, removal and hit testing by calling it directly, with
 * no form, toolkit or backend around it. Indexes start at 0 and -1 stands for no selection; the
 * top index says which entry is in the first visible row. Keys and the wheel change both, under
 * the rule that a selected entry stays in view. Faults are read through FaultCode, which runs a
 * lambda and gives the fault number, or 0 when the call went through.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/fault_code.h"
#include "core/fault.h"
#include "toolkit/list_box.h"

namespace lumeno::tk {
namespace {

// Screen rows 1-6 on the form: 4 visible rows (2-5) inside the border.
std::unique_ptr<ListBox> MakeList(const std::vector<std::string>& items) {
  // The rectangle is row, column, height, width. Height 6 less two border rows leaves the 4
  // entries on which the paging and scrolling numbers below depend.
  auto list = std::make_unique<ListBox>("List", nullptr, Rect{0, 0, 6, 8});
  for (const std::string& item : items) list->AddItem(item);
  return list;
}

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> items;
  for (int i = 1; i <= count; ++i) items.push_back((i < 10 ? "0" : "") + std::to_string(i));
  return items;
}

KeyInput K(Key key) {
  return KeyInput{key, 0, {}};
}
KeyInput C(char ch) {
  return KeyInput{Key::Char, static_cast<std::uint8_t>(ch), {}};
}

using lumeno::testing::FaultCode;

TEST(ListBoxKeys, MoveAndStopAtTheEnds) {
  struct Case {
    int from;
    Key key;
    int to;
  };
  // Paging moves by the 4 visible rows and stops at the ends: 3 to 7, but 7 to 9 and 2 to 0. With
  // nothing selected, the movement keys tried here land on entry 0, except End, which goes to 9.
  const Case cases[] = {
      {3, Key::Down, 4},  {3, Key::Right, 4},  {3, Key::Up, 2},    {3, Key::Left, 2},
      {9, Key::Down, 9},  {0, Key::Up, 0},     {3, Key::PgDn, 7},  {7, Key::PgDn, 9},
      {5, Key::PgUp, 1},  {2, Key::PgUp, 0},   {5, Key::Home, 0},  {5, Key::End, 9},
      {-1, Key::Down, 0}, {-1, Key::Up, 0},    {-1, Key::Left, 0}, {-1, Key::Right, 0},
      {-1, Key::PgDn, 0}, {-1, Key::Home, 0},  {-1, Key::End, 9},  {4, Key::Enter, 4},
      {4, Key::Esc, 4},   {4, Key::Insert, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " key " << static_cast<int>(c.key));
    // A new list for each case keeps one case's scroll position out of the next.
    auto list = MakeList(Numbered(10));
    list->SetListIndex(c.from);
    list->HandleKey(K(c.key));
    EXPECT_EQ(list->listIndex(), c.to);
  }
}

TEST(ListBoxKeys, NothingHappensOnAnEmptyList) {
  auto list = MakeList({});
  for (const Key key : {Key::Down, Key::Up, Key::End, Key::Home, Key::PgDn}) {
    list->HandleKey(K(key));
    EXPECT_EQ(list->listIndex(), -1);
  }
  list->HandleKey(C('a'));
  EXPECT_EQ(list->listIndex(), -1);
}

TEST(ListBoxKeys, CharacterSelectsTheNextEntryWithThatFirstLetterWrapping) {
  auto list = MakeList({"apple", "Banana", "cherry", "avocado", "blue", "07"});
  // The steps build on each other. The search starts behind the current entry, ignores case and
  // wraps: from apple (0) 'a' finds avocado (3), and 'A' then comes round to 0. A sole match such
  // as "07" finds itself again, and 'z' matches nothing, so index 1 stays.
  const std::vector<std::pair<char, int>> steps = {
      {'a', 0}, {'a', 3}, {'A', 0}, {'b', 1}, {'B', 4}, {'b', 1},
      {'z', 1}, {'0', 5}, {'0', 5}, {'c', 2}, {'c', 2},
  };
  for (const auto& [ch, index] : steps) {
    list->HandleKey(C(ch));
    EXPECT_EQ(list->listIndex(), index) << ch;
  }
  // With Ctrl or Alt a letter is not a search.
  list->HandleKey(KeyInput{Key::Char, 'a', {false, true, false}});
  EXPECT_EQ(list->listIndex(), 2);
}

TEST(ListBoxScrolling, SelectionIsKeptInViewMinimally) {
  auto list = MakeList(Numbered(10));
  ASSERT_EQ(list->VisibleRows(), 4);
  list->SetListIndex(0);
  // Each pair is a key and the top index after it. The view moves only when the selection leaves
  // it: index 4 needs top 4 - 3 = 1, and on the way back nothing scrolls until index 0. End gives
  // 9 - 3 = 6; PgUp from 8 to 4 makes 4 the top.
  const std::vector<std::pair<Key, int>> steps = {
      {Key::Down, 0}, {Key::Down, 0}, {Key::Down, 0}, {Key::Down, 1},  // index 4
      {Key::Up, 1},   {Key::Up, 1},   {Key::Up, 1},   {Key::Up, 0},    // index 0
      {Key::End, 6},  {Key::Up, 6},   {Key::PgUp, 4}, {Key::Home, 0},
  };
  for (const auto& [key, top] : steps) {
    list->HandleKey(K(key));
    EXPECT_EQ(list->topIndex(), top) << "at index " << list->listIndex();
  }
  list->SetListIndex(8);
  EXPECT_EQ(list->topIndex(), 5);
  list->SetListIndex(-1);
  EXPECT_EQ(list->topIndex(), 5);
}

// Three entries a notch; the selection stays in view, carried along at its edge.
TEST(ListBoxScrolling, TheWheelScrollsTheViewAndCarriesTheSelection) {
  auto list = MakeList(Numbered(10));
  list->SetListIndex(1);
  const WheelInput down{WheelTurn::Down, 3, 2, {}};
  const WheelInput up{WheelTurn::Up, 3, 2, {}};
  // The top stops at 10 - 4 = 6. Going down, the selection is pushed to the first visible entry, 1
  // to 3 and then 6. Going up to top 3 leaves 6 alone, as it is the last one in view; top 0 shows
  // entries 0-3, so it drops to 3.
  const std::vector<std::tuple<WheelInput, int, int>> steps = {
      {down, 3, 3}, {down, 6, 6}, {down, 6, 6},  // the view's end: entries 7-10
      {up, 3, 6},   {up, 0, 3},   {up, 0, 3},
  };
  for (const auto& [wheel, top, index] : steps) {
    EXPECT_TRUE(list->HandleWheel(wheel));
    EXPECT_EQ(std::pair(list->topIndex(), list->listIndex()), std::pair(top, index));
  }
  // No selection stays none; a short list does not move.
  list->SetListIndex(-1);
  list->HandleWheel(down);
  EXPECT_EQ(std::pair(list->topIndex(), list->listIndex()), std::pair(3, -1));
  auto shortList = MakeList(Numbered(2));
  shortList->SetListIndex(1);
  shortList->HandleWheel(down);
  EXPECT_EQ(std::pair(shortList->topIndex(), shortList->listIndex()), std::pair(0, 1));
}

TEST(ListBoxIndex, OutOfRangeRaisesFault381AndMinusOneClears) {
  auto list = MakeList(Numbered(3));
  EXPECT_EQ(FaultCode([&] { list->SetListIndex(3); }), 381);
  EXPECT_EQ(FaultCode([&] { list->SetListIndex(-2); }), 381);
  EXPECT_EQ(FaultCode([&] { list->Item(3); }), 381);
  // The rejected calls above must leave the selection as it was.
  EXPECT_EQ(list->listIndex(), -1);
  list->SetListIndex(2);
  EXPECT_EQ(list->listIndex(), 2);
  list->SetListIndex(-1);
  EXPECT_EQ(list->listIndex(), -1);
  auto empty = MakeList({});
  EXPECT_EQ(FaultCode([&] { empty->SetListIndex(0); }), 381);
  EXPECT_EQ(FaultCode([&] { empty->SetListIndex(-1); }), 0);
}

TEST(ListBoxItems, RemoveKeepsTheSelectionOnItsEntry) {
  auto list = MakeList({"a", "b", "c", "d"});
  // A bad index gives fault 5 here, not the 381 of SetListIndex and Item, and -1 has no special
  // meaning.
  EXPECT_EQ(FaultCode([&] { list->RemoveItem(4); }), 5);
  EXPECT_EQ(FaultCode([&] { list->RemoveItem(-1); }), 5);
  list->SetListIndex(2);
  list->RemoveItem(0);  // above the selection
  EXPECT_EQ(list->listIndex(), 1);
  EXPECT_EQ(list->Item(1), "c");
  list->RemoveItem(2);  // below it
  EXPECT_EQ(list->listIndex(), 1);
  list->RemoveItem(1);  // the selected entry itself
  EXPECT_EQ(list->listIndex(), -1);
  EXPECT_EQ(list->listCount(), 1);
  EXPECT_EQ(list->Item(0), "b");
}

TEST(ListBoxItems, ThirtyTwoThousandRemovalsFromTheTopThenRefill) {
  auto list = MakeList({});
  for (int i = 0; i < 32767; ++i) list->AddItem(std::to_string(i));
  // The selected last entry moves down one place with every removal from the top, until it is
  // entry 0 and its own removal clears the selection.
  list->SetListIndex(32766);
  while (list->listCount() > 0) list->RemoveItem(0);
  EXPECT_EQ(list->listIndex(), -1);
  EXPECT_EQ(list->topIndex(), 0);
  for (int i = 0; i < 32767; ++i) list->AddItem(std::to_string(i));
  EXPECT_EQ(list->listCount(), 32767);
  EXPECT_EQ(list->Item(32766), "32766");
}

TEST(ListBoxMouse, SelectAtScreenRowHitsOnlyShownEntries) {
  auto list = MakeList(Numbered(10));
  list->SetListIndex(9);  // top 6: rows 2-5 show entries 6-9
  // The entry is the top index plus the row's distance from row 2: 6 + (3 - 2) = 7.
  EXPECT_TRUE(list->SelectAtScreenRow(3));
  EXPECT_EQ(list->listIndex(), 7);
  EXPECT_FALSE(list->SelectAtScreenRow(1));  // top border
  EXPECT_FALSE(list->SelectAtScreenRow(6));  // bottom border
  EXPECT_EQ(list->listIndex(), 7);

  auto shortList = MakeList(Numbered(2));
  EXPECT_FALSE(shortList->SelectAtScreenRow(4));  // below the last entry
  EXPECT_EQ(shortList->listIndex(), -1);
}

}  // namespace
}  // namespace lumeno::tk

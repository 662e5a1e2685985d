// The form under a box is its last drawing while nothing it shows has changed; every change a
// handler makes before it opens the box shows under the box.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/key_rows.h"
#include "counted_label.h"
#include "headless/headless_backend.h"
#include "toolkit/frame.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/text_field.h"
#include "toolkit/toolkit.h"

namespace lumeno::tk {
namespace {

constexpr int kF2 = RowOf(Key::F2).code;
constexpr int kF3 = RowOf(Key::F3).code;

// A form of every kind of control; F2 on the list or the field runs `change` and then opens a
// box, and so does the menu's one entry.
struct BoxedForm {
  headless::HeadlessBackend backend;
  Toolkit toolkit{backend};
  Form form{"Boxed"};
  Frame& frame = form.Create<Frame>("Frame1", nullptr, Rect{1, 30, 8, 20});
  Label& inFrame = form.Create<Label>("Label2", &frame, Rect{1, 1, 1, 10}, Alignment::Left);
  Label& label = form.Create<Label>("Label1", nullptr, Rect{0, 2, 1, 20}, Alignment::Left);
  ListBox& list = form.Create<ListBox>("List1", nullptr, Rect{2, 2, 6, 12});
  ListBox& few = form.Create<ListBox>("List2", nullptr, Rect{12, 2, 6, 12});
  VScrollBar& bar = form.Create<VScrollBar>("Bar1", nullptr, Rect{2, 14, 6, 1});
  TextField& field = form.Create<TextField>("Text1", nullptr, Rect{10, 2, 1, 12}, 20);
  std::function<void(BoxedForm&)> change = [](BoxedForm&) {};

  BoxedForm() {
    MenuItem box;
    box.name = "mnuBox";
    box.caption = "&Box";
    form.menu().AddTitle("mnuMenu", "&Menu").items.push_back(box);
    label.SetCaption("a label");
    inFrame.SetCaption("framed");
    for (const char* item : {"one", "two", "three", "four", "five", "six"}) list.AddItem(item);
    list.SetListIndex(0);
    few.AddItem("alone");
    bar.SetMax(10);
    bar.SetValue(5);
    field.SetText("typed");
    list.on.keyDown = [this](int keyCode, int) {
      if (keyCode != kF2) return;
      change(*this);
      toolkit.MessageBox("Sure?", 1);
    };
    field.on.keyDown = list.on.keyDown;
    form.menu().FindItem("mnuBox")->click = [this] {
      change(*this);
      toolkit.MessageBox("Sure?", 1);
    };
  }

  // The screen with the box open after `keys`; the input ends there.
  std::vector<std::string> BoxOver(std::string_view keys) {
    backend.PushKeys(keys);
    toolkit.Show(form);
    return backend.Rows();
  }
};

TEST(FormDrawing, EveryChangeBeforeABoxShowsUnderIt) {
  struct Case {
    const char* what;
    std::function<void(BoxedForm&)> change;
  };
  const std::vector<Case> cases = {
      {"caption", [](BoxedForm& f) { f.label.SetCaption("another label"); }},
      {"marks",
       [](BoxedForm& f) {
         f.label.SetMarks({CaptionSpan{0, 1}});
       }},
      {"hidden", [](BoxedForm& f) { f.label.SetVisible(false); }},
      {"colour", [](BoxedForm& f) { f.label.SetBackColor(4); }},
      {"fore colour", [](BoxedForm& f) { f.label.SetForeColor(14); }},
      {"moved", [](BoxedForm& f) { f.label.SetLeft(5); }},
      {"widened", [](BoxedForm& f) { f.label.SetWidth(3); }},
      {"container hidden", [](BoxedForm& f) { f.frame.SetVisible(false); }},
      {"container moved", [](BoxedForm& f) { f.frame.SetTop(3); }},
      {"child of container", [](BoxedForm& f) { f.inFrame.SetCaption("inside"); }},
      {"list entry added", [](BoxedForm& f) { f.few.AddItem("added"); }},
      {"list entry removed", [](BoxedForm& f) { f.list.RemoveItem(0); }},
      {"list selection", [](BoxedForm& f) { f.list.SetListIndex(5); }},
      {"list unselected", [](BoxedForm& f) { f.list.SetListIndex(-1); }},
      {"list scrolled", [](BoxedForm& f) { f.list.ScrollBy(2); }},
      {"scroll bar", [](BoxedForm& f) { f.bar.SetValue(10); }},
      {"scroll bar range", [](BoxedForm& f) { f.bar.SetMax(1); }},
      {"text", [](BoxedForm& f) { f.field.SetText("other"); }},
      {"focus", [](BoxedForm& f) { f.form.SetFocus(f.field); }},
      {"form colour", [](BoxedForm& f) { f.form.backColor = 1; }},
      {"menu colour",
       [](BoxedForm& f) { f.toolkit.SetInterfaceColor(InterfaceColor::MenuBack, 3); }},
      {"flat look", [](BoxedForm& f) { f.toolkit.SetInterfaceColor(InterfaceColor::ThreeD, 0); }},
      {"menu title", [](BoxedForm& f) { f.form.menu().titles()[0].caption = "&Menu bar"; }},
      {"single lines", [](BoxedForm& f) { f.backend.doubleLines = false; }},
  };
  for (const char* keys : {"F2", "M-m Enter"}) {
    BoxedForm plain;
    const std::vector<std::string> unchanged = plain.BoxOver(keys);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " by " + keys);
      BoxedForm changed;
      changed.change = c.change;
      // The same form changed before it is first drawn: the screen a fresh drawing gives.
      BoxedForm fresh;
      c.change(fresh);
      const std::vector<std::string> expected = fresh.BoxOver(keys);
      const std::vector<std::string> got = changed.BoxOver(keys);
      EXPECT_EQ(got, expected);
      EXPECT_EQ(changed.backend.ForeColors(), fresh.backend.ForeColors());
      EXPECT_EQ(changed.backend.BackColors(), fresh.backend.BackColors());
      // The case shows in what is drawn, or it would prove nothing.
      EXPECT_TRUE(got != unchanged || changed.backend.ForeColors() != plain.backend.ForeColors() ||
                  changed.backend.BackColors() != plain.backend.BackColors());
    }
  }
}

TEST(FormDrawing, KeysTheFormTookBetweenBoxesShowUnderTheNextBox) {
  BoxedForm f;
  // Down moves the selection after the first box has gone; the second box shows it.
  f.BoxOver("F2 Esc Down F2");
  const std::vector<std::string> second = f.backend.Rows();
  BoxedForm fresh;
  fresh.list.SetListIndex(1);
  EXPECT_EQ(second, fresh.BoxOver("F2"));
  EXPECT_EQ(f.backend.ForeColors(), fresh.backend.ForeColors());
}

TEST(FormDrawing, TypingInAFieldShowsUnderTheNextBox) {
  BoxedForm f;
  f.form.SetFocus(f.field);
  f.BoxOver("x Left Left F2");
  BoxedForm fresh;
  fresh.form.SetFocus(fresh.field);
  fresh.field.SetText("typedx");
  KeyInput left;
  left.key = Key::Left;
  fresh.field.HandleKey(left);
  fresh.field.HandleKey(left);
  const std::vector<std::string> expected = fresh.BoxOver("F2");
  EXPECT_EQ(f.backend.Rows(), expected);
  EXPECT_EQ(f.backend.screen().cursor, fresh.backend.screen().cursor);
}

TEST(FormDrawing, AFormNothingChangedIsDrawnOnce) {
  headless::HeadlessBackend backend;
  Toolkit toolkit(backend);
  Form form("Counted");
  auto& label = form.Create<CountedLabel>("Label1", nullptr, Rect{2, 2, 1, 10}, Alignment::Left);
  auto& list = form.Create<ListBox>("List1", nullptr, Rect{4, 2, 6, 10});
  list.AddItem("one");
  list.on.keyDown = [&](int keyCode, int) {
    if (keyCode == kF2) toolkit.MessageBox("Sure?", 1);
    if (keyCode == kF3) label.SetCaption("changed");
  };
  // Two boxes, Home on the list (already at its first entry: nothing moves), a box.
  list.SetListIndex(0);
  backend.PushKeys("F2 Esc F2 Enter Home F2 Esc");
  toolkit.Show(form);
  EXPECT_EQ(label.draws, 1);
  backend.PushKeys("F3 F2 Esc");
  toolkit.Show(form);
  EXPECT_EQ(label.draws, 3);  // Show draws afresh; the caption once more
}

}  // namespace
}  // namespace lumeno::tk

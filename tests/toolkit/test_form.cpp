/*
 * Builds the sample form that the toolkit tests share and writes what happens to its controls into
 * a text log. The constructor creates the controls inside the form, binds the reference members to
 * them and fills the lists and the menu. Menu clicks are logged from the start, a control's events
 * only once Record has been called for it. The handlers capture `this`, so the form must stay at
 * the address where it was built.
 */
#include "test_form.h"

#include <sstream>

namespace lumeno::tk::test {
namespace {

// A stream writes 2.0 as "2", where std::to_string would give "2.000000" and clutter the log.
std::string Number(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

// Members are initialised in declaration order, so `form` must be declared before the controls,
// and `box` before the two labels that take it as parent.
TestForm::TestForm()
    : back(form.Create<Frame>("Back", nullptr, Rect{0, 0, 10, 40})),
      title(form.Create<Label>("Title", nullptr, Rect{1, 1, 1, 12}, Alignment::Center)),
      pages(form.Create<ListBox>("Pages", nullptr, Rect{2, 1, 6, 5})),
      chapters(form.Create<ListBox>("Chapters", nullptr, Rect{2, 7, 6, 5})),
      bar(form.Create<VScrollBar>("Bar", nullptr, Rect{2, 12, 6, 1})),
      box(form.Create<Frame>("Box", nullptr, Rect{2, 14, 6, 20})),
      inner(form.Create<Label>("Inner", &box, Rect{0, 0, 1, 18}, Alignment::Left)),
      wide(form.Create<Label>("Wide", &box, Rect{1, 10, 1, 12}, Alignment::Right)),
      count(form.Create<Label>("Count", nullptr, Rect{8, 1, 1, 5}, Alignment::Right)),
      secret(form.Create<Label>("Secret", nullptr, Rect{8, 7, 1, 5}, Alignment::Left)) {
  back.SetBackColor(3);
  title.SetCaption("Title");
  inner.SetCaption("inside");
  wide.SetCaption("0123456789AB");
  count.SetCaption("12");
  secret.SetCaption("TALK");
  secret.SetVisible(false);
  pages.SetTabIndex(0);
  chapters.SetTabIndex(1);
  bar.SetTabStop(false);
  for (const char* item : {"01", "02", "03", "04", "05", "06"}) pages.AddItem(item);
  for (const char* item : {"-C", "01", "02"}) chapters.AddItem(item);

  MenuTitle& menu = form.menu().AddTitle("men", "&Menu");
  // The name is copied because both the entry and its click handler need it after this call has
  // ended.
  const auto item = [this](std::string name, std::string caption, std::optional<Key> key,
                           bool enabled) {
    MenuItem entry{name, std::move(caption), key, enabled, {}};
    entry.click = [this, name] { log.push_back(name + ".Click"); };
    return entry;
  };
  menu.items.push_back(item("help", "&Help\tF1", Key::F1, true));
  menu.items.push_back(item("about", "&About", std::nullopt, true));
  menu.items.push_back(MenuItem{"s1", "-", std::nullopt, true, {}});
  menu.items.push_back(item("print", "&Print\tF2", Key::F2, false));
  menu.items.push_back(item("quit", "&Quit", std::nullopt, true));
}

void TestForm::Record(Control& control) {
  const std::string name = control.name();
  const ListBox* list = &control == &pages ? &pages : &control == &chapters ? &chapters : nullptr;
  // The index is read when the event arrives, so a line shows the selection as the handler found
  // it.
  const auto suffix = [list] {
    if (list == nullptr) return std::string();
    return " @" + std::to_string(list->listIndex());
  };
  const auto key = [this, name, suffix](const char* event) {
    // The event name is kept as a bare pointer, which holds because the callers pass string
    // literals.
    return [this, name, suffix, event](int code, int shift) {
      log.push_back(name + "." + event + " " + std::to_string(code) + " " + std::to_string(shift) +
                    suffix());
    };
  };
  const auto mouse = [this, name, suffix](const char* event) {
    return [this, name, suffix, event](int button, int shift, float x, float y) {
      log.push_back(name + "." + event + " " + std::to_string(button) + " " +
                    std::to_string(shift) + " " + Number(x) + " " + Number(y) + suffix());
    };
  };
  // Assigning replaces any handler the control already had.
  control.on.keyDown = key("KeyDown");
  control.on.keyUp = key("KeyUp");
  control.on.keyPress = [this, name, suffix](int ascii) {
    log.push_back(name + ".KeyPress " + std::to_string(ascii) + suffix());
  };
  control.on.mouseDown = mouse("MouseDown");
  control.on.mouseUp = mouse("MouseUp");
  control.on.click = [this, name] { log.push_back(name + ".Click"); };
}

std::string Padded(const std::string& utf8) {
  int cells = 0;
  // Counts characters by skipping UTF-8 continuation bytes, so a three-byte line-drawing character
  // is one cell. Text wider than the screen comes back uncut.
  for (const char ch : utf8) {
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++cells;
  }
  return utf8 + std::string(static_cast<std::size_t>(std::max(0, kScreenCols - cells)), ' ');
}

}  // namespace lumeno::tk::test

/*
 * Judges the viewer after one event by comparing its controls with each other and with the book's
 * bytes as the model reads them. Check first lets Expected turn the delivery into a demand on the
 * page shown, then tests the cells, focus, lists, bars and counter, then has CheckChapter fetch
 * the open chapter's record, from which the page count, title line and page text are verified. The
 * first mismatch comes back as text. The pressed control, the chapter record and the captions
 * carry over between calls, so one checker has to see the events of one run in order, starting
 * with the eventless delivery.
 */
#include "common/form_check.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "core/key_codes.h"
#include "core/number_text.h"

namespace lumeno::stress {
namespace {

// The first lines, which tell the pages of the test books apart.
std::string Shown(const PageLines& lines) {
  std::string text;
  for (std::size_t i = 0; i < 3; ++i) {
    std::string clean = lines[i];
    // A page past the end of the file reads as zero bytes, so it prints as rows of dots rather
    // than as NULs in the message.
    std::replace(clean.begin(), clean.end(), '\0', '.');
    text += "\n    |" + clean + "|";
  }
  return text;
}

// KeyCodes whose KeyUp on the page list shows the selected page: PgUp to Down, Left apart
// (Left moves the focus to the chapter list before the key comes up).
bool ShowsOnKeyUp(int keyCode) {
  using namespace key_code;
  return keyCode >= kPgUp && keyCode <= kDown && keyCode != kLeft;
}

}  // namespace

std::optional<std::string> CheckCells(const CellScreen& screen) {
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      const Cell& cell = screen.At(row, col);
      if (cell.fore > 15 || cell.back > 15) {
        return "cell " + std::to_string(row) + "," + std::to_string(col) + " has colours " +
               std::to_string(cell.fore) + "/" + std::to_string(cell.back);
      }
    }
  }
  if (screen.cursor) {
    const auto [row, col] = *screen.cursor;
    if (row < 0 || row >= kScreenRows || col < 0 || col >= kScreenCols) {
      return "cursor off the screen at " + std::to_string(row) + "," + std::to_string(col);
    }
  }
  return std::nullopt;
}

// Must run once per event, because it also tracks the mouse: a press stores its control in
// pressedOn_, and the next release takes it out again.
FormChecker::Expect FormChecker::Expected(const viewer::ViewerControls& c,
                                          const Delivery& delivery) {
  if (!delivery.event) return opensAtMark_ ? Expect::SelectedPage : Expect::FirstPageOfChapter;
  if (delivery.modal) {
    pressedOn_ = nullptr;  // a box or the menu used up any press
    return Expect::Anything;
  }
  // Keys leave pressedOn_ alone, so after a press on the page list, a key and then the release,
  // the release still demands the selected page.
  if (const auto* key = std::get_if<KeyInput>(&*delivery.event)) {
    // Tab, the menu's access key and the function keys have codes outside these.
    const int code = KeyCodeOf(*key);
    if (delivery.focus == &c.pageList && ShowsOnKeyUp(code)) return Expect::SelectedPage;
    if (delivery.focus == &c.chapterList &&
        (code == key_code::kEnter || code == key_code::kRight)) {
      return Expect::FirstPageOfChapter;
    }
    return Expect::Anything;
  }
  if (std::holds_alternative<WheelInput>(*delivery.event)) {
    // Over the page list or the page, the wheel shows the page it selects.
    for (const tk::Control* at = delivery.target; at != nullptr; at = at->container()) {
      // The target may be a control nested inside the page frame, hence the climb through its
      // containers.
      if (at == &c.pageList || at == &c.pageFrame) return Expect::SelectedPage;
    }
    return Expect::Anything;
  }
  const auto& mouse = std::get<MouseInput>(*delivery.event);
  if (mouse.action == MouseAction::Press) {
    // Row 0 is the menu bar; a press there is not remembered, so the release after it demands
    // nothing.
    pressedOn_ = mouse.row == 0 ? nullptr : delivery.target;
    // The right button shows the page on the press already. pressedOn_ stays set, so the release
    // demands the selected page once more.
    if (pressedOn_ == &c.pageList && mouse.button == MouseButton::Right) {
      return Expect::SelectedPage;
    }
    return Expect::Anything;
  }
  // Taking the press out makes a second release, or one without a press, end at Anything. For the
  // two lists the pressed control alone decides, wherever the button comes up; a caption counts
  // only when the release lands on it too.
  const tk::Control* pressed = std::exchange(pressedOn_, nullptr);
  if (pressed == &c.pageList) return Expect::SelectedPage;
  if (pressed == &c.chapterList) return Expect::FirstPageOfChapter;
  if (pressed == &c.pageCaption && delivery.target == &c.pageCaption) return Expect::SelectedPage;
  if (pressed == &c.chapterCaption && delivery.target == &c.chapterCaption) {
    return Expect::FirstPageOfChapter;
  }
  return Expect::Anything;
}

std::optional<std::string> FormChecker::CheckChapter(const viewer::Viewer& viewer) {
  const auto bytes = viewer.session.currentChapter().bytes();
  // The four-iterator form compares lengths as well, so the empty chapterBytes_ of the first call
  // does not match a real record. While the record stays the same, the search is skipped and
  // chapterOrdinal_ keeps its value.
  if (std::equal(bytes.begin(), bytes.end(), chapterBytes_.begin(), chapterBytes_.end())) {
    return std::nullopt;
  }
  // A new chapter record: it must be the one at some position of the chapter list.
  chapterBytes_.assign(bytes.begin(), bytes.end());
  chapterOrdinal_ = -1;
  const int entries = viewer.controls.chapterList.listCount();
  // Whole records in the file: 13900 bytes hold 100. The loop compares before it tests this limit,
  // so record 101, partly data and partly zero bytes, is still tried.
  const auto records = static_cast<std::int64_t>(model_.bytes().size() / kDirectoryLength);
  for (int ordinal = 1; ordinal <= entries && chapterOrdinal_ < 0; ++ordinal) {
    const auto number = model_.ChapterRecordNumber(ordinal);
    if (!number) continue;
    if (model_.Record(*number, kDirectoryLength) == chapterBytes_) chapterOrdinal_ = ordinal;
    // Record numbers grow with the ordinal; past the end of the file all read alike.
    if (*number > records) break;
  }
  if (chapterOrdinal_ < 0) return "the open chapter's record is no chapter of the book";
  return std::nullopt;
}

std::optional<std::string> FormChecker::Check(const viewer::Viewer& viewer,
                                              const CellScreen& screen, const Delivery& delivery) {
  // Comes before every return below, so that pressedOn_ follows the mouse even when another
  // invariant is broken.
  const Expect expect = Expected(viewer.controls, delivery);
  if (auto broken = CheckCells(screen)) return broken;

  const viewer::ViewerControls& c = viewer.controls;
  const tk::Control* focus = viewer.form.focus();
  // Beyond this test focus is not null, which the message about an opened chapter relies on.
  if (focus != &c.pageList && focus != &c.chapterList) {
    return "focus on " + (focus ? focus->name() : std::string("nothing"));
  }
  const int pages = c.pageList.listCount();
  const int chapters = c.chapterList.listCount();
  if (pages < 1 || c.pageList.listIndex() < 0 || c.pageList.listIndex() >= pages) {
    return "page list index " + std::to_string(c.pageList.listIndex()) + " of " +
           std::to_string(pages);
  }
  // Never without a selection, not even after an apostrophe on the first entry.
  if (c.chapterList.listIndex() < 0 || c.chapterList.listIndex() >= chapters) {
    return "chapter list index " + std::to_string(c.chapterList.listIndex()) + " of " +
           std::to_string(chapters);
  }
  // The bars hold 0..32767.
  if (c.pageIndicator.max() != std::min(pages, 32767) || c.pageIndicator.value() < 1 ||
      c.pageIndicator.value() > c.pageIndicator.max()) {
    return "page indicator " + std::to_string(c.pageIndicator.value()) + " of " +
           std::to_string(c.pageIndicator.max()) + " for " + std::to_string(pages) + " pages";
  }
  // Unlike the page indicator, which starts at 1, this one may stand at 0.
  if (c.chapterIndicator.max() != std::min(chapters, 32767) || c.chapterIndicator.value() < 0 ||
      c.chapterIndicator.value() > c.chapterIndicator.max()) {
    return "chapter indicator " + std::to_string(c.chapterIndicator.value()) + " of " +
           std::to_string(c.chapterIndicator.max()) + " for " + std::to_string(chapters) +
           " chapters";
  }
  // Five digits fill the counter; its leading blank then gives way.
  std::string pageCounter = SignedText(std::int64_t{pages});
  // " 12345" has six characters and becomes "12345", while " 1234" keeps its blank.
  if (pageCounter.size() > 5 && pageCounter.starts_with(' ')) pageCounter.erase(0, 1);
  if (c.pageCounter.caption() != pageCounter) {
    return "page counter '" + c.pageCounter.caption() + "' for " + std::to_string(pages) + " pages";
  }

  // Has to precede the reads below: it fills chapterBytes_, which is empty until the first call.
  if (auto broken = CheckChapter(viewer)) return broken;
  const std::int32_t pageBase = Int32At(chapterBytes_, 0);
  const std::int32_t pageCount = Int32At(chapterBytes_, 8);
  // The list takes the low 16 bits of the count as a signed number: 65541 gives 5 entries, while
  // 40000 gives -25536, which counts as 0.
  const auto listed = static_cast<std::int16_t>(static_cast<std::uint32_t>(pageCount) & 0xFFFFu);
  if (pages != std::max<int>(0, listed)) {
    return "the page list holds " + std::to_string(pages) + " entries for pageCount " +
           std::to_string(pageCount);
  }
  const std::string title = model_.BookTitle() + " - " + Trimmed(TextAt(chapterBytes_, 14, 54));
  if (c.titleLine.caption() != title) return "title line '" + c.titleLine.caption() + "'";

  PageLines captions;
  for (int line = 1; line <= 18; ++line) {
    captions[static_cast<std::size_t>(line - 1)] = c.PageLine(line).caption();
  }
  // The record number passes through a single on its way to the read.
  const std::int64_t selected =
      RoundedToInt32(static_cast<float>(std::int64_t{pageBase} + c.pageList.listIndex() + 1))
          .value_or(0);
  // Page records count from 1, so a pageBase of 20 with index 0 selects record 21. Beyond 16777216
  // a single can't hold every whole number: 16777217 becomes 16777216, and that record is the one
  // expected.
  const bool showsSelected = captions == model_.Page(selected);
  const bool unchanged = haveCaptions_ && captions == lastCaptions_;
  // Stored ahead of the verdicts below, so the next event is compared with the page now on screen
  // even if this one fails.
  lastCaptions_ = captions;
  haveCaptions_ = true;

  // Opening a chapter must also move the focus to the page list and select its first entry; the
  // right text alone is not enough.
  if (expect == Expect::FirstPageOfChapter &&
      (focus != &c.pageList || c.pageList.listIndex() != 0)) {
    return "a chapter opened, but the focus is on " + focus->name() +
           " and the page list's index is " + std::to_string(c.pageList.listIndex());
  }
  if (showsSelected) return std::nullopt;
  // The selection may move before its page is shown, so an event without a demand may leave the
  // old page standing. A changed page still has to be the selected one.
  if (expect == Expect::Anything && unchanged) return std::nullopt;
  return std::string(expect == Expect::Anything ? "the page on screen changed, "
                                                : "the selected page was not shown, ") +
         "selected record " + std::to_string(selected) + " (chapter " +
         std::to_string(chapterOrdinal_) + ", entry " + std::to_string(c.pageList.listIndex()) +
         "); on screen:" + Shown(captions) + "\n  expected:" + Shown(model_.Page(selected));
}

}  // namespace lumeno::stress

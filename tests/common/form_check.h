// The invariants of the viewer form, checked after every event of a random run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/book_model.h"
#include "core/cell_screen.h"
#include "core/input_event.h"
#include "viewer/viewer.h"

namespace lumeno::stress {

// How the event just handled was delivered.
struct Delivery {
  std::optional<InputEvent> event;      // none: the state right after start-up
  bool modal = false;                   // a box or the menu took it
  const tk::Control* focus = nullptr;   // the control that had the focus
  const tk::Control* target = nullptr;  // for the mouse and the wheel: the control under it
};

class FormChecker {
 public:
  // `opensAtMark`: the book may open at a book mark, any page, rather than at the first.
  explicit FormChecker(const BookModel& model, bool opensAtMark = false)
      : model_(model), opensAtMark_(opensAtMark) {}

  // The first broken invariant, described; nullopt when all hold.
  std::optional<std::string> Check(const viewer::Viewer& viewer, const CellScreen& screen,
                                   const Delivery& delivery);

 private:
  enum class Expect { Anything, SelectedPage, FirstPageOfChapter };
  Expect Expected(const viewer::ViewerControls& controls, const Delivery& delivery);
  std::optional<std::string> CheckChapter(const viewer::Viewer& viewer);

  const BookModel& model_;
  bool opensAtMark_;
  PageLines lastCaptions_{};
  bool haveCaptions_ = false;
  // The control a mouse button went down on outside boxes and the menu.
  const tk::Control* pressedOn_ = nullptr;
  // The open chapter as last matched against the book: its record and its list position.
  std::vector<std::uint8_t> chapterBytes_;
  int chapterOrdinal_ = -1;
};

// The cells hold colours 0-15 and the cursor, if any, stands on the 80x25 screen.
std::optional<std::string> CheckCells(const CellScreen& screen);

}  // namespace lumeno::stress

/*
 * Turns the feature set into enabled menu items, each bound to its operation, and into one handler
 * that restores kept state when the form is shown. The handlers hold a reference to the
 * FeatureView, so that object must live as long as they can be called.
 */
#include "viewer/feature_menu.h"

#include <functional>

#include "viewer/book_marks.h"
#include "viewer/color_save.h"
#include "viewer/feature_view.h"
#include "viewer/find.h"
#include "viewer/reader_store.h"
#include "viewer/screen_save.h"
#include "viewer/word_count.h"

namespace lumeno::viewer {
namespace {

void Enable(tk::MenuItem& item, std::function<void()> click) {
  item.enabled = true;
  item.click = std::move(click);
}

}  // namespace

void AttachFeatures(const FeatureView& f, const ViewerMenu& menu) {
  using build::Feature;
  const build::Features features = f.setup.features;
  if (features.Has(Feature::kFind)) {
    Enable(menu.find, [&f] { FindBox(f); });
    menu.find.shortcutClick = [&f] { FindNext(f); };
    Enable(menu.returnToFind, [&f] { ReturnToFindStart(f); });
  }
  if (features.Has(Feature::kMarks)) {
    Enable(menu.setMark, [&f] { SetBookMark(f); });
    Enable(menu.goToMark, [&f] { GoToBookMark(f); });
  }
  if (features.Has(Feature::kCount)) Enable(menu.count, [&f] { WordLineCount(f); });
  if (features.Has(Feature::kScreenSave)) Enable(menu.screenSave, [&f] { DiskScreenSave(f); });
  if (features.Has(Feature::kColorSave)) Enable(menu.colorSave, [&f] { CurrentColorSave(f); });

  // With neither feature there is nothing to restore, so form.shown is left as it was.
  if (!features.Has(Feature::kColorSave) && !features.Has(Feature::kMarks)) return;
  // The state file read once for both.
  f.book.form.shown = [&f, features] {
    // `features` is captured by value because the local it comes from is gone when this runs.
    const ReaderState kept = LoadReaderState(f);
    if (features.Has(Feature::kColorSave)) RestoreSavedColors(f, kept);
    if (features.Has(Feature::kMarks)) OpenAtBookMark(f, kept);
  };
}

}  // namespace lumeno::viewer

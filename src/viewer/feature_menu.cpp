#include "viewer/feature_menu.h"

#include <functional>

#include "viewer/book_marks.h"
#include "viewer/color_save.h"
#include "viewer/find.h"
#include "viewer/screen_save.h"
#include "viewer/viewer.h"
#include "viewer/word_count.h"

namespace lumeno::viewer {
namespace {

void Enable(Viewer& viewer, const char* name, std::function<void()> click) {
  tk::MenuItem* item = viewer.form.menu().FindItem(name);
  item->enabled = true;
  item->click = std::move(click);
}

}  // namespace

void AttachFeatures(Viewer& v) {
  using build::Feature;
  const build::Features features = v.setup.features;
  if (features.Has(Feature::kFind)) {
    Enable(v, "mensearch", [&v] { FindBox(v); });
    v.form.menu().FindItem("mensearch")->shortcutClick = [&v] { FindNext(v); };
    Enable(v, "retsearch", [&v] { ReturnToFindStart(v); });
  }
  if (features.Has(Feature::kMarks)) {
    Enable(v, "setmark", [&v] { SetBookMark(v); });
    Enable(v, "gomark", [&v] { GoToBookMark(v); });
  }
  if (features.Has(Feature::kCount)) Enable(v, "coun", [&v] { WordLineCount(v); });
  if (features.Has(Feature::kScreenSave)) Enable(v, "screedisk", [&v] { DiskScreenSave(v); });
  if (features.Has(Feature::kColorSave)) Enable(v, "defsave", [&v] { CurrentColorSave(v); });

  // What the reader's state gives the book once it is open.
  if (!features.Has(Feature::kColorSave) && !features.Has(Feature::kMarks)) return;
  v.form.shown = [&v, features] {
    if (features.Has(Feature::kColorSave)) RestoreSavedColors(v);
    if (features.Has(Feature::kMarks)) OpenAtBookMark(v);
  };
}

}  // namespace lumeno::viewer

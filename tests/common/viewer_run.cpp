/*
 * Drives the viewer from the backend side: every request for input is the moment to judge what the
 * event before it has done. NextEvent checks the form, lets the watch look, then pulls an event
 * from the source and notes how it will arrive. RunEnd is shared by reference: NextEvent fills in
 * the progress and the first broken invariant, RunViewer the exit code and the closing lines. The
 * viewer is built on the backend, so it can be attached to it only afterwards, before Show starts.
 */
#include "common/viewer_run.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <variant>

#include "common/form_check.h"
#include "core/program_end.h"
#include "headless/headless_backend.h"
#include "toolkit/toolkit.h"
#include "viewer/viewer.h"

namespace lumeno::stress {
namespace {

constexpr std::size_t kRecentKept = 40;

std::string ModifierPrefix(const Modifiers& mods) {
  return std::string(mods.shift ? "S-" : "") + (mods.ctrl ? "C-" : "") + (mods.alt ? "M-" : "");
}

// Feeds the viewer from the source and checks the form before taking each next event,
// that is once the event before has been handled completely.
class CheckingBackend final : public headless::HeadlessBackend {
 public:
  CheckingBackend(const EventSource& source, const BookModel* model, const Watch& watch,
                  bool opensAtMark, RunEnd& end)
      : source_(source), watch_(watch), end_(end) {
    // Without a model checker_ stays empty, and NextEvent skips the check but still records
    // events.
    if (model != nullptr) checker_.emplace(*model, opensAtMark);
  }

  void Attach(const viewer::Viewer& viewer) { viewer_ = &viewer; }

  std::optional<InputEvent> NextEvent() override {
    // Later requests end the input as well, so the first broken invariant is never overwritten.
    if (!end_.broken.empty()) return std::nullopt;
    const bool modal = viewer_ != nullptr && viewer_->toolkit.boxOpen();
    if (!modal) end_.formShown = true;
    if (checker_ && viewer_ != nullptr) {
      // delivery_ still describes the event handled last, as it is refilled further down; on the
      // first call it holds its defaults.
      if (auto broken = checker_->Check(*viewer_, screen(), delivery_)) {
        end_.broken = *broken;
        return std::nullopt;
      }
    }
    if (watch_ && viewer_ != nullptr) watch_(*viewer_);
    std::optional<InputEvent> event = source_();
    if (!event) return std::nullopt;
    delivery_.event = event;
    delivery_.modal = modal;
    // Cleared so that a key does not inherit the target of the click before it.
    delivery_.focus = nullptr;
    delivery_.target = nullptr;
    if (viewer_ != nullptr) {
      // Taken before the event is returned, since handling it may move the focus.
      delivery_.focus = viewer_->form.focus();
      if (const auto* mouse = std::get_if<MouseInput>(&*event)) {
        delivery_.target = viewer_->form.ControlAt(mouse->row, mouse->col);
      }
      if (const auto* wheel = std::get_if<WheelInput>(&*event)) {
        delivery_.target = viewer_->form.ControlAt(wheel->row, wheel->col);
      }
    }
    ++end_.events;
    // Recorded before the event is handled, so one that ends the program is still counted and
    // listed last.
    end_.recent.push_back(Describe(*event) + (modal ? " (in a box or the menu)" : ""));
    if (end_.recent.size() > kRecentKept) end_.recent.pop_front();
    return event;
  }

 private:
  const EventSource& source_;
  const Watch& watch_;
  RunEnd& end_;
  std::optional<FormChecker> checker_;
  const viewer::Viewer* viewer_ = nullptr;
  Delivery delivery_;
};

}  // namespace

RunEnd RunViewer(const std::filesystem::path& dir, const EventSource& source,
                 const BookModel* model, const Watch& watch, const viewer::ReaderSetup& setup) {
  RunEnd end;
  CheckingBackend backend(source, model, watch, setup.features.Has(build::Feature::kMarks), end);
  tk::Toolkit toolkit(backend);
  viewer::Viewer viewer(toolkit, {dir.string()}, dir.string(), setup);
  backend.Attach(viewer);
  try {
    toolkit.Show(viewer.form);
  } catch (const ProgramEnd& programEnd) {
    // When Show returns without this exception, exitCode stays nullopt.
    end.exitCode = programEnd.exitCode;
  }
  end.lines = backend.lines();
  return end;
}

std::string Describe(const InputEvent& event) {
  if (const auto* key = std::get_if<KeyInput>(&event)) {
    std::string name = ModifierPrefix(key->mods);
    if (key->key != Key::Char) return name + std::string(KeyName(key->key));
    // Codes up to 32 and from 127 on are spelled as numbers: Ctrl with a space reads "C-char 32".
    if (key->ch > 32 && key->ch < 127) return name + static_cast<char>(key->ch);
    return name + "char " + std::to_string(key->ch);
  }
  if (const auto* wheel = std::get_if<WheelInput>(&event)) {
    return ModifierPrefix(wheel->mods) +
           (wheel->turn == WheelTurn::Up ? "wheel up " : "wheel down ") +
           std::to_string(wheel->row) + "," + std::to_string(wheel->col);
  }
  const auto& mouse = std::get<MouseInput>(event);
  return ModifierPrefix(mouse.mods) + (mouse.button == MouseButton::Left ? "L " : "R ") +
         (mouse.action == MouseAction::Press ? "press " : "release ") + std::to_string(mouse.row) +
         "," + std::to_string(mouse.col);
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, as the first iterator is then at the end
  // already.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace lumeno::stress

#include "terminal/terminal_backend.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "core/program_end.h"
#include "terminal/console_profile.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_input.h"
#include "terminal/terminal_startup.h"
#include "terminal/utf8_probe.h"

namespace lumeno::tk {
namespace {

constexpr std::chrono::milliseconds kProbeLimit{200};
// Keys already on their way when a message came up do not count as its answer.
constexpr std::chrono::milliseconds kTypeAheadPause{300};

class TerminalBackend final : public Backend {
 public:
  TerminalBackend(std::unique_ptr<platform::TerminalDevice> device, const TerminalProfile& profile,
                  Charset charset)
      : device_(std::move(device)),
        clear_(ClearSequence(profile)),
        charset_(charset),
        input_(*device_, profile.keys,
               InputCharset{.utf8 = charset == Charset::Utf8,
                            .metaSetsEighthBit = profile.metaSetsEighthBit}),
        display_(*device_, profile, charset) {}
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;
  ~TerminalBackend() override { LeaveFullScreen(); }

  void Present(const CellScreen& screen) override {
    if (fullScreen_) display_.Show(screen);
  }

  std::optional<InputEvent> NextEvent() override {
    while (fullScreen_) {
      auto item = input_.Next();
      if (!item) return std::nullopt;
      if (std::holds_alternative<Resized>(*item)) {
        display_.Resize();
        continue;
      }
      InputEvent event = std::get<InputEvent>(*item);
      // While the notice shows, the form is not there to take keys or clicks: they are
      // dropped, not kept for later, but for the keys that leave.
      if (display_.TooSmall()) {
        const auto* key = std::get_if<KeyInput>(&event);
        if (key != nullptr && LeavesTooSmallNotice(*key)) LeaveAtNotice();
        continue;
      }
      // Like the pointer of a PC screen, it stops at the edges of the 80x25 cells.
      const auto onScreen = [this](int& row, int& col) {
        row = std::clamp(row - display_.Top(), 0, kScreenRows - 1);
        col = std::clamp(col - display_.Left(), 0, kScreenCols - 1);
      };
      if (auto* mouse = std::get_if<MouseInput>(&event)) onScreen(mouse->row, mouse->col);
      if (auto* wheel = std::get_if<WheelInput>(&event)) onScreen(wheel->row, wheel->col);
      return event;
    }
    return std::nullopt;
  }

  bool ShowsDoubleLines() const override { return charset_ == Charset::Utf8; }

  void LeaveFullScreen() override {
    if (!fullScreen_) return;
    fullScreen_ = false;
    display_.Leave();
    device_->DisarmRestore();
  }

  void ClearScreen() override {
    LeaveFullScreen();
    if (device_->Kind() == platform::DeviceKind::kCellConsole) {
      device_->ClearPlainScreen();
    } else {
      device_->Write(clear_);
    }
  }

  void WriteLine(std::string_view cp437) override {
    LeaveFullScreen();  // plain text never goes into the full screen
    device_->Write(PlainText(cp437, charset_) + "\n");
  }

  void WriteLines(const std::vector<std::string>& cp437) override {
    LeaveFullScreen();
    std::string text;
    for (const std::string& line : cp437) {
      text += PlainText(line, charset_);
      text += '\n';
    }
    device_->Write(text);
  }

  void WaitForAnyKey() override {
    if (!fullScreen_) {
      device_->WaitForOneKey(kTypeAheadPause);
      return;
    }
    // Still on the full screen, whose modes already read keys one by one without echo.
    std::this_thread::sleep_for(kTypeAheadPause);
    device_->DiscardTypeAhead();
    while (const auto event = NextEvent()) {
      if (std::holds_alternative<KeyInput>(*event)) return;
    }
  }

 private:
  // The reader gave up on a terminal that stays too small: the terminal back as it was,
  // the plain screen cleared as at every end (without an alternate screen the notice
  // would stay), the notice once more as one line, and the program ends.
  [[noreturn]] void LeaveAtNotice() {
    const std::string notice = display_.Notice();
    ClearScreen();
    WriteLine(notice);
    throw ProgramEnd{1};
  }

  std::unique_ptr<platform::TerminalDevice> device_;  // first made, last gone
  std::string clear_;
  Charset charset_;
  TerminalInput input_;
  TerminalDisplay display_;
  bool fullScreen_ = true;
};

// When the locale says UTF-8, that is trusted; otherwise the terminal is asked. So it is
// what `questions` ask. Both on the full screen and in raw mode, within one short limit for
// a terminal that never answers; one that does not answer keeps UTF-8 and its profile.
// Returns the charset; the answers go into `profile`.
Charset ProbeTerminal(platform::TerminalDevice& device, TerminalProfile& profile, Charset locale,
                      const TerminalQuestions& questions) {
  if (locale == Charset::Utf8 && !questions.any()) return locale;
  Charset charset = locale;
  device.UseRawModes();
  device.Write(WithoutPadding(profile.smcup));
  const auto deadline = std::chrono::steady_clock::now() + kProbeLimit;
  if (locale != Charset::Utf8) {
    charset = ProbeUtf8(device, deadline).value_or(true) ? Charset::Utf8 : locale;
  }
  TakeAnswers(profile, AskTerminal(device, questions, deadline));
  device.UseSavedModes();
  return charset;
}

}  // namespace

std::unique_ptr<Backend> StartFullScreen(std::unique_ptr<platform::TerminalDevice> device,
                                         TerminalProfile profile, Charset locale,
                                         std::string& error, const TerminalQuestions& questions) {
  // Until the full screen is entered, a stop or a resume takes just the modes.
  device->ArmRestore(RestoreSequenceBeforeEntering(profile), {});
  const Charset charset = ProbeTerminal(*device, profile, locale, questions);
  if (!device->WatchResizes(error)) {
    device->RestoreNow();
    return nullptr;
  }
  return std::make_unique<TerminalBackend>(std::move(device), profile, charset);
}

std::unique_ptr<Backend> OpenTerminalBackend(std::string& error) {
  std::unique_ptr<platform::TerminalDevice> device = platform::OpenTerminalDevice(error);
  if (!device) return nullptr;
  // A console knows its own type, and takes UTF-16 whatever its code page: neither TERM
  // nor the locale has a say.
  if (device->Kind() != platform::DeviceKind::kTerminal) {
    if (!device->SaveModes()) {
      error = "the console's modes cannot be read";
      return nullptr;
    }
    TerminalProfile profile = ConsoleProfile(device->Kind());
    return StartFullScreen(std::move(device), std::move(profile), Charset::Utf8, error);
  }
  std::optional<TerminalProfile> profile = CheckTerminal(error);
  if (!profile) return nullptr;
  if (!device->SaveModes()) {
    error = "the terminal's modes cannot be read";
    return nullptr;
  }
  const char* term = std::getenv("TERM");  // CheckTerminal found it set
  const TerminalQuestions questions = QuestionsFor(term, *profile);
  return StartFullScreen(std::move(device), std::move(*profile), LocaleCharsetOfEnvironment(),
                         error, questions);
}

}  // namespace lumeno::tk

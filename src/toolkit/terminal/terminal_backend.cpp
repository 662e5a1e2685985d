#include "toolkit/terminal/terminal_backend.h"

#include <algorithm>
#include <cstdio>

#include <termios.h>
#include <unistd.h>

#include "core/program_end.h"
#include "toolkit/terminal/plain_output.h"
#include "toolkit/terminal/terminal_codes.h"
#include "toolkit/terminal/terminal_display.h"
#include "toolkit/terminal/terminal_input.h"
#include "toolkit/terminal/terminal_modes.h"
#include "toolkit/terminal/terminal_restore.h"
#include "toolkit/terminal/terminal_startup.h"
#include "toolkit/terminal/utf8_probe.h"

namespace lumeno::tk {
namespace {

constexpr std::chrono::milliseconds kProbeLimit{200};

class TerminalBackend final : public Backend {
 public:
  TerminalBackend(std::string clear, Charset charset, std::unique_ptr<TerminalInput> input,
                  std::unique_ptr<TerminalDisplay> display)
      : clear_(std::move(clear)),
        charset_(charset),
        input_(std::move(input)),
        display_(std::move(display)) {}
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;
  ~TerminalBackend() override { LeaveFullScreen(); }

  void Present(const CellScreen& screen) override {
    if (fullScreen_) display_->Show(screen);
  }

  std::optional<InputEvent> NextEvent() override {
    while (fullScreen_) {
      auto item = input_->Next();
      if (!item) return std::nullopt;
      if (std::holds_alternative<Resized>(*item)) {
        display_->Resize();
        continue;
      }
      InputEvent event = std::get<InputEvent>(*item);
      // While the notice shows, the form is not there to take keys or clicks: they are
      // dropped, not kept for later, but for the keys that leave.
      if (display_->TooSmall()) {
        const auto* key = std::get_if<KeyInput>(&event);
        if (key != nullptr && LeavesTooSmallNotice(*key)) LeaveAtNotice();
        continue;
      }
      if (auto* mouse = std::get_if<MouseInput>(&event)) {
        // Like the pointer of a PC screen, it stops at the edges of the 80x25 cells.
        mouse->row = std::clamp(mouse->row - display_->Top(), 0, kScreenRows - 1);
        mouse->col = std::clamp(mouse->col - display_->Left(), 0, kScreenCols - 1);
      }
      return event;
    }
    return std::nullopt;
  }

  void LeaveFullScreen() override {
    if (!fullScreen_) return;
    fullScreen_ = false;
    display_->Leave();
    DisarmTerminalRestore();
  }

  void ClearScreen() override {
    LeaveFullScreen();
    WriteToTerminal(clear_);
  }

  void WriteLine(std::string_view cp437) override {
    LeaveFullScreen();  // plain text never goes into the full screen
    WriteToTerminal(PlainText(cp437, charset_) + "\n");
  }

  void WaitForAnyKey() override {
    if (!fullScreen_) {
      WaitForOneKey();
      return;
    }
    // Still on the full screen, whose modes already read keys one by one without echo.
    DiscardTypeAhead();
    while (const auto event = NextEvent()) {
      if (std::holds_alternative<KeyInput>(*event)) return;
    }
  }

 private:
  // The reader gave up on a terminal that stays too small: the terminal back as it was,
  // the plain screen cleared as at every end (without an alternate screen the notice
  // would stay), the notice once more as one line, and the program ends.
  [[noreturn]] void LeaveAtNotice() {
    const std::string notice = display_->Notice() + "\n";
    ClearScreen();
    std::fputs(notice.c_str(), stderr);
    throw ProgramEnd{1};
  }

  std::string clear_;
  Charset charset_;
  std::unique_ptr<TerminalInput> input_;
  std::unique_ptr<TerminalDisplay> display_;
  bool fullScreen_ = true;
};

// When the locale says UTF-8, that is trusted; otherwise the terminal is asked, on the
// full screen and in raw mode, with a short limit for a terminal that never answers. One
// that does not answer keeps UTF-8.
Charset TerminalCharset(const TerminalProfile& profile, const TerminalModes& saved) {
  const Charset locale = LocaleCharsetOfEnvironment();
  if (locale == Charset::Utf8) return locale;
  ApplyModes(RunningModes(saved));
  WriteToTerminal(WithoutPadding(profile.smcup));
  const std::optional<bool> utf8 = ProbeUtf8(kProbeLimit);
  ApplyModes(saved);
  return utf8.value_or(true) ? Charset::Utf8 : locale;
}

}  // namespace

std::unique_ptr<Backend> OpenTerminalBackend(std::string& error) {
  auto profile = CheckTerminal(error);
  if (!profile) return nullptr;
  const std::optional<TerminalModes> current = CurrentModes();
  if (!current) {
    error = "the terminal's modes cannot be read";
    return nullptr;
  }
  const TerminalModes& modes = *current;
  InstallTerminalRestore();
  // Until the charset is known, a stop or a resume takes just the modes.
  ArmTerminalRestore(RestoreSequence(*profile), modes, {}, RunningModes(modes));
  const Charset charset = TerminalCharset(*profile, modes);
  ArmTerminalRestore(RestoreSequence(*profile), modes,
                     EnterSequence(*profile, charset != Charset::Utf8), RunningModes(modes));
  auto input = TerminalInput::Open(profile->keys,
                                   InputCharset{.utf8 = charset == Charset::Utf8,
                                                .metaSetsEighthBit = profile->metaSetsEighthBit},
                                   error);
  if (!input) {
    RestoreTerminalNow();
    return nullptr;
  }
  auto display = std::make_unique<TerminalDisplay>(*profile, modes, charset);
  return std::make_unique<TerminalBackend>(ClearSequence(*profile), charset, std::move(input),
                                           std::move(display));
}

}  // namespace lumeno::tk

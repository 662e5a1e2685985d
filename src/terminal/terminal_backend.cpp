#include "terminal/terminal_backend.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/program_end.h"
#include "terminal/capability_parameters.h"
#include "terminal/cell_console_backend.h"
#include "terminal/console_profile.h"
#include "terminal/terminal_codes.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_input.h"
#include "terminal/terminal_startup.h"
#include "terminal/utf8_probe.h"

namespace lumeno::terminal {
namespace {

// Answers due by now at the latest: a reader who leaves sooner waits for them that long,
// so that they do not come after the program, to the shell.
constexpr std::chrono::milliseconds kAnswerLimit{200};
// Answers on their way longer than this are late: from then on an unfinished sequence is
// keys again, and settles after the Esc timeout.
constexpr std::chrono::seconds kAnswersDue{2};
// The UTF-8 probe's row: its reports there are never a key's form (F3 with modifiers
// reports row 1).
constexpr int kProbeRow = 2;
// More than every answer together: the rest would be a terminal gone wrong.
constexpr std::size_t kLongestAnswers = 4096;

InputCharset InputCharsetOf(const TerminalProfile& profile, Charset charset) {
  return {.utf8 = charset == Charset::Utf8, .metaSetsEighthBit = profile.metaSetsEighthBit};
}

// What the terminal is asked as the full screen starts, and whose answers are still out.
struct Asked {
  std::string questions;
  bool probe = false;    // whether it decodes UTF-8
  bool profile = false;  // the TerminalQuestions, closed by the device attributes
  bool any() const { return probe || profile; }
};

class TerminalBackend final : public tk::Backend {
 public:
  TerminalBackend(std::unique_ptr<platform::TerminalDevice> device, TerminalProfile&& profile,
                  Charset charset, Asked asked)
      : device_(std::move(device)),
        profile_(std::move(profile)),
        charset_(charset),
        // The keys are the decoder's alone: nothing else reads them from the profile.
        input_(*device_, std::move(profile_.keys), InputCharsetOf(profile_, charset)),
        display_(*device_, profile_, charset),
        asked_(std::move(asked)) {
    // Nothing waits for an answer: the questions go out with the first screen, drawn as
    // TERM and the locale say, and the answers are taken when they come.
    display_.AskWithFirstScreen(std::exchange(asked_.questions, {}));
    NoteQuestionsSent();
  }
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;
  ~TerminalBackend() override { LeaveFullScreen(); }

  void Present(const CellScreen& screen) override {
    if (!fullScreen_) return;
    display_.Show(screen);
    NoteQuestionsSent();
  }

  std::optional<InputEvent> NextEvent() override {
    while (fullScreen_) {
      auto item = input_.Next();
      if (!item) return std::nullopt;
      if (std::holds_alternative<Answered>(*item)) {
        TakeAnswers(input_.TakeAnswers());
        continue;
      }
      if (std::holds_alternative<Resized>(*item)) {
        display_.Resize();
        NoteQuestionsSent();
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
      IntoFormCells(event, display_.Top(), display_.Left());
      return event;
    }
    return std::nullopt;
  }

  bool ShowsDoubleLines() const override { return charset_ == Charset::Utf8; }

  void LeaveFullScreen() override {
    if (!fullScreen_) return;
    AwaitDueAnswers();
    fullScreen_ = false;
    display_.Leave();
    device_->DisarmRestore();
  }

  void ClearScreen() override {
    LeaveFullScreen();
    device_->Write(ClearSequence(profile_));
  }

  void WriteLine(std::string_view cp437) override {
    LeaveFullScreen();  // plain text never goes into the full screen
    device_->Write(PlainText(cp437, charset_) + "\n");
  }

  void WriteLines(const std::vector<std::string>& cp437) override {
    LeaveFullScreen();
    device_->Write(PlainLines(cp437, charset_));
  }

  void WaitForAnyKey() override { WaitForAnyKeyOn(*device_, fullScreen_, *this); }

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

  // The questions went out with the first screen drawn: the answers are due from then on.
  void NoteQuestionsSent() {
    if (asked_.any() && !sentAt_ && !display_.QuestionsPending()) {
      sentAt_ = std::chrono::steady_clock::now();
      input_.AnswersDue(*sentAt_ + kAnswersDue);
    }
  }

  // Answers in `bytes`: each question's are taken once they are whole, and only what they
  // change is redrawn. Answers after that, or past any sane length, are passed over.
  void TakeAnswers(std::string_view bytes) {
    if (!asked_.any()) return;
    answers_.append(bytes);
    if (answers_.size() > kLongestAnswers) {
      asked_ = {};
      input_.AnswersDue(std::nullopt);
      return;
    }
    Charset charset = charset_;
    if (asked_.probe) {
      if (const std::optional<bool> utf8 = Utf8FromAnswers(answers_)) {
        asked_.probe = false;
        if (*utf8) charset = Charset::Utf8;
      }
    }
    std::optional<TerminalAnswers> told;
    if (asked_.profile) {
      if (TerminalAnswers answers = AnswersFrom(answers_); answers.complete) {
        asked_.profile = false;
        told = std::move(answers);
      }
    }
    if (!asked_.any()) input_.AnswersDue(std::nullopt);
    if (!told && charset == charset_) return;
    const int colors = profile_.colors;
    const int pairs = profile_.pairs;
    const bool directColour = profile_.directColour;
    // xterm's Meta mode went out on TERM's word; a terminal that names itself otherwise
    // gets its own setting back.
    std::string metaOff = profile_.metaSendsEscapeOff;
    if (told) terminal::TakeAnswers(profile_, *told);
    if (!profile_.metaSendsEscapeOff.empty()) metaOff.clear();
    const bool redraw = charset != charset_ || profile_.colors != colors ||
                        profile_.pairs != pairs || profile_.directColour != directColour;
    charset_ = charset;
    if (redraw || !metaOff.empty()) display_.Retake(profile_, charset_, redraw);
    if (!metaOff.empty()) device_->Write(metaOff);
    input_.UseCharset(InputCharsetOf(profile_, charset_));
  }

  // Leaving before the answers could come: they are waited for as long as they may still
  // be on their way, and taken as ever.
  void AwaitDueAnswers() {
    if (!sentAt_) return;
    const auto deadline = *sentAt_ + kAnswerLimit;
    bool more = true;
    while (more && asked_.any() && std::chrono::steady_clock::now() < deadline) {
      more = input_.AwaitInput(deadline);
      TakeAnswers(input_.TakeAnswers());
    }
    asked_ = {};
    input_.AnswersDue(std::nullopt);
  }

  std::unique_ptr<platform::TerminalDevice> device_;  // first made, last gone
  TerminalProfile profile_;                           // as the answers so far correct it
  Charset charset_;
  TerminalInput input_;
  TerminalDisplay display_;
  Asked asked_;
  std::optional<std::chrono::steady_clock::time_point> sentAt_;
  std::string answers_;
  bool fullScreen_ = true;
};

}  // namespace

std::unique_ptr<tk::Backend> StartFullScreen(std::unique_ptr<platform::TerminalDevice> device,
                                             TerminalProfile profile, Charset locale,
                                             std::string& error,
                                             const TerminalQuestions& questions) {
  // Until the full screen is entered, a stop or a resume takes just the modes.
  device->ArmRestore(RestoreSequenceBeforeEntering(profile), {});
  if (!device->WatchResizes(error)) {
    device->RestoreNow();
    return nullptr;
  }
  // Where the locale does not say UTF-8 the terminal is asked, and until it answers the
  // screen is drawn in the locale's characters.
  Asked asked{.questions = {}, .probe = locale != Charset::Utf8, .profile = questions.any()};
  if (asked.probe) {
    asked.questions = WithoutPadding(ExpandCapability(profile.cup, kProbeRow, 0));
    asked.questions += kUtf8Probe;
  }
  asked.questions += QuestionText(questions);
  return std::make_unique<TerminalBackend>(std::move(device), std::move(profile), locale,
                                           std::move(asked));
}

std::unique_ptr<tk::Backend> OpenTerminalBackend(const platform::TerminalEnvironment& environment,
                                                 std::string& error, std::string& warning) {
  std::unique_ptr<platform::TerminalDevice> device = platform::OpenTerminalDevice(error);
  if (!device) return nullptr;
  // A console knows its own type, and takes UTF-16 whatever its code page: neither TERM
  // nor the locale has a say. One without virtual-terminal processing takes cells.
  if (device->Kind() == platform::DeviceKind::kConsole) {
    if (!device->SaveModes()) {
      error = "the console's modes cannot be read";
      return nullptr;
    }
    if (platform::CellOutput* cells = device->Cells()) {
      return StartCellConsole(std::move(device), *cells, error);
    }
    return StartFullScreen(std::move(device), ConsoleProfile(), Charset::Utf8, error);
  }
  std::optional<TerminalProfile> profile = CheckTerminal(environment, error, warning);
  if (!profile) return nullptr;
  if (!device->SaveModes()) {
    error = "the terminal's modes cannot be read";
    return nullptr;
  }
  const TerminalQuestions questions = QuestionsFor(environment.term, *profile);
  return StartFullScreen(std::move(device), std::move(*profile), LocaleCharsetOf(environment),
                         error, questions);
}

}  // namespace lumeno::terminal

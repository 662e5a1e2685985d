// The full screen started on a terminal device that keeps everything it was asked to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/terminal_device.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_backend.h"
#include "terminal/terminal_profile.h"
#include "terminal/terminal_startup.h"

namespace lumeno::terminal {
namespace {

// The tests search for these two strings in what the device was sent. Xterm() puts the save at the
// front of the string that switches the mode on, so finding it there shows that the reader's
// setting was stored before it was changed.
constexpr std::string_view kMetaSave = "\033[?1036s";
constexpr std::string_view kMetaRestore = "\033[?1036r";

// What the device saw, kept beyond the device's life.
struct DeviceLog {
  std::string written;
  int waits = 0;                    // for input
  std::vector<std::string> writes;  // each Write on its own
  // What an ending would have written at each moment between two calls: a signal may come
  // at any of them.
  struct Moment {
    std::string writtenBefore;
    std::string ending;
  };
  std::vector<Moment> moments;
};

class RecordingDevice final : public platform::TerminalDevice {
 public:
  RecordingDevice(DeviceLog& log, std::deque<platform::DeviceInput> input)
      : log_(log), input_(std::move(input)) {}

  bool SaveModes() override { return Noted(true); }
  void UseRawModes() override { Note(); }
  void UseSavedModes() override { Note(); }
  void ArmRestore(std::string_view leave, std::string_view) override {
    armed_ = std::string(leave);
    Note();
  }
  void DisarmRestore() override {
    armed_.reset();
    Note();
  }
  void RestoreNow() override {
    if (armed_) log_.written += *armed_;
    armed_.reset();
    Note();
  }
  bool Write(std::string_view bytes) override {
    log_.written += bytes;
    log_.writes.emplace_back(bytes);
    return Noted(true);
  }
  std::optional<platform::TerminalSize> Size() override {
    Note();
    return platform::TerminalSize{25, 80};
  }
  bool WatchResizes(std::string&) override { return Noted(true); }
  platform::DeviceInput Wait(std::optional<std::chrono::milliseconds> timeout) override {
    ++log_.waits;
    Note();
    if (input_.empty()) return platform::InputEnded{};
    platform::DeviceInput next = std::move(input_.front());
    input_.pop_front();
    // Nothing comes for the time asked, up to twice the Esc timeout.
    if (std::holds_alternative<platform::InputTimedOut>(next)) {
      std::this_thread::sleep_for(std::min(timeout.value_or(kLongestPause), kLongestPause));
    }
    return next;
  }

  static constexpr std::chrono::milliseconds kLongestPause = 2 * KeyDecoder::kEscTimeout;
  void DiscardTypeAhead() override { Note(); }
  void WaitForOneKey(std::chrono::milliseconds) override { Note(); }

 private:
  // Copies everything written so far, because the log goes on growing. An ending that is not armed
  // and one armed with no bytes look the same here.
  void Note() { log_.moments.push_back({log_.written, armed_.value_or("")}); }
  bool Noted(bool result) {
    Note();
    return result;
  }

  DeviceLog& log_;
  std::deque<platform::DeviceInput> input_;
  std::optional<std::string> armed_;
};

// The built-in profile with both meta strings replaced, so that the tests know the exact bytes.
// The save and the switching on share one string and go out in that order.
TerminalProfile Xterm() {
  TerminalProfile profile = *BuiltinProfile("xterm");
  profile.metaSendsEscapeOn = "\033[?1036s\033[?1036h";
  profile.metaSendsEscapeOff = std::string(kMetaRestore);
  return profile;
}

struct StartCase {
  const char* name;
  Charset locale;
  // An empty script means that the input ends at the first Wait, which is not the same as
  // InputTimedOut.
  std::deque<platform::DeviceInput> probeAnswers;
};

TEST(FullScreenStart, XtermsMetaSettingIsRestoredOnlyAfterItWasSaved) {
  // The answers are cursor position reports, row then column. From column 1 the UTF-8 terminal
  // gets to column 2, having drawn one character, and the Latin-1 terminal to column 3, having
  // drawn two. The last case delivers both reports in one read.
  const StartCase cases[] = {
      {"UTF-8 locale, no probe", Charset::Utf8, {}},
      {"LANG=C, the terminal does not answer", Charset::Ascii, {platform::InputTimedOut{}}},
      {"LANG=C, a UTF-8 terminal answers",
       Charset::Ascii,
       {platform::InputBytes{"\033[5;1R"}, platform::InputBytes{"\033[5;2R"}}},
      {"LANG=C, a Latin-1 terminal answers",
       Charset::Ascii,
       {platform::InputBytes{"\033[5;1R\033[5;3R"}}},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceLog log;
    std::string error;
    auto backend = StartFullScreen(std::make_unique<RecordingDevice>(log, c.probeAnswers), Xterm(),
                                   c.locale, error);
    ASSERT_NE(backend, nullptr) << error;
    // Once the full screen is up, an ending puts the reader's setting back.
    EXPECT_NE(log.moments.back().ending.find(kMetaRestore), std::string::npos);
    // The backend is ended before the moments are examined, so that those of the shutdown are
    // checked along with those of the start.
    backend.reset();
    for (const DeviceLog::Moment& moment : log.moments) {
      // An ending without the restore needs no save before it, as while nothing is armed yet.
      if (moment.ending.find(kMetaRestore) == std::string::npos) continue;
      EXPECT_NE(moment.writtenBefore.find(kMetaSave), std::string::npos)
          << "an ending here would send the restore without the save before it";
    }
    // The search for the restore starts at the save, so a restore sent earlier would not satisfy
    // it.
    const std::size_t saved = log.written.find(kMetaSave);
    ASSERT_NE(saved, std::string::npos);
    EXPECT_NE(log.written.find(kMetaRestore, saved), std::string::npos);
  }
}

CellScreen CyanScreen() {
  CellScreen cells;
  cells.Fill(kScreenRect, Cell{' ', 0, 3});
  cells.Text(1, 1, "\xc9\xcd\xbb", 7, 3);  // a box's corners and line
  return cells;
}

// The events an xterm asked its version gives after the first frame, from `input`.
std::vector<InputEvent> EventsAfterTheFirstFrame(std::deque<platform::DeviceInput> input) {
  DeviceLog log;
  std::string error;
  auto backend = StartFullScreen(std::make_unique<RecordingDevice>(log, std::move(input)), Xterm(),
                                 Charset::Utf8, error, {.version = true});
  EXPECT_NE(backend, nullptr) << error;
  if (!backend) return {};
  backend->Present(CyanScreen());
  std::vector<InputEvent> events;
  while (const auto event = backend->NextEvent()) events.push_back(*event);
  return events;
}

std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(FullScreenStart, TheFirstScreenWaitsForNoAnswerAndTheAnswersRedrawWhatTheyChange) {
  const std::string attributes = "\033[?64;1;2;6;22c";
  const struct {
    const char* name;
    std::deque<platform::DeviceInput> answers;
    bool palette;
    bool meta;
  } cases[] = {
      {"a stock xterm: its palette's last entry and its name",
       {platform::InputBytes{"\033]4;255;rgb:eeee/eeee/eeee\033\\\033P>|XTerm(379)\033\\" +
                             attributes}},
       true,
       true},
      {"the same over three reads",
       {platform::InputBytes{"\033]4;255;rgb:eeee/ee"},
        platform::InputBytes{"ee/eeee\033\\\033P>|XTerm(379)\033"},
        platform::InputBytes{"\\" + attributes}},
       true,
       true},
      {"kitty under TERM=xterm",
       {platform::InputBytes{"\033P1+r636F6C6F7273=323536\033\\\033P>|kitty(0.26.5)\033\\" +
                             attributes}},
       true,
       false},
      {"tmux: no colours to tell, another name",
       {platform::InputBytes{"\033P>|tmux 3.3a\033\\\033[?1;2c"}},
       false,
       false},
      {"no answer", {platform::InputTimedOut{}}, false, true},
      {"the terminal gone", {}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceLog log;
    std::string error;
    const TerminalQuestions questions = QuestionsFor("xterm", Xterm());
    auto backend = StartFullScreen(std::make_unique<RecordingDevice>(log, c.answers), Xterm(),
                                   Charset::Utf8, error, questions);
    ASSERT_NE(backend, nullptr) << error;
    backend->Present(CyanScreen());
    // The questions, then at once the first screen, before anything was read; cyan as the
    // terminal's own ANSI cyan until it says more.
    EXPECT_EQ(log.waits, 0);
    ASSERT_GE(log.writes.size(), 2U);
    EXPECT_EQ(log.writes[log.writes.size() - 2], QuestionText(questions));
    EXPECT_NE(log.writes.back().find(";46m"), std::string::npos);
    const std::size_t firstScreen = log.written.size();
    // xterm's Meta mode went out on TERM's word.
    EXPECT_NE(log.written.find(kMetaSave), std::string::npos);
    while (backend->NextEvent()) {
    }
    const std::string afterAnswers = log.written.substr(firstScreen);
    // Cyan as the palette's entry 37 only once the answers said so, and then everything
    // drawn afresh; nothing drawn again for answers that change nothing of the looks.
    EXPECT_EQ(afterAnswers.find(";5;37m") != std::string::npos, c.palette);
    EXPECT_EQ(afterAnswers.find("\033[2J") != std::string::npos, c.palette);
    // Another terminal gets its setting back at once; xterm keeps the mode until the end.
    EXPECT_EQ(afterAnswers.find(kMetaRestore) != std::string::npos, !c.meta);
    backend.reset();
    EXPECT_EQ(Count(log.written, kMetaRestore), 1U);
  }
}

TEST(FullScreenStart, KeysAmongTheAnswersAreKeptAndLateAnswersAreNoKeys) {
  std::deque<platform::DeviceInput> input{
      platform::InputBytes{"\033[Bq\033P>|XTerm(379)\033\\"},
      platform::InputBytes{"\033[?64;1c\033[A"},
      // Come once more, or come after the program stopped waiting: never a key.
      platform::InputBytes{"\033[?64;1c\033[3;1R\033P>|XTerm(379)\033\\x"},
  };
  const std::vector<InputEvent> events = EventsAfterTheFirstFrame(std::move(input));
  const std::vector<InputEvent> expected{KeyInput{Key::Down, 0, {}}, KeyInput{Key::Char, 'q', {}},
                                         KeyInput{Key::Up, 0, {}}, KeyInput{Key::Char, 'x', {}}};
  EXPECT_EQ(events, expected);
}

TEST(FullScreenStart, AnAnswerInPiecesFarApartIsNoKeys) {
  std::deque<platform::DeviceInput> input{
      platform::InputBytes{"\033P>|XTe"},
      platform::InputTimedOut{},  // for longer than the Esc timeout
      platform::InputBytes{"rm(379)\033\\\033[?64;1c"},
      platform::InputBytes{"q"},
  };
  const std::vector<InputEvent> events = EventsAfterTheFirstFrame(std::move(input));
  EXPECT_EQ(events, (std::vector<InputEvent>{KeyInput{Key::Char, 'q', {}}}));
}

TEST(FullScreenStart, WithoutAUtf8LocaleTheTerminalIsAskedAndDrawnInTheLocalesCharactersTillThen) {
  const struct {
    const char* name;
    std::string answer;
    bool utf8;
  } cases[] = {
      {"a UTF-8 terminal: é took one column", "\033[3;1R\033[3;2R", true},
      {"a Latin-1 terminal: two", "\033[3;1R\033[3;3R", false},
      {"no answer", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DeviceLog log;
    std::deque<platform::DeviceInput> input;
    if (!c.answer.empty()) input.push_back(platform::InputBytes{c.answer});
    std::string error;
    auto backend = StartFullScreen(std::make_unique<RecordingDevice>(log, std::move(input)),
                                   Xterm(), Charset::Latin1, error);
    ASSERT_NE(backend, nullptr) << error;
    backend->Present(CyanScreen());
    EXPECT_EQ(log.waits, 0);
    // The probe on the third row, just before the first screen that draws over it.
    ASSERT_GE(log.writes.size(), 2U);
    EXPECT_EQ(log.writes[log.writes.size() - 2], "\033[3;1H\r\033[6n\xc3\xa9\033[6n");
    const std::string& first = log.writes.back();
    EXPECT_NE(first.find("\033[2J"), std::string::npos);
    EXPECT_EQ(first.find("\u2554"), std::string::npos);  // no UTF-8 box corner yet
    const std::size_t firstScreen = log.written.size();
    while (backend->NextEvent()) {
    }
    EXPECT_EQ(log.written.find("\u2554", firstScreen) != std::string::npos, c.utf8);
    backend->WriteLine("\x82");  // é on the plain screen, in the charset the terminal said
    EXPECT_EQ(log.writes.back(), c.utf8 ? "\u00e9\n" : "\xe9\n");
  }
}

TEST(FullScreenStart, DecodedEventsAndBytesBothBecomeEvents) {
  DeviceLog log;
  const KeyInput f1{.key = Key::F1, .ch = 0, .mods = {}};
  const KeyInput down{.key = Key::Down, .ch = 0, .mods = {}};
  // One event already decoded, then the bytes of a Down key. With a UTF-8 locale and no questions
  // the start must leave this queue alone, or F1 would be gone before the first NextEvent.
  std::deque<platform::DeviceInput> input{
      platform::InputEvents{{f1}},
      platform::InputBytes{"\033[B"},
      platform::InputEnded{},
  };
  std::string error;
  auto backend = StartFullScreen(std::make_unique<RecordingDevice>(log, std::move(input)), Xterm(),
                                 Charset::Utf8, error);
  ASSERT_NE(backend, nullptr) << error;
  EXPECT_EQ(backend->NextEvent(), InputEvent{f1});
  EXPECT_EQ(backend->NextEvent(), InputEvent{down});
  EXPECT_EQ(backend->NextEvent(), std::nullopt);
}

TEST(FullScreenStart, PlainLinesAfterTheFormGoOutInOneWrite) {
  DeviceLog log;
  std::string error;
  auto backend =
      StartFullScreen(std::make_unique<RecordingDevice>(log, std::deque<platform::DeviceInput>{}),
                      Xterm(), Charset::Utf8, error);
  ASSERT_NE(backend, nullptr) << error;
  backend->WriteLines({"Version \xC4\x10 1", "", "Code 1"});
  // The form is taken off first, then the lines come in one piece, as UTF-8.
  EXPECT_NE(log.written.find("\033[?1049l"), std::string::npos);
  // Compares the last Write alone, since the joined output could not show whether the lines were
  // split. The two code page 437 bytes arrive as U+2500 and U+25BA, and the empty string becomes
  // an empty line.
  EXPECT_EQ(log.writes.back(), "Version \u2500\u25ba 1\n\nCode 1\n");
}

}  // namespace
}  // namespace lumeno::terminal

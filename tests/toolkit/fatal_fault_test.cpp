// A fault that escapes a handler ends the program with 255 after its message; ProgramEnd
// passes through untouched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fault.h"
#include "core/program_end.h"
#include "test_form.h"

namespace lumeno::tk {
namespace {

// Returns -1 when Show ends normally, a value that none of these tests expects as an exit code.
int ExitCodeOf(test::Harness& h) {
  try {
    h.Show();
  } catch (const ProgramEnd& end) {
    return end.exitCode;
  }
  return -1;
}

TEST(FatalFault, MessageWhereFilesClosedPromptThenExit255) {
  test::Harness h;
  std::vector<std::string> events;
  // Records the last line written at the moment of closing, which proves the order of message and
  // closing. It needs at least one line to have been written.
  h.toolkit.closeAllFiles = [&] { events.push_back("closed after " + h.backend.lines().back()); };
  // The throw must stay on the very next line, because the message reports the line where the
  // fault was raised. Anything put between the two, even a comment, makes the expected number
  // wrong.
  const int line = __LINE__ + 1;
  h.form.pages.on.keyDown = [](int, int) { throw Fault(fault_code::kBadRecordNumber); };
  h.backend.PushKeys("Down Up");
  EXPECT_EQ(ExitCodeOf(h), 255);

  const std::vector<std::string>& lines = h.backend.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "");
  const std::string where = "Bad record number in line " + std::to_string(line) +
                            " of module fatal_fault_test at address 0x";
  // The address changes from build to build, so only its form is checked: at least one digit, all
  // lower-case hex.
  ASSERT_EQ(lines[1].rfind(where, 0), 0u) << lines[1];
  const std::string address = lines[1].substr(where.size());
  EXPECT_FALSE(address.empty());
  EXPECT_EQ(address.find_first_not_of("0123456789abcdef"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], "Press any key to return to system");
  // Exactly one event, taken when the message was the last line: files are closed once, before the
  // prompt appears.
  EXPECT_EQ(events, (std::vector<std::string>{"closed after " + lines[1]}));
  EXPECT_TRUE(h.backend.leftFullScreen());
  EXPECT_EQ(h.backend.keyWaits(), 1);
  EXPECT_EQ(h.backend.Pending(), 1u);  // nothing after the fault was read
  // The handler runs before the list acts on the key, so the faulting Down has not moved the
  // selection.
  EXPECT_EQ(h.form.pages.listIndex(), 0);
}

TEST(FatalFault, AFaultInLoadEndsBeforeAnythingIsDrawn) {
  test::Harness h;
  h.form.form.load = [] { throw Fault(fault_code::kIllegalFunctionCall); };
  EXPECT_EQ(ExitCodeOf(h), 255);
  // The load handler runs before the first present, yet the message still comes out in full.
  EXPECT_EQ(h.backend.presents(), 0);
  ASSERT_EQ(h.backend.lines().size(), 3u);
  EXPECT_EQ(h.backend.lines()[1].rfind("Illegal function call in line ", 0), 0u);
}

TEST(FatalFault, ProgramEndPassesThroughUntouched) {
  test::Harness h;
  h.form.title.on.click = [] { throw ProgramEnd{0}; };
  h.backend.PushClick(2, 4);
  EXPECT_EQ(ExitCodeOf(h), 0);
  EXPECT_TRUE(h.backend.lines().empty());
  // Unlike a fault, a requested end writes nothing and leaves the screen mode as it is for the
  // caller to deal with.
  EXPECT_FALSE(h.backend.leftFullScreen());
}

TEST(PlainOutput, HideClearAndWriteGoToTheBackendAndNothingIsDrawnAfter) {
  test::Harness h;
  h.form.title.on.click = [&] {
    h.toolkit.HideForms();
    h.toolkit.ClearScreen();
    h.toolkit.WriteLine("report");
  };
  h.backend.PushClick(2, 4);
  // Queued after the click to give the form a further key, which must not cause another drawing
  // once the forms are hidden.
  h.backend.PushKeys("Down");
  // Called directly rather than through ExitCodeOf, since Show is expected to return here without
  // ProgramEnd.
  h.Show();
  EXPECT_TRUE(h.backend.leftFullScreen());
  EXPECT_TRUE(h.backend.cleared());
  EXPECT_EQ(h.backend.lines(), (std::vector<std::string>{"report"}));
  EXPECT_EQ(h.backend.presents(), 2);  // before the press and before the release only
}

}  // namespace
}  // namespace lumeno::tk

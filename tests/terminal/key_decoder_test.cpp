/*
 * Feeds raw terminal bytes to a KeyDecoder and compares the key, mouse and wheel events that come
 * back. One table of byte strings and expected events serves two tests: each string in one read,
 * then split in two at each possible place. The later tests pin deadlines, key strings given to
 * the constructor, and terminal answers collected apart from the keys. The time is passed in with
 * each Feed and Expire, so no test sleeps; Expire then settles what the bytes alone left
 * undecided.
 */
#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "event_text.h"

namespace lumeno::terminal {

// gtest finds PrintTo through the argument's own namespace, and that lookup does not see into an
// unnamed namespace, so these overloads stand outside the one below.
void PrintTo(const KeyInput& key, std::ostream* os) {
  *os << EventText(key);
}
void PrintTo(const MouseInput& mouse, std::ostream* os) {
  *os << EventText(mouse);
}
void PrintTo(const WheelInput& wheel, std::ostream* os) {
  *os << EventText(wheel);
}

namespace {

using namespace std::chrono_literals;
using Events = std::vector<InputEvent>;

// The clock's epoch; tests add offsets to it, so results do not depend on the machine's speed.
const KeyDecoder::Clock::time_point kT0{};

KeyInput K(Key key, Modifiers mods = {}) {
  return KeyInput{key, 0, mods};
}
KeyInput C(char ch, Modifiers mods = {}) {
  return KeyInput{Key::Char, static_cast<std::uint8_t>(ch), mods};
}
KeyInput Byte(std::uint8_t ch) {
  return KeyInput{Key::Char, ch, {}};
}
KeyInput Unmapped(char32_t ch, Modifiers mods = {}) {
  return KeyInput{Key::Char, 0, mods, ch};
}
// Row comes first and cells count from 0, while an SGR report sends the column first and counts
// from 1: parameters 0;41;13 mean the left button at row 12, column 40.
MouseInput Press(MouseButton button, int row, int col, Modifiers mods = {}) {
  return MouseInput{MouseAction::Press, button, row, col, mods};
}
MouseInput Release(MouseButton button, int row, int col) {
  return MouseInput{MouseAction::Release, button, row, col, {}};
}
WheelInput Wheel(WheelTurn turn, int row, int col, Modifiers mods = {}) {
  return WheelInput{turn, row, col, mods};
}

// In the xterm form the modifier parameter is one more than a sum of bits: shift 1, alt 2, ctrl 4,
// meta 8. So 6 is 1 + 1 + 4, Ctrl+Shift, and 9 is 1 + 8, meta, which the table expects as Alt.
constexpr Modifiers kShift{.shift = true};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kAlt{.alt = true};
constexpr Modifiers kCtrlShift{.shift = true, .ctrl = true};

// An X10 mouse report: each value + 32, 1-based cells.
std::string X10(int code, int col, int row) {
  return std::string("\x1b[M") + static_cast<char>(32 + code) + static_cast<char>(32 + col + 1) +
         static_cast<char>(32 + row + 1);
}

// All bytes in one read, then enough time for anything waiting to settle.
Events DecodeAll(const std::string& bytes) {
  KeyDecoder decoder;
  Events events = decoder.Feed(bytes, kT0);
  // One second is far past the 25 ms wait, so what is still undecided settles here: a lone Esc
  // becomes a key, an unfinished sequence vanishes.
  for (const auto& e : decoder.Expire(kT0 + 1s)) events.push_back(e);
  return events;
}

struct Case {
  const char* what;
  std::string bytes;
  Events events;
};

const std::vector<Case>& Cases() {
  // A hex escape in a literal takes as many hex digits as follow, so the euro sign's bytes and the
  // letter a after them are two adjacent literals; joined, \xac and a would be read as one escape.
  static const std::vector<Case> cases{
      // Cursor keys, normal and application mode, and their modifiers (xterm form).
      {"arrows",
       "\x1b[A\x1b[B\x1b[C\x1b[D",
       {K(Key::Up), K(Key::Down), K(Key::Right), K(Key::Left)}},
      {"application arrows",
       "\x1bOA\x1bOB\x1bOC\x1bOD",
       {K(Key::Up), K(Key::Down), K(Key::Right), K(Key::Left)}},
      {"modified arrows",
       "\x1b[1;2A\x1b[1;3B\x1b[1;5C\x1b[1;6D",
       {K(Key::Up, kShift), K(Key::Down, kAlt), K(Key::Right, kCtrl), K(Key::Left, kCtrlShift)}},
      {"meta counts as alt", "\x1b[1;9A", {K(Key::Up, kAlt)}},
      {"Home and End, every form",
       "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~\x1bOH\x1bOF",
       {K(Key::Home), K(Key::End), K(Key::Home), K(Key::End), K(Key::Home), K(Key::End),
        K(Key::Home), K(Key::End)}},
      {"editing and paging keys",
       "\x1b[2~\x1b[3~\x1b[5~\x1b[6~\x1b[5;5~\x1b[1;2H",
       {K(Key::Insert), K(Key::Delete), K(Key::PgUp), K(Key::PgDn), K(Key::PgUp, kCtrl),
        K(Key::Home, kShift)}},
      // Function keys: xterm and tmux send SS3 for F1-F4, others CSI 11~-14~, the Linux
      // console CSI [ A-E for F1-F5.
      {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {K(Key::F1), K(Key::F2), K(Key::F3), K(Key::F4)}},
      {"F1-F4 tilde",
       "\x1b[11~\x1b[12~\x1b[13~\x1b[14~",
       {K(Key::F1), K(Key::F2), K(Key::F3), K(Key::F4)}},
      {"F5-F12",
       "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
       {K(Key::F5), K(Key::F6), K(Key::F7), K(Key::F8), K(Key::F9), K(Key::F10), K(Key::F11),
        K(Key::F12)}},
      {"Linux console F1-F5",
       "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {K(Key::F1), K(Key::F2), K(Key::F3), K(Key::F4), K(Key::F5)}},
      {"modified function keys",
       "\x1b[1;2P\x1b[15;5~\x1bO2Q",
       {K(Key::F1, kShift), K(Key::F5, kCtrl), K(Key::F2, kShift)}},
      {"Shift+Tab", "\x1b[Z", {K(Key::BackTab)}},
      {"application keypad",
       "\x1bOm\x1bOk\x1bOM\x1bOp\x1bOy",
       {C('-'), C('+'), K(Key::Enter), C('0'), C('9')}},
      // Single bytes.
      {"Enter as CR or LF", "\r\n", {K(Key::Enter), K(Key::Enter)}},
      {"Tab and Backspace", "\t\x7f\x08", {K(Key::Tab), K(Key::Backspace), K(Key::Backspace)}},
      {"Ctrl+letter",
       std::string("\x01\x03\x1a\x0b", 4),
       {C('a', kCtrl), C('c', kCtrl), C('z', kCtrl), C('k', kCtrl)}},
      {"printable ASCII", "aZ -=~", {C('a'), C('Z'), C(' '), C('-'), C('='), C('~')}},
      // Alt+key is ESC and the key.
      {"Alt+letter", "\x1bm\x1bM", {C('m', kAlt), C('M', kAlt)}},
      {"Alt+Enter, Alt+Tab, Alt+Ctrl+a",
       "\x1b\r\x1b\t\x1b\x01",
       {K(Key::Enter, kAlt), K(Key::Tab, kAlt), C('a', {.ctrl = true, .alt = true})}},
      {"Alt+UTF-8 character", "\x1b\xc3\xa9", {KeyInput{Key::Char, 0x82, kAlt}}},
      {"lone Esc after the timeout", "\x1b", {K(Key::Esc)}},
      {"Esc Esc", "\x1b\x1b", {K(Key::Esc), K(Key::Esc)}},
      {"Esc before a sequence", "\x1b\x1b[A", {K(Key::Esc), K(Key::Up)}},
      {"ESC [ alone is Alt+[", "\x1b[", {C('[', kAlt)}},
      // UTF-8 to code page 437.
      {"UTF-8 characters",
       "\xc3\xa9\xe2\x96\x91\xe2\x98\xba\xc2\xa0",
       {Byte(0x82), Byte(0xB0), Byte(0x01), Byte(0xFF)}},
      {"no CP437 glyph: the character itself, unmapped",
       "\xe2\x82\xac"
       "a\xf0\x9f\x98\x80\x1b\xd0\x96",
       {Unmapped(U'\u20ac'), C('a'), Unmapped(U'\U0001F600'), Unmapped(U'\u0416', kAlt)}},
      {"malformed UTF-8 dropped", "\xff\xc0\xaf\xed\xa0\x80\xc3x", {C('x')}},
      {"truncated UTF-8 at the end dropped", "\xe2\x96", {}},
      // Mouse, SGR form: 1-based cells, M press, m release.
      {"SGR left press and release",
       "\x1b[<0;41;13M\x1b[<0;41;13m",
       {Press(MouseButton::Left, 12, 40), Release(MouseButton::Left, 12, 40)}},
      {"SGR right button",
       "\x1b[<2;1;1M\x1b[<2;80;25m",
       {Press(MouseButton::Right, 0, 0), Release(MouseButton::Right, 24, 79)}},
      {"SGR modifiers",
       "\x1b[<4;2;3M\x1b[<8;2;3M\x1b[<16;2;3M",
       {Press(MouseButton::Left, 2, 1, kShift), Press(MouseButton::Left, 2, 1, kAlt),
        Press(MouseButton::Left, 2, 1, kCtrl)}},
      {"SGR motion and middle ignored", "\x1b[<32;5;5M\x1b[<35;5;5M\x1b[<1;5;5M\x1b[<0;0;5M", {}},
      {"SGR wheel up and down, with modifiers; sideways and releases ignored",
       "\x1b[<64;5;6M\x1b[<65;80;25M\x1b[<81;1;1M\x1b[<66;5;5M\x1b[<67;5;5M\x1b[<64;5;5m"
       "\x1b[<96;5;5M\x1b[<64;0;5M",
       {Wheel(WheelTurn::Up, 5, 4), Wheel(WheelTurn::Down, 24, 79),
        Wheel(WheelTurn::Down, 0, 0, kCtrl)}},
      {"SGR far cells kept", "\x1b[<0;300;120M", {Press(MouseButton::Left, 119, 299)}},
      // Mouse, X10 form: a release says button 3 and goes to the button pressed.
      {"X10 left click",
       X10(0, 40, 12) + X10(3, 41, 12),
       {Press(MouseButton::Left, 12, 40), Release(MouseButton::Left, 12, 41)}},
      {"X10 right click",
       X10(2, 0, 0) + X10(3, 0, 0),
       {Press(MouseButton::Right, 0, 0), Release(MouseButton::Right, 0, 0)}},
      {"X10 release without a press", X10(3, 5, 5), {}},
      {"X10 modifiers and motion",
       X10(4 + 16, 1, 1) + X10(32, 2, 2),
       {Press(MouseButton::Left, 1, 1, kCtrlShift)}},
      {"X10 wheel up and down; sideways ignored, a press in between kept",
       X10(64, 2, 3) + X10(65 + 8, 79, 24) + X10(66, 2, 2) + X10(0, 1, 1) + X10(3, 1, 1) +
           X10(65, 0, 0),
       {Wheel(WheelTurn::Up, 3, 2), Wheel(WheelTurn::Down, 24, 79, kAlt),
        Press(MouseButton::Left, 1, 1), Release(MouseButton::Left, 1, 1),
        Wheel(WheelTurn::Down, 0, 0)}},
      {"reports of both forms and keys in one read",
       "\x1b[<0;10;5M\x1b[<0;10;5m" + X10(2, 3, 4) + X10(3, 3, 4) + "q",
       {Press(MouseButton::Left, 4, 9), Release(MouseButton::Left, 4, 9),
        Press(MouseButton::Right, 4, 3), Release(MouseButton::Right, 4, 3), C('q')}},
      // Sequences nobody asked for are swallowed whole, never shown as characters.
      {"unknown tilde codes", "\x1b[99~\x1b[200~\x1b[29~x", {C('x')}},
      {"replies, focus and private forms", "\x1b[?1;2c\x1b[I\x1b[O\x1b[>0;95;0cx", {C('x')}},
      {"other final bytes", "\x1b[5u\x1b[27;5;9~\x1b[1 q\x1bOzx", {C('x')}},
      {"answers to the start's questions that came late",
       "\x1bP1+r636F6C6F7273=323536\x1b\\\x1b]4;255;rgb:eeee/eeee/eeee\x07"
       "\x1b]4;255;rgb:0/0/0\x1b\\\x1bP>|XTerm(379)\x1b\\x",
       {C('x')}},
      {"an answer cut short by the next key", "\x1bP>|XTe\x1b[Bx", {K(Key::Down), C('x')}},
      {"a long answer", "\x1bP" + std::string(300, 'v') + "\x1b\\x", {C('x')}},
      {"a control byte cuts a sequence", "\x1b[12\r", {K(Key::Enter)}},
      {"over-long sequence", "\x1b[" + std::string(200, '1') + "~x", {C('x')}},
      {"unfinished sequence at the end", "\x1b[1;5", {}},
      {"unfinished mouse report at the end", "\x1b[<0;12", {}},
  };
  return cases;
}

TEST(KeyDecoder, DecodesEachSequenceInOneRead) {
  for (const Case& c : Cases()) EXPECT_EQ(DecodeAll(c.bytes), c.events) << c.what;
}

// Terminals and slow links split sequences anywhere; the result must not depend on where.
TEST(KeyDecoder, DecodesTheSameWhereverAReadEnds) {
  for (const Case& c : Cases()) {
    // The cut runs from 1 to size - 1, so both reads hold at least one byte and a one-byte case
    // has no cut to try. Cuts also fall inside UTF-8 characters and X10 reports, where the decoder
    // must keep its place between reads.
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      KeyDecoder decoder;
      Events events = decoder.Feed(c.bytes.substr(0, cut), kT0);
      // 5 ms stays inside the wait, so the second half still belongs to a sequence begun in the
      // first.
      for (const auto& e : decoder.Feed(c.bytes.substr(cut), kT0 + 5ms)) events.push_back(e);
      for (const auto& e : decoder.Expire(kT0 + 1s)) events.push_back(e);
      EXPECT_EQ(events, c.events) << c.what << ", cut after " << cut << " bytes";
    }
  }
}

TEST(KeyDecoder, LoneEscWaitsForTheTimeout) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b", kT0).empty());
  EXPECT_EQ(decoder.Deadline(), kT0 + KeyDecoder::kEscTimeout);
  // 24 ms and 25 ms pin the length of the wait, and that the deadline itself counts as over. They
  // are written out, so changing kEscTimeout means changing them too.
  EXPECT_TRUE(decoder.Expire(kT0 + 24ms).empty());
  EXPECT_EQ(decoder.Expire(kT0 + 25ms), Events{K(Key::Esc)});
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
}

TEST(KeyDecoder, EscThenAKeyIsAltOnlyWithinTheTimeout) {
  KeyDecoder quick;
  quick.Feed("\x1b", kT0);
  EXPECT_EQ(quick.Feed("x", kT0 + 10ms), Events{C('x', kAlt)});

  // Late: the Esc settles first even if nobody called Expire in between.
  KeyDecoder late;
  late.Feed("\x1b", kT0);
  // The extra parentheses are for the macro: braces do not hide the comma between the two events
  // from the preprocessor.
  EXPECT_EQ(late.Feed("x", kT0 + 30ms), (Events{K(Key::Esc), C('x')}));
}

TEST(KeyDecoder, EachWaitingEscGetsItsOwnTimeout) {
  KeyDecoder decoder;
  decoder.Feed("\x1b", kT0);
  // The second Esc settles the first as a key, not as Alt, and then waits on its own from 20 ms.
  // Its deadline is 45 ms, so the call at 30 ms, past the first one's 25 ms, must give nothing.
  EXPECT_EQ(decoder.Feed("\x1b", kT0 + 20ms), Events{K(Key::Esc)});
  EXPECT_EQ(decoder.Deadline(), kT0 + 20ms + KeyDecoder::kEscTimeout);
  EXPECT_TRUE(decoder.Expire(kT0 + 30ms).empty());
  EXPECT_EQ(decoder.Expire(kT0 + 45ms), Events{K(Key::Esc)});
}

TEST(KeyDecoder, SequenceSpreadOverReadsWithinTheTimeout) {
  KeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1b[1", kT0).empty());
  EXPECT_TRUE(decoder.Feed(";5", kT0 + 10ms).empty());
  // The deadline counts from the sequence's first byte.
  EXPECT_EQ(decoder.Deadline(), kT0 + KeyDecoder::kEscTimeout);
  EXPECT_EQ(decoder.Feed("A", kT0 + 20ms), Events{K(Key::Up, kCtrl)});
}

TEST(KeyDecoder, StaleHalfSequenceIsDroppedNotTyped) {
  KeyDecoder decoder;
  // At 100 ms the half sequence is past its deadline: its bytes are discarded, and the A that
  // arrives then is an ordinary key rather than the end of a cursor key.
  decoder.Feed("\x1b[1;", kT0);
  EXPECT_EQ(decoder.Feed("A", kT0 + 100ms), Events{C('A')});
}

// Key strings of terminals whose keys send control bytes: an adm3a's arrows, a wy50's
// Home and its function keys (SOH, a character, CR), and one that begins with a printable
// character, which would hold up everything typed and is left out.
TEST(KeyDecoder, KeyStringsOfControlBytesGoBeforeTheBytesOwnMeaning) {
  // Strings passed to the constructor win over a byte's built-in meaning: 0x0a is Down here, not
  // Enter, and 0x08 is Left, not Backspace. Bytes that match no string keep their meaning, so 0x0d
  // is still Enter.
  const std::vector<KeyString> keys{{"\n", Key::Down},    {"\x0b", Key::Up},   {"\x08", Key::Left},
                                    {"\x0c", Key::Right}, {"\x1e", Key::Home}, {"\x01@\r", Key::F1},
                                    {"\x01A\r", Key::F2}, {"~\x12", Key::End}};
  // A key string that breaks off is given back byte by byte: 0x01 and @ become Ctrl+A and the
  // character, where a broken escape sequence is dropped. The string starting with ~ does not
  // match: its bytes come out as ~ and Ctrl+R.
  const struct {
    const char* what;
    std::string bytes;
    Events events;
  } cases[] = {
      {"the arrows", "\n\x0b\x08\x0c", {K(Key::Down), K(Key::Up), K(Key::Left), K(Key::Right)}},
      {"Enter, Tab and Ctrl keys that no string claims",
       "\r\t\x03\x1a",
       {K(Key::Enter), K(Key::Tab), C('c', kCtrl), C('z', kCtrl)}},
      {"Home and two function keys", "\x1e\x01@\r\x01A\r", {K(Key::Home), K(Key::F1), K(Key::F2)}},
      {"Ctrl+A that begins no key string", "\x01x", {C('a', kCtrl), C('x')}},
      {"Ctrl+A alone, once the wait is over", "\x01", {C('a', kCtrl)}},
      {"a function key cut short", "\x01@", {C('a', kCtrl), C('@')}},
      {"a string that begins with a character", "~\x12", {C('~'), C('r', kCtrl)}},
  };
  for (const auto& c : cases) {
    KeyDecoder decoder(keys);
    Events events = decoder.Feed(c.bytes, kT0);
    for (const auto& e : decoder.Expire(kT0 + KeyDecoder::kEscTimeout)) events.push_back(e);
    EXPECT_EQ(events, c.events) << c.what;
  }
  // Spread over reads within the wait, a function key is still one.
  KeyDecoder decoder(keys);
  EXPECT_TRUE(decoder.Feed("\x01", kT0).empty());
  EXPECT_TRUE(decoder.Feed("@", kT0 + 5ms).empty());
  EXPECT_EQ(decoder.Feed("\r", kT0 + 10ms), Events{K(Key::F1)});
}

// The terminal's answers to the start's questions come among the keys: they are kept
// apart, whole, and none of them is a key.
TEST(KeyDecoder, AnswersAreKeptApartFromTheKeys) {
  KeyDecoder decoder;
  const std::string answers =
      "\x1bP>|XTerm(379)\x1b\\\x1b]4;255;rgb:ee/ee/ee\a\x1b[3;1R\x1b[3;2R\x1b[?64;1c";
  // The split falls inside the second answer: the first takes 16 bytes, so a cut at 20 leaves ESC
  // ] 4 ; waiting. The a in front is a key and comes back at once.
  const Events events = decoder.Feed("a" + answers.substr(0, 20), kT0);
  EXPECT_EQ(events, Events{C('a')});
  // Reports and a function key share the final R: 3;1 and 3;2 are cursor positions and go to the
  // answers, while 1;5 is F3 with Ctrl.
  EXPECT_EQ(decoder.Feed(answers.substr(20) + "\x1b[1;5R\x1b[B", kT0 + 5ms),
            (Events{K(Key::F3, kCtrl), K(Key::Down)}));
  EXPECT_EQ(decoder.TakeAnswers(), answers);
  EXPECT_EQ(decoder.TakeAnswers(), "");
}

// Over a slow link an answer may come in pieces further apart than the Esc timeout: while
// answers are due its rest is no keys. A lone Esc is still the Esc key, and once no answers
// are due an unfinished sequence settles as ever.
TEST(KeyDecoder, AnAnswerSplitAcrossReadsIsKeptWholeWhileAnswersAreDue) {
  for (const std::string answer : {"\x1bP>|XTerm(379)\x1b\\", "\x1b[?64;1;2c", "\x1b[3;2R"}) {
    KeyDecoder decoder;
    decoder.AwaitAnswers(true);
    // Four bytes leave each answer unfinished, the second as ESC [ ? 6. While answers are due such
    // a half has no deadline, and the rest still joins on after 100 ms. The x shows that the
    // decoder is back at plain keys.
    EXPECT_TRUE(decoder.Feed(answer.substr(0, 4), kT0).empty());
    EXPECT_EQ(decoder.Deadline(), std::nullopt);
    EXPECT_TRUE(decoder.Expire(kT0 + 100ms).empty());
    EXPECT_EQ(decoder.Feed(answer.substr(4) + "x", kT0 + 100ms), Events{C('x')}) << answer;
    EXPECT_EQ(decoder.TakeAnswers(), answer);
  }
  KeyDecoder decoder;
  decoder.AwaitAnswers(true);
  // The exception is an Esc with nothing after it: it keeps its normal timeout, or the key would
  // seem dead while answers are awaited.
  EXPECT_TRUE(decoder.Feed("\x1b", kT0).empty());
  EXPECT_EQ(decoder.Expire(kT0 + KeyDecoder::kEscTimeout), Events{K(Key::Esc)});
  // ESC [ could still become an answer, so it waits until AwaitAnswers(false); the next Expire
  // then settles it as Alt+[.
  EXPECT_TRUE(decoder.Feed("\x1b[", kT0 + 1s).empty());
  decoder.AwaitAnswers(false);
  EXPECT_EQ(decoder.Expire(kT0 + 2s), Events{C('[', kAlt)});
}

}  // namespace
}  // namespace lumeno::terminal

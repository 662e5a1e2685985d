#include "terminal/key_decoder.h"

#include <array>
#include <cstdint>
#include <utility>

#include "core/cp437.h"
#include "core/key_rows.h"
#include "core/utf8.h"

namespace lumeno::terminal {
namespace {

constexpr char kEsc = '\x1b';
// An unfinished sequence longer than this is garbage: dropped rather than kept waiting.
constexpr std::size_t kMaxWaiting = 4096;
constexpr int kMaxNumber = 100000;

// The outcome of reading one token from the front of the buffer.
struct Token {
  bool complete = true;  // false: the token may go on in a later read
  std::size_t length = 0;
  std::optional<InputEvent> event;  // none: swallowed
  bool answer = false;              // the terminal's answer to a question, not a key
};

Token Incomplete() {
  return Token{false, 0, std::nullopt};
}
Token Swallow(std::size_t length) {
  return Token{true, length, std::nullopt};
}
Token Emit(std::size_t length, InputEvent event) {
  return Token{true, length, event};
}
Token Answer(std::size_t length) {
  return Token{true, length, std::nullopt, true};
}

std::uint8_t Byte(std::string_view s, std::size_t i) {
  return static_cast<std::uint8_t>(s[i]);
}

KeyInput Plain(Key key, Modifiers mods = {}) {
  return KeyInput{key, 0, mods};
}
KeyInput Char(std::uint8_t ch, Modifiers mods = {}) {
  return KeyInput{Key::Char, ch, mods};
}

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
Modifiers ModifiersOf(int param) {
  const int bits = param > 1 ? param - 1 : 0;
  return Modifiers{(bits & 1) != 0, (bits & 4) != 0, (bits & 10) != 0};
}

// Mouse button bytes: +4 Shift, +8 Alt, +16 Ctrl.
Modifiers MouseModifiers(int code) {
  return Modifiers{(code & 4) != 0, (code & 16) != 0, (code & 8) != 0};
}

// A character as the CP437 key it stands for; with the eighth-bit meta, Alt and the key.
// A character that came as UTF-8 is that character, whatever the terminal's Meta does.
Token CharacterKey(std::size_t length, char32_t ch, const InputCharset& charset) {
  if (!charset.utf8 && charset.metaSetsEighthBit && ch >= 0xA0 && ch <= 0xFE) {
    return Emit(length, Char(static_cast<std::uint8_t>(ch & 0x7F), {.alt = true}));
  }
  const auto cp437 = UnicodeToCp437(ch);
  if (!cp437) return Emit(length, KeyInput{Key::Char, 0, {}, ch});
  return Emit(length, Char(*cp437));
}

// A character, a control byte or a UTF-8 sequence.
Token ParsePlain(std::string_view s, const InputCharset& charset) {
  const std::uint8_t b = Byte(s, 0);
  switch (b) {
    case 13:
    case 10:
      return Emit(1, Plain(Key::Enter));
    case 9:
      return Emit(1, Plain(Key::Tab));
    case 8:
    case 127:
      return Emit(1, Plain(Key::Backspace));
    case 0:
      return Emit(1, Char(' ', {.ctrl = true}));
    default:
      break;
  }
  if (b <= 26) return Emit(1, Char(static_cast<std::uint8_t>('a' + b - 1), {.ctrl = true}));
  if (b < 32) {
    static constexpr std::array<char, 4> kCtrlPunct{'\\', ']', '^', '_'};
    return Emit(1, Char(static_cast<std::uint8_t>(kCtrlPunct[b - 28]), {.ctrl = true}));
  }
  if (b < 0x80) return Emit(1, Char(b));
  if (!charset.utf8) return b >= 0xA0 ? CharacterKey(1, b, charset) : Swallow(1);

  const Utf8Step step = DecodeUtf8Front(s);
  switch (step.kind) {
    case Utf8Step::Kind::Character:
      return CharacterKey(step.length, step.ch, charset);
    case Utf8Step::Kind::Truncated:
      return Incomplete();
    case Utf8Step::Kind::Malformed:
      break;
  }
  return Swallow(step.length);
}

// Numbers separated by ';' (a ':' sub-parameter is skipped); missing ones are 0.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> params{0};
  bool inSub = false;
  for (const char c : text) {
    if (c == ';') {
      params.push_back(0);
      inSub = false;
    } else if (c == ':') {
      inSub = true;
    } else if (c >= '0' && c <= '9' && !inSub) {
      int& p = params.back();
      p = p >= kMaxNumber ? kMaxNumber : p * 10 + (c - '0');
    }
  }
  return params;
}

int Param(const std::vector<int>& params, std::size_t index) {
  return index < params.size() ? params[index] : 0;
}

// ESC [ n ~, the VT220's forms.
std::optional<Key> TildeKey(int code) {
  if (code <= 0) return std::nullopt;
  for (const KeyRow& row : kKeyRows) {
    if (row.tildes[0] == code || row.tildes[1] == code) return row.key;
  }
  return std::nullopt;
}

// Final bytes shared by CSI and SS3 forms: arrows, Home/End, F1-F4.
std::optional<Key> LetterKey(char final) {
  for (const KeyRow& row : kKeyRows) {
    if (row.final != 0 && row.final == final) return row.key;
  }
  return std::nullopt;
}

// The application keypad (SS3 forms): its keys are the characters printed on them.
std::optional<KeyInput> KeypadKey(char final) {
  if (final == 'M') return Plain(Key::Enter);
  if (final >= 'p' && final <= 'y') return Char(static_cast<std::uint8_t>('0' + (final - 'p')));
  switch (final) {
    case 'j':
      return Char('*');
    case 'k':
      return Char('+');
    case 'l':
      return Char(',');
    case 'm':
      return Char('-');
    case 'n':
      return Char('.');
    case 'o':
      return Char('/');
    case 'X':
      return Char('=');
    default:
      return std::nullopt;
  }
}

std::optional<MouseInput> MouseEvent(MouseAction action, int button, int code, int x, int y) {
  if (x < 1 || y < 1) return std::nullopt;
  if (button != 0 && button != 2) return std::nullopt;  // middle, or no button
  return MouseInput{action, button == 0 ? MouseButton::Left : MouseButton::Right, y - 1, x - 1,
                    MouseModifiers(code)};
}

// Button codes 64 and 65 (with the modifier bits): a notch of the wheel, up or down. 66
// and 67 (sideways) and the extra buttons from 128 say nothing here.
std::optional<WheelInput> WheelEvent(int code, int x, int y) {
  if (x < 1 || y < 1 || (code & (32 | 128)) != 0 || (code & 2) != 0) return std::nullopt;
  return WheelInput{(code & 1) == 0 ? WheelTurn::Up : WheelTurn::Down, y - 1, x - 1,
                    MouseModifiers(code)};
}

// ESC [ M and three bytes, each the value + 32; a release says button 3.
Token ParseX10Mouse(std::string_view s, std::optional<MouseButton>& pressed) {
  if (s.size() < 6) return Incomplete();
  const int code = Byte(s, 3) - 32;
  const int x = Byte(s, 4) - 32;
  const int y = Byte(s, 5) - 32;
  if (code >= 0 && (code & 64) != 0) {
    const auto wheel = WheelEvent(code, x, y);
    return wheel ? Emit(6, *wheel) : Swallow(6);
  }
  if (code < 0 || (code & (32 | 128)) != 0) return Swallow(6);  // motion, extra buttons
  std::optional<MouseInput> event;
  if ((code & 3) == 3) {
    if (!pressed) return Swallow(6);
    event = MouseEvent(MouseAction::Release, *pressed == MouseButton::Left ? 0 : 2, code, x, y);
    pressed.reset();
  } else {
    event = MouseEvent(MouseAction::Press, code & 3, code, x, y);
    if (event) pressed = event->button;
  }
  if (!event) return Swallow(6);
  return Emit(6, *event);
}

// ESC [ < b ; x ; y M (press) or m (release).
Token ParseSgrMouse(std::string_view s, std::optional<MouseButton>& pressed) {
  std::size_t i = 3;
  for (;; ++i) {
    if (i >= s.size()) return i >= kMaxWaiting ? Swallow(i) : Incomplete();
    const char c = s[i];
    if (c == 'M' || c == 'm') break;
    if ((c < '0' || c > '9') && c != ';') return Swallow(i);
  }
  const auto params = Parameters(s.substr(3, i - 3));
  const std::size_t length = i + 1;
  if (params.size() != 3) return Swallow(length);
  const int code = params[0];
  const MouseAction action = s[i] == 'M' ? MouseAction::Press : MouseAction::Release;
  if ((code & 64) != 0) {  // the wheel reports presses only
    const auto wheel =
        action == MouseAction::Press ? WheelEvent(code, params[1], params[2]) : std::nullopt;
    return wheel ? Emit(length, *wheel) : Swallow(length);
  }
  if ((code & (32 | 128)) != 0) return Swallow(length);  // motion, extra buttons
  const auto event = MouseEvent(action, code & 3, code, params[1], params[2]);
  if (!event) return Swallow(length);
  if (action == MouseAction::Press) {
    pressed = event->button;
  } else {
    pressed.reset();
  }
  return Emit(length, *event);
}

// ESC [ ...: keys in their xterm and Linux console forms, and mouse reports.
Token ParseCsi(std::string_view s, std::optional<MouseButton>& pressed) {
  if (s.size() < 3) return Incomplete();
  if (s[2] == 'M') return ParseX10Mouse(s, pressed);
  if (s[2] == '<') return ParseSgrMouse(s, pressed);
  if (s[2] == '[') {  // Linux console F1-F5: ESC [ [ A .. ESC [ [ E
    if (s.size() < 4) return Incomplete();
    const char c = s[3];
    if (c >= 'A' && c <= 'E') {
      return Emit(4, Plain(static_cast<Key>(static_cast<int>(Key::F1) + (c - 'A'))));
    }
    return Swallow(c >= 0x40 && c <= 0x7E ? 4 : 3);
  }

  // Parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, one final byte 0x40-0x7E.
  std::size_t i = 2;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  const std::size_t paramEnd = i;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i >= s.size()) return i >= kMaxWaiting ? Swallow(i) : Incomplete();
  const char final = s[i];
  if (final < 0x40 || final > 0x7E) return Swallow(i);
  const std::size_t length = i + 1;

  const std::string_view paramText = s.substr(2, paramEnd - 2);
  const bool privateForm = !paramText.empty() && paramText[0] >= '<' && paramText[0] <= '?';
  // ESC [ ? ... c and ESC [ > ... c: the device attributes.
  if (privateForm && final == 'c' && paramEnd == i) return Answer(length);
  if (privateForm || paramEnd != i) return Swallow(length);
  const auto params = Parameters(paramText);
  // ESC [ row ; column R: a cursor position report. F3 with modifiers has the same form
  // from row 1 on, whose column would then be a modifier of at least 2.
  if (final == 'R' && params.size() == 2 && (params[0] != 1 || params[1] < 2)) {
    return Answer(length);
  }
  const Modifiers mods = ModifiersOf(Param(params, 1));

  if (final == '~') {
    const auto key = TildeKey(Param(params, 0));
    if (!key) return Swallow(length);
    return Emit(length, Plain(*key, mods));
  }
  if (final == 'Z') return Emit(length, Plain(Key::BackTab, mods));
  if (const auto key = LetterKey(final)) return Emit(length, Plain(*key, mods));
  return Swallow(length);
}

// ESC O [modifier digits] final: cursor and keypad keys in application mode, F1-F4.
Token ParseSs3(std::string_view s) {
  std::size_t i = 2;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  if (i >= s.size()) return i >= kMaxWaiting ? Swallow(i) : Incomplete();
  const char final = s[i];
  if (final < 0x40 || final > 0x7E) return Swallow(i);
  const std::size_t length = i + 1;
  const Modifiers mods = ModifiersOf(Param(Parameters(s.substr(2, i - 2)), 0));
  if (const auto key = LetterKey(final)) return Emit(length, Plain(*key, mods));
  if (auto key = KeypadKey(final)) {
    key->mods = mods;
    return Emit(length, *key);
  }
  return Swallow(length);
}

// ESC P ... ST and ESC ] ... ST or BEL: a terminal's answer to a question of the start.
// No key sends these.
Token ParseControlString(std::string_view s) {
  for (std::size_t i = 2; i < s.size() && i < kMaxWaiting; ++i) {
    if (s[i] == '\a' && s[1] == ']') return Answer(i + 1);
    if (s[i] == kEsc) {
      if (i + 1 >= s.size()) return Incomplete();
      // ST ends the string; any other ESC begins what comes next.
      return s[i + 1] == '\\' ? Answer(i + 2) : Swallow(i);
    }
  }
  return s.size() >= kMaxWaiting ? Swallow(kMaxWaiting) : Incomplete();
}

// The longest of the terminal's own key strings at the front; incomplete while the bytes
// so far could still become one, unless the wait for more is `over`.
std::optional<Token> ParseKeyString(std::string_view s, const std::vector<KeyString>& keys,
                                    bool over) {
  const KeyString* best = nullptr;
  bool mayGrow = false;
  for (const KeyString& key : keys) {
    if (s.substr(0, key.bytes.size()) == key.bytes) {
      if (best == nullptr || key.bytes.size() > best->bytes.size()) best = &key;
    } else if (key.bytes.size() > s.size() &&
               std::string_view(key.bytes).substr(0, s.size()) == s) {
      mayGrow = true;
    }
  }
  if (mayGrow && !over) return Incomplete();
  if (best == nullptr) return std::nullopt;
  return Emit(best->bytes.size(), Plain(best->key));
}

// A byte that no printable character is: a key string may start with it.
bool ControlByte(char c) {
  return static_cast<std::uint8_t>(c) < 0x20 || c == 0x7F;
}

Token ParseOne(std::string_view s, std::optional<MouseButton>& pressed,
               const std::vector<KeyString>& keys, const InputCharset& charset, bool over = false) {
  if (ControlByte(s[0])) {
    if (auto token = ParseKeyString(s, keys, over)) return *token;
  }
  if (s[0] != kEsc) return ParsePlain(s, charset);
  if (s.size() < 2) return Incomplete();
  if (s[1] == '[') return ParseCsi(s, pressed);
  if (s[1] == 'O') return ParseSs3(s);
  if (s[1] == 'P' || s[1] == ']') return ParseControlString(s);
  if (s[1] == kEsc) return Emit(1, Plain(Key::Esc));  // the second ESC starts anew
  // Alt+key: ESC, then the key's own byte or character.
  Token inner = ParsePlain(s.substr(1), charset);
  if (!inner.complete) return inner;
  inner.length += 1;
  if (inner.event) std::get<KeyInput>(*inner.event).mods.alt = true;
  return inner;
}

}  // namespace

// Once a run: built for size.
[[gnu::cold]] KeyDecoder::KeyDecoder(std::vector<KeyString> keys, InputCharset charset)
    : keys_(std::move(keys)), charset_(charset) {
  // A string that starts with a printable character would hold up every character typed,
  // and a lone ESC is the Esc key.
  std::erase_if(keys_, [](const KeyString& key) {
    return key.bytes.empty() || !ControlByte(key.bytes[0]) || key.bytes == "\x1b";
  });
}

std::vector<InputEvent> KeyDecoder::Feed(std::string_view bytes, Clock::time_point now) {
  std::vector<InputEvent> out = Expire(now);
  const bool wasWaiting = !pending_.empty();
  pending_.append(bytes);
  const std::size_t buffered = pending_.size();
  Decode(out);
  // What still waits began in this read, unless nothing was consumed and an earlier
  // token is still unfinished.
  if (!pending_.empty() && (!wasWaiting || pending_.size() < buffered)) pendingSince_ = now;
  return out;
}

bool KeyDecoder::HoldsAnswer() const {
  return answersDue_ && pending_.size() >= 2 && pending_[0] == kEsc &&
         (pending_[1] == '[' || pending_[1] == 'P' || pending_[1] == ']');
}

std::vector<InputEvent> KeyDecoder::Expire(Clock::time_point now) {
  std::vector<InputEvent> out;
  if (!pending_.empty() && now - pendingSince_ >= kEscTimeout && !HoldsAnswer()) Settle(out);
  return out;
}

std::string KeyDecoder::TakeAnswers() {
  return std::exchange(answers_, {});
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::Deadline() const {
  if (pending_.empty() || HoldsAnswer()) return std::nullopt;
  return pendingSince_ + kEscTimeout;
}

void KeyDecoder::Decode(std::vector<InputEvent>& out) {
  const std::string_view s = pending_;
  std::size_t pos = 0;
  while (pos < s.size()) {
    const Token token = ParseOne(s.substr(pos), pressed_, keys_, charset_);
    if (!token.complete) break;
    if (token.event) out.push_back(*token.event);
    if (token.answer && answers_.size() + token.length <= kMaxWaiting) {
      answers_.append(s.substr(pos, token.length));
    }
    pos += token.length;
  }
  pending_.erase(0, pos);
}

void KeyDecoder::Settle(std::vector<InputEvent>& out) {
  // Decode stops only at an unfinished token, which then runs to the end of the buffer.
  // Bytes that might have begun a longer key string (wy50's ^A of ^A@^M) are the keys
  // they are; of what is left, a lone ESC is Esc, and ESC [ and ESC O are Alt+[ and Alt+O.
  std::string_view s = pending_;
  while (!s.empty()) {
    const Token token = ParseOne(s, pressed_, keys_, charset_, true);
    if (!token.complete) break;
    if (token.event) out.push_back(*token.event);
    s.remove_prefix(token.length);
  }
  if (s == "\x1b") {
    out.push_back(Plain(Key::Esc));
  } else if (s == "\x1b[" || s == "\x1bO") {
    out.push_back(Char(static_cast<std::uint8_t>(s[1]), {.alt = true}));
  }
  pending_.clear();
}

}  // namespace lumeno::terminal

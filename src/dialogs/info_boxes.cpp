/*
 * Composes the texts of the two boxes and shows them. Each text function lists its lines in order,
 * with rules and pointers drawn from code page 437 bytes, and Join turns the list into the single
 * string that MessageBox takes. The box functions pass 0 as the kind, where the exit box passes 1,
 * and drop the result because nothing here depends on the answer.
 */
#include "dialogs/info_boxes.h"

#include <initializer_list>

#include "toolkit/toolkit.h"

namespace lumeno::dialogs {
namespace {

// Code page 437 glyphs the boxes use.
constexpr char kLine = '\xC4';        // ─
// This and the arrows below are control codes in ASCII, so they are pictures only where the text
// is drawn as code page 437.
constexpr char kTriangle = '\x10';    // ►
constexpr char kArrowUp = '\x18';     // ↑
constexpr char kArrowDown = '\x19';   // ↓
constexpr char kArrowRight = '\x1A';  // →
constexpr char kArrowLeft = '\x1B';   // ←

std::string Rule(std::size_t length) {
  return std::string(length, kLine);
}

// "-►": a hyphen and the triangle.
std::string Pointer() {
  // The std::string comes first because a literal plus a char would move the pointer instead of
  // joining the two.
  return std::string("-") + kTriangle;
}

std::string Join(std::initializer_list<std::string> lines) {
  std::string text;
  bool first = true;
  for (const auto& line : lines) {
    // Separates the lines rather than ending them: "a" and "b" give "a", character 13, "b". The
    // flag, unlike a test for empty text, keeps the separator after an empty first line.
    if (!first) text += '\r';
    first = false;
    text += line;
  }
  return text;
}

}  // namespace

std::string HelpBoxText(std::string_view copyrightLine, const build::PublisherBlock& publisher) {
  const std::string s(" ");
  return Join({
      "    Sample Book Lumeno    ",
      Rule(26),
      std::string(1, kArrowLeft) + " or Return = Next Chapter",
      std::string(1, kArrowDown) + " or " + kArrowRight + "      = Next Page",
      std::string(1, kArrowUp) + " = Previous Page or Chap",
      "Tab = Chap or Page Toggle",
      "Pg Dn / Pg Up / Home / End",
      Rule(26),
      "Copyright " + Pointer() + "    " + std::string(copyrightLine),
      s + std::string(publisher.company),
      s + std::string(publisher.street),
      s + std::string(publisher.city),
      Rule(27),
      " Phone " + Pointer() + " " + std::string(publisher.phone),
      " Fax   " + Pointer() + " " + std::string(publisher.fax),
      " BBS   " + Pointer() + " " + std::string(publisher.bbs),
      Rule(26),
      "[Esc-Exit]  [Alt/M - Menu]",
  });
}

std::string AboutBoxText(std::string_view copyrightLine, const build::PublisherBlock& publisher) {
  return Join({
      "  Deluxe Lumeno Available",
      " With ALL FEATURES ENABLED ",
      Rule(27),
      "* Hyper Search / Hyper Link",
      "* Multiple Books",
      "* Text Overview",
      "* Book Marks",
      "* Many Other Features",
      Rule(27),
      std::string(publisher.company),
      std::string(publisher.street),
      std::string(publisher.city),
      Rule(27),
      "Phone " + Pointer() + " " + std::string(publisher.phone),
      "Fax   " + Pointer() + " " + std::string(publisher.fax),
      "BBS   " + Pointer() + " " + std::string(publisher.bbs),
      Rule(27),
      "Copyright " + Pointer() + "     " + std::string(copyrightLine),
  });
}

void HelpBox(tk::Toolkit& toolkit, std::string_view copyrightLine,
             const build::PublisherBlock& publisher) {
  toolkit.MessageBox(HelpBoxText(copyrightLine, publisher), 0);
}

void AboutBox(tk::Toolkit& toolkit, std::string_view copyrightLine,
              const build::PublisherBlock& publisher) {
  toolkit.MessageBox(AboutBoxText(copyrightLine, publisher), 0);
}

}  // namespace lumeno::dialogs

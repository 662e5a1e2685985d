// Text made into page lines of 60 columns as its characters come, each of them looked at once:
// paragraphs filled word by word, preformatted lines kept and wrapped where they are wider.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "publish/chapter_pages.h"
#include "publish/cp437_text.h"

namespace lumeno::publish {

bool IsBlank(const Cell& cell);

// The words of a paragraph, over as many source lines as it has, filled into lines at word
// boundaries; a word longer than a line is cut.
class ParagraphLines {
 public:
  explicit ParagraphLines(ChapterPages& pages) : pages_(pages) {}

  void Put(std::uint8_t byte);  // the next character of a word
  void EndWord();
  void End();  // the paragraph's last line goes out

 private:
  void FlushLine();

  ChapterPages& pages_;
  std::string line_;  // being filled
  std::string word_;  // at most one character longer than a line
  bool cut_ = false;  // the word is being cut into lines of its own
};

// One line kept as it stands: tabs to every 8th column, blanks at its end dropped. Wider than
// 60 columns, it goes on in lines indented like it (up to 40 columns) and broken at blanks
// where there are some.
class PreformattedLine {
 public:
  explicit PreformattedLine(ChapterPages& pages) : pages_(pages) {}

  void Put(const Cell& cell);

  struct Wrapped {
    std::uint32_t column;  // where the first continuation line starts in the source
    std::size_t width;     // of the whole line, in columns
  };
  // The line's end: false when it held nothing but blanks, and nothing went out then.
  bool Finish();
  const std::optional<Wrapped>& wrapped() const { return wrapped_; }

 private:
  void Place(const Cell& cell);
  void Cut();
  std::size_t Lead() const { return firstLine_ ? 0 : continuation_; }

  ChapterPages& pages_;
  std::size_t column_ = 0;         // columns so far, the pending blanks among them
  std::size_t pendingBlanks_ = 0;  // count only where text follows them
  bool text_ = false;
  std::size_t indent_ = 0;
  std::size_t continuation_ = 0;
  bool firstLine_ = true;
  Cells piece_;              // not written yet: at most one cell wider than its line
  bool columnOwed_ = false;  // the first continuation starts at the next character
  std::optional<Wrapped> wrapped_;
};

}  // namespace lumeno::publish

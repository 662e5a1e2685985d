// Texts from the machine's own packages, published as they are: nothing refused, nothing lost.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "book/book_session.h"
#include "common/work_dir.h"
#include "publish/chapter_text.h"
#include "publish/cp437_text.h"
#include "publish/publish_main.h"

namespace lumeno::publish {
namespace {

std::string CommandOutput(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// The characters of `text` that are not blanks, converted as the publisher converts them,
// with form feeds left out: what the pages must hold, in this order.
std::string Expected(const std::string& text, std::size_t& questionMarks) {
  std::vector<CharIssue> issues;
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    for (const char c : ConvertText(text.substr(start, end - start), issues)) {
      if (c != ' ' && c != '\f' && c != '\r') out += c;
    }
    start = end + 1;
  }
  for (const CharIssue& issue : issues) questionMarks += issue.loss != Loss::kMarkDropped ? 1 : 0;
  return out;
}

// Every page of chapter 1 of the book in `dir` read back through book access, blanks left out.
std::string ReadBack(const std::vector<std::string>& dir) {
  auto result = book::OpenBook(build::kBookFilePattern, dir);
  auto& session = std::get<book::OpenedBook>(result).session;
  const book::ChapterLoad chapter = session.LoadChapter(1);
  std::string out;
  for (std::size_t j = 1; j <= chapter.pageListItems.size(); ++j) {
    const book::PageRecord& page =
        session.ReadPage(static_cast<float>(chapter.pageBase + static_cast<std::int32_t>(j)));
    for (int i = 1; i <= 18; ++i) {
      for (const char c : page.line(i)) {
        if (c != ' ') out += c;
      }
    }
  }
  return out;
}

class RealTexts : public testing::InWorkDir {
 protected:
  void Check(const std::string& name, const std::string& text) {
    testing::WriteText(In(name), text);
    std::filesystem::copy_file(LUMENO_VIEWER_PATH, In("viewer"));
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(PublishMain({"--viewer", "viewer", name}, out, err, dir_.path()), 0) << err.str();
    std::size_t questionMarks = 0;
    const std::string expected = Expected(text, questionMarks);
    const std::string pages = ReadBack(Here());
    EXPECT_EQ(pages.size(), expected.size()) << name;
    EXPECT_TRUE(pages == expected) << name << ": the pages differ from the text";
    const std::string summary =
        questionMarks == 0 ? "" : std::to_string(questionMarks) + " character";
    EXPECT_NE(err.str().find(summary), std::string::npos) << err.str().substr(0, 2000);
    std::size_t reported = 0;
    for (std::size_t at = 0; (at = err.str().find("shown as \"?\"\n", at)) != std::string::npos;
         ++at) {
      ++reported;
    }
    EXPECT_EQ(reported, questionMarks) << name;
  }
};

TEST_F(RealTexts, CommonLicenses) {
  for (const char* name : {"GPL-3", "Apache-2.0", "MPL-2.0", "BSD"}) {
    const std::string path = std::string("/usr/share/common-licenses/") + name;
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is missing";
    Check(name, testing::ReadText(path));
    std::filesystem::remove(In("viewer"));
  }
}

TEST_F(RealTexts, AptChangelog) {
  const char* path = "/usr/share/doc/apt/changelog.gz";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " is missing";
  Check("changelog", CommandOutput(std::string("gzip -dc ") + path));
}

TEST_F(RealTexts, JargonFile) {
  const char* path = "/usr/share/doc/jargon-text/jargon.txt.gz";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "jargon-text is not installed";
  Check("jargon.txt", CommandOutput(std::string("gzip -dc ") + path));
}

TEST_F(RealTexts, BashManualAtSixtyColumns) {
  const std::string text =
      CommandOutput("MANWIDTH=60 MAN_KEEP_FORMATTING= man bash 2>/dev/null | col -b");
  if (text.size() < 10000) GTEST_SKIP() << "man bash gives no manual here";
  Check("bash.txt", text);
}

}  // namespace
}  // namespace lumeno::publish

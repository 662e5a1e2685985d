#include "publish/chars/char_warnings.h"

namespace lumeno::publish {
namespace {

// A change of many characters counts how many of them are distinct; bytes are not counted.
bool CountsDistinct(const CharIssue& issue) {
  return issue.loss != Loss::kInvalidByte;
}

WarningKind KindOf(Loss loss) {
  switch (loss) {
    case Loss::kTransliterated:
      return WarningKind::kTransliterated;
    case Loss::kInvalidByte:
      return WarningKind::kInvalidByte;
    case Loss::kMarkDropped:
      return WarningKind::kMarkDropped;
    case Loss::kInvisible:
      return WarningKind::kInvisible;
    case Loss::kSurrogate:
      return WarningKind::kUnpaired;
    case Loss::kUnshowable:
      break;
  }
  return WarningKind::kQuestionMark;
}

}  // namespace

void WarnIssues(Diagnostics& diagnostics, const std::string& file, std::string_view encoding,
                const std::vector<CharIssue>& issues) {
  for (const CharIssue& issue : issues) {
    // A surrogate in text converted from another encoding is a unit that the decoding
    // reported already, with its place in the file's bytes.
    if (issue.loss == Loss::kSurrogate && encoding != "UTF-8") continue;
    std::string group = IssueGroup(issue);
    // Describing a change costs a lookup in ICU: only its first place is described, unless
    // every place is shown.
    const bool described = diagnostics.verbose() || !diagnostics.HasGroup(file, group);
    diagnostics.Warn({file, issue.line, issue.column, KindOf(issue.loss),
                      described ? DescribeIssue(issue, encoding) : std::string(), std::move(group),
                      described ? DescribeIssueGroup(issue, encoding) : std::string(),
                      CountsDistinct(issue) ? issue.ch : 0, GroupedByBlock(issue)});
  }
}

std::string ConvertName(Diagnostics& diagnostics, const std::string& file, std::string_view name) {
  std::vector<CharIssue> issues;
  std::string text = ConvertText(name, issues);
  WarnIssues(diagnostics, file, "UTF-8", issues);
  return text;
}

}  // namespace lumeno::publish

#include "publish/chars/char_warnings.h"

namespace lumeno::publish {
namespace {

// A change of many characters counts how many of them are distinct.
bool CountsDistinct(const CharIssue& issue) {
  return issue.loss == Loss::kTransliterated ||
         (issue.loss == Loss::kUnshowable && IssueGroup(issue).starts_with("no romanisation"));
}

WarningKind KindOf(Loss loss) {
  switch (loss) {
    case Loss::kTransliterated:
      return WarningKind::kTransliterated;
    case Loss::kInvalidByte:
      return WarningKind::kInvalidByte;
    case Loss::kMarkDropped:
      return WarningKind::kMarkDropped;
    case Loss::kUnshowable:
      break;
  }
  return WarningKind::kQuestionMark;
}

}  // namespace

void WarnIssues(Diagnostics& diagnostics, const std::string& file, std::string_view encoding,
                const std::vector<CharIssue>& issues) {
  for (const CharIssue& issue : issues) {
    std::string group = IssueGroup(issue);
    // Describing a change costs a lookup in ICU: only its first place is described, unless
    // every place is shown.
    const bool described = diagnostics.verbose() || !diagnostics.HasGroup(file, group);
    diagnostics.Warn({file, issue.line, issue.column, KindOf(issue.loss),
                      described ? DescribeIssue(issue, encoding) : std::string(), std::move(group),
                      described ? DescribeIssueGroup(issue, encoding) : std::string(),
                      CountsDistinct(issue) ? issue.ch : 0});
  }
}

}  // namespace lumeno::publish

/*
 * Recognizes a reader page and strips a book from one. StartsLikeWebPage looks only at the opening
 * bytes, while CheckWebViewer and ReaderPagePart need the whole page, since both rely on
 * SplitWebPage to find the last </body>.
 */
#include "publish/viewers/web_viewer.h"

#include <algorithm>
#include <cctype>

#include "publish/files/failure.h"
#include "publish/viewers/web_payload.h"

namespace lumeno::publish {
namespace {

// Left open after the id, so further attributes may follow.
constexpr std::string_view kScreenElement = R"(<div id="screen")";

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  // The size test must come first: std::equal reads as many characters of `text` as `prefix` has.
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

bool StartsLikeWebPage(std::string_view head) {
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  while (!head.empty() && std::isspace(static_cast<unsigned char>(head.front()))) {
    head.remove_prefix(1);
  }
  return StartsWithIgnoringCase(head, "<!doctype html") || StartsWithIgnoringCase(head, "<html");
}

ViewerImage CheckWebViewer(std::string_view bytes, const std::string& name) {
  const std::string refusal = name + " is not a Lumeno viewer: ";
  const std::optional<WebPage> page = SplitWebPage(bytes);
  if (!page) throw Failure(refusal + "a web page without </body>");
  // Only the part before the book or the last </body> is searched.
  if (page->before.find(kScreenElement) == std::string_view::npos) {
    throw Failure(refusal + "a web page with no screen of the viewer's");
  }
  ViewerImage image;
  image.length = bytes.size();
  image.carriesBook = page->payload.has_value();
  image.arch = Arch::kWeb;
  return image;
}

std::string ReaderPagePart(std::string_view page) {
  const std::optional<WebPage> split = SplitWebPage(page);
  // Without </body> there is nowhere to cut, so the text comes back unchanged.
  if (!split) return std::string(page);
  return std::string(split->before) + std::string(split->after);
}

}  // namespace lumeno::publish

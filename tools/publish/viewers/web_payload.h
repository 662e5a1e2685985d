// A web book's records inside its page: the script element that carries them in base64
// just before the page's last </body>, found and decoded, and the encoder that writes them.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace lumeno::publish {

// The element's opening as the publisher writes it; a data-features attribute may follow
// the id before the tag closes.
inline constexpr std::string_view kBookScriptStart =
    R"(<script type="application/octet-stream" id="lumeno-book")";
inline constexpr std::string_view kBookScriptEnd = "</script>";
inline constexpr std::string_view kBodyEnd = "</body>";

// A page cut where its book goes or went.
struct WebPage {
  std::string_view before;  // up to the book's script, or to the last </body> without one
  std::string_view after;   // from the last </body> to the end
  std::optional<std::string_view> payload;   // the base64 text, when the page carries a book
  std::optional<std::uint32_t> featureBits;  // from the script's data-features
};

// Nullopt when `html` has no </body>. A script with our id that is not the one element
// right before the last </body> (whitespace aside), or that stands inside another script,
// is the page's own text, not a book.
std::optional<WebPage> SplitWebPage(std::string_view html);

using CharSink = std::function<void(std::string_view)>;
using DecodedSink = std::function<void(std::span<const std::uint8_t>)>;

// Standard base64 with a line break every 76 characters, handed to `sink` as it fills.
class Base64Writer {
 public:
  explicit Base64Writer(CharSink sink) : sink_(std::move(sink)) {}
  void Write(std::span<const std::uint8_t> bytes);
  // The last group, padded, and what is still held.
  void Finish();

 private:
  void Put(char c);
  void Flush();

  CharSink sink_;
  std::uint8_t held_[3] = {};
  int heldCount_ = 0;
  int column_ = 0;
  std::string out_;
};

// Decodes standard base64, ASCII whitespace ignored, to `sink` in pieces. Returns why the
// text is no base64 (a character outside the alphabet, padding inside it, a length that
// does not close a group), or nullopt when all of it decoded.
std::optional<std::string> DecodeBase64(std::string_view text, const DecodedSink& sink);

}  // namespace lumeno::publish

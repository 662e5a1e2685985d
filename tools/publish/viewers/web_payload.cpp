/*
 * Finds the book's script element in a page and converts its contents to and from base64.
 * SplitWebPage works backwards from the last </body> and returns views into the caller's text,
 * copying nothing. Base64Writer holds incomplete groups between calls and DecodeBase64 skips the
 * line breaks it writes; both hand on their output in pieces of about kPieceLength, so a long book
 * is never held whole.
 */
#include "publish/viewers/web_payload.h"

#include <array>
#include <vector>

namespace lumeno::publish {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kLineLength = 76;
constexpr std::size_t kPieceLength = 1 << 16;
constexpr std::string_view kFeaturesAttribute = R"( data-features=")";

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// One entry for each value of a byte, -1 outside the alphabet, so a lookup through unsigned char
// needs no range check.
constexpr std::array<int, 256> DecodingTable() {
  std::array<int, 256> table{};
  for (int& value : table) value = -1;
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
    table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  }
  return table;
}
constexpr std::array<int, 256> kDecoding = DecodingTable();

// The bits of ` data-features="N"`, the only attribute that may follow the id.
std::optional<std::uint32_t> FeatureBits(std::string_view attributes, bool& ours) {
  // `ours` tells a tag without the attribute (true, no bits) from one with foreign or malformed
  // attributes (false, no bits).
  ours = attributes.empty();
  if (ours) return std::nullopt;
  if (!attributes.starts_with(kFeaturesAttribute) || !attributes.ends_with('"'))
    return std::nullopt;
  // If the text stops at the opening quote, the count wraps round, but substr then starts at the
  // end and gives an empty view, refused below.
  const std::string_view digits = attributes.substr(
      kFeaturesAttribute.size(), attributes.size() - kFeaturesAttribute.size() - 1);
  // Nine digits reach at most 999999999, which fits 32 bits, so the loop needs no overflow test.
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  std::uint32_t bits = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    bits = bits * 10 + static_cast<std::uint32_t>(c - '0');
  }
  ours = true;
  return bits;
}

}  // namespace

std::optional<WebPage> SplitWebPage(std::string_view html) {
  const std::size_t body = html.rfind(kBodyEnd);
  if (body == std::string_view::npos) return std::nullopt;
  // The answer for a page without a book; each early return below gives it unchanged.
  WebPage page{html.substr(0, body), html.substr(body), std::nullopt, std::nullopt};

  std::size_t end = body;
  while (end > 0 && IsBlank(html[end - 1])) --end;
  // The size test comes first, as the subtraction would wrap on a short page.
  if (end < kBookScriptEnd.size() ||
      html.substr(end - kBookScriptEnd.size(), kBookScriptEnd.size()) != kBookScriptEnd) {
    return page;
  }
  const std::size_t close = end - kBookScriptEnd.size();
  const std::size_t start = html.rfind(kBookScriptStart, close);
  if (start == std::string_view::npos) return page;
  const std::size_t attributes = start + kBookScriptStart.size();
  const std::size_t tagEnd = html.find('>', attributes);
  // The tag has to end before the closing tag found above, or the '>' belongs to something else.
  if (tagEnd == std::string_view::npos || tagEnd > close) return page;
  bool ours = false;
  const std::optional<std::uint32_t> bits =
      FeatureBits(html.substr(attributes, tagEnd - attributes), ours);
  const std::string_view payload = html.substr(tagEnd + 1, close - tagEnd - 1);
  // The same tag in a string of the page's own script is that script's text.
  const std::size_t script = start == 0 ? std::string_view::npos : html.rfind("<script", start - 1);
  // The nearest earlier script is still open here if its first closing tag comes at or after
  // `start`. One opening at 0 and closing at 9 does not enclose a tag at 40.
  const bool inScript =
      script != std::string_view::npos && html.find(kBookScriptEnd, script) >= start;
  // Base64 has no '<', so one in the payload means other markup lies between the two tags.
  if (!ours || inScript || payload.find('<') != std::string_view::npos) return page;
  // `after` still begins at </body>, so blanks between the script and </body> belong to neither
  // part.
  page.before = html.substr(0, start);
  page.payload = payload;
  page.featureBits = bits;
  return page;
}

void Base64Writer::Put(char c) {
  out_ += c;
  // 76 characters are 19 whole groups, or 57 bytes. Resetting the column here keeps Finish from
  // adding a second line break.
  if (++column_ == kLineLength) {
    out_ += '\n';
    column_ = 0;
  }
  if (out_.size() >= kPieceLength) Flush();
}

void Base64Writer::Flush() {
  if (!out_.empty()) sink_(out_);
  out_.clear();
}

// One or two bytes left over stay in held_ for the next call, so the caller may cut the data
// anywhere.
void Base64Writer::Write(std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) {
    held_[heldCount_++] = byte;
    if (heldCount_ < 3) continue;
    const std::uint32_t group =
        std::uint32_t{held_[0]} << 16 | std::uint32_t{held_[1]} << 8 | held_[2];
    // Takes six bits at a time from the top: bytes 77, 97, 110 give 19, 22, 5, 46, written "TWFu".
    for (int shift = 18; shift >= 0; shift -= 6) Put(kAlphabet[group >> shift & 63]);
    heldCount_ = 0;
  }
}

void Base64Writer::Finish() {
  // One byte left gives two characters and "==", two give three and "=": 77 alone becomes "TQ==".
  if (heldCount_ > 0) {
    const std::uint32_t group =
        std::uint32_t{held_[0]} << 16 | (heldCount_ > 1 ? std::uint32_t{held_[1]} << 8 : 0);
    Put(kAlphabet[group >> 18 & 63]);
    Put(kAlphabet[group >> 12 & 63]);
    Put(heldCount_ > 1 ? kAlphabet[group >> 6 & 63] : '=');
    Put('=');
    heldCount_ = 0;
  }
  if (column_ > 0) {
    out_ += '\n';
    column_ = 0;
  }
  Flush();
}

// Pieces may have reached `sink` before an error is returned, so on failure the caller has to
// discard what it received.
std::optional<std::string> DecodeBase64(std::string_view text, const DecodedSink& sink) {
  std::vector<std::uint8_t> out;
  out.reserve(kPieceLength);
  std::uint32_t group = 0;
  int count = 0;    // characters of the group so far
  int padding = 0;  // '=' seen
  for (const char c : text) {
    if (IsBlank(c)) continue;
    if (c == '=') {
      if (count < 2) return std::string("padding where no group is open");
      ++padding;
      // "TQ==" makes 2 + 2 and passes; a third '=' makes 5 and is refused.
      if (count + padding > 4) return std::string("more padding than a group takes");
      continue;
    }
    const int value = kDecoding[static_cast<unsigned char>(c)];
    if (value < 0) return "the character '" + std::string(1, c) + "' is not base64";
    if (padding > 0) return std::string("text after the padding");
    group = group << 6 | static_cast<std::uint32_t>(value);
    if (++count < 4) continue;
    out.push_back(static_cast<std::uint8_t>(group >> 16));
    out.push_back(static_cast<std::uint8_t>(group >> 8));
    out.push_back(static_cast<std::uint8_t>(group));
    group = 0;
    count = 0;
    if (out.size() >= kPieceLength) {
      sink(out);
      out.clear();
    }
  }
  // A last group of two or three characters, padded or not, holds one or two bytes.
  if (count == 1) return std::string("the text ends inside a group");
  // "TQ" without padding is accepted, but "TQ=" is not: 2 + 1 leaves the group open.
  if (padding > 0 && count + padding != 4) return std::string("the padding does not close a group");
  if (count >= 2) {
    // Moves the bits to where a full group has them: "TQ" gives 1232, shifted by 12 it is 77 <<
    // 16, and the top byte is 77.
    group <<= 6 * (4 - count);
    out.push_back(static_cast<std::uint8_t>(group >> 16));
    if (count == 3) out.push_back(static_cast<std::uint8_t>(group >> 8));
  }
  if (!out.empty()) sink(out);
  return std::nullopt;
}

}  // namespace lumeno::publish

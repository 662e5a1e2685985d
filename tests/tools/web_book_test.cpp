// Web books: the records in base64 inside a reader page, written by the publisher and read
// back by --inspect and --extract; the payload's finder and codec on their own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>

#include "book/directory_record.h"
#include "book/page_record.h"
#include "book/record_file.h"
#include "publish/files/failure.h"
#include "publish/viewers/viewer_choice.h"
#include "publish/viewers/web_book.h"
#include "publish/viewers/web_payload.h"
#include "publisher_run.h"

namespace lumeno::publish {
namespace {

using testing::ReadText;
using testing::WriteText;

// The smallest reader page: a screen for the viewer and a body to put a book in.
constexpr std::string_view kReaderPage =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>\n"
    "<body><div id=\"screen\"></div><script>start();</script>\n</body>\n</html>\n";

// Encodes in a single Write and collects the pieces the writer passes on. Finish has to come last,
// since the padding depends on where the bytes end: "f" becomes "Zg==" and a newline.
std::string Encoded(std::string_view bytes) {
  std::string text;
  Base64Writer writer([&](std::string_view piece) { text += piece; });
  writer.Write({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  writer.Finish();
  return text;
}

// Returns nothing on success and the reason when the text is refused. The bytes are cleared first,
// so one string can serve several calls.
std::optional<std::string> Decoded(std::string_view text, std::string& bytes) {
  bytes.clear();
  return DecodeBase64(text, [&](std::span<const std::uint8_t> piece) {
    bytes.append(reinterpret_cast<const char*>(piece.data()), piece.size());
  });
}

// The short rows cover the three possible endings, with two, one or no padding characters. The
// bytes FB FF BF split into the values 62, 63, 62, 63, which brings out the alphabet's last two
// characters, "+" and "/".
TEST(Base64Test, StandardAlphabetPaddedInLinesOf76) {
  const struct {
    std::string_view bytes;
    std::string_view text;
  } table[] = {
      {"", ""},          {"f", "Zg==\n"},          {"fo", "Zm8=\n"},
      {"foo", "Zm9v\n"}, {"foobar", "Zm9vYmFy\n"}, {"\xFB\xFF\xBF", "+/+/\n"},
  };
  for (const auto& c : table) {
    EXPECT_EQ(Encoded(c.bytes), c.text);
    std::string back;
    EXPECT_EQ(Decoded(c.text, back), std::nullopt);
    EXPECT_EQ(back, c.bytes);
  }

  // Long runs in pieces: every line 76 characters but the last, and back as they were.
  std::mt19937 random(7);
  // The generator has a fixed seed, so the bytes are the same on every run. 200,000 is no multiple
  // of 3 or 57, which leaves both the last group and the last line incomplete.
  std::string bytes(200'000, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  const std::string text = Encoded(bytes);
  EXPECT_EQ(text.find('\n'), 76u);
  // A line of 76 characters holds 57 bytes. Here 66,667 groups of 4 characters make 266,668, and
  // 3,509 lines add a newline each, 270,177 in all.
  EXPECT_EQ(text.size(), (bytes.size() + 2) / 3 * 4 + (bytes.size() + 56) / 57);
  std::string back;
  EXPECT_EQ(Decoded(text, back), std::nullopt);
  EXPECT_EQ(back, bytes);
}

TEST(Base64Test, BlanksAnywhereAndUnpaddedEndsDecodeOtherTextIsRefused) {
  std::string bytes;
  // "YmE" is a last group of three characters without its "=". It still gives two bytes, "ba",
  // after the "foo" of the first group.
  EXPECT_EQ(Decoded(" Zm9v\r\n\tYmE \n", bytes), std::nullopt);
  EXPECT_EQ(bytes, "fooba");
  // A missing end is accepted, but a wrong one is not. The single "Y" left over in "Zm9vY" holds 6
  // bits, too few for a byte, and "Zg=" starts its padding without completing it.
  const struct {
    std::string_view text;
    std::string_view why;
  } refused[] = {
      {"Zm9v*mFy", "the character '*' is not base64"},
      {"Zg==Zg==", "text after the padding"},
      {"Z===", "padding where no group is open"},
      {"Zm9vY", "the text ends inside a group"},
      {"Zm8==", "more padding than a group takes"},
      {"Zg=", "the padding does not close a group"},
  };
  // A text that is accepted by mistake gives an empty optional, which equals no reason and so
  // fails here.
  for (const auto& c : refused) EXPECT_EQ(Decoded(c.text, bytes), std::string(c.why)) << c.text;
}

TEST(WebPageTest, TheBookIsTheScriptRightBeforeTheLastBodyEnd) {
  // The constant stops before the tag's ">", so the cases can close the tag or put further
  // attributes in it.
  const std::string open(kBookScriptStart);
  const std::string withBook =
      "<html><body><div id=\"screen\"></div>" + open + ">\nQUJD\n</script>\n</body></html>";
  const std::optional<WebPage> page = SplitWebPage(withBook);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->payload, "\nQUJD\n");
  EXPECT_EQ(page->featureBits, std::nullopt);
  // The two parts join to the page without its book. The newline between "</script>" and "</body>"
  // belongs to neither, so taking a book out leaves no blank line behind.
  EXPECT_EQ(std::string(page->before) + std::string(page->after),
            "<html><body><div id=\"screen\"></div></body></html>");

  const std::string withFeatures = "<body>" + open + " data-features=\"5\">QUJD</script></body>";
  // The attribute is read as a number whose bits are the features: 5 has the bits for 1 and 4 set.
  EXPECT_EQ(SplitWebPage(withFeatures)->featureBits, 5u);

  // Not a book: no </body>; the script elsewhere, or with other attributes, or holding markup.
  EXPECT_EQ(SplitWebPage("<html><p>no body end"), std::nullopt);
  // These pages do have a "</body>", so they are split all the same, with no payload. The result
  // is empty as a whole just when there is no place to put a book.
  for (const std::string& html : {
           "<body>" + open + ">QUJD</script><p>after</p></body>",
           "<body>" + open + " class=\"x\">QUJD</script></body>",
           "<body>" + open + ">QU<b>JD</script></body>",
           "<body><script>var s = '" + open + ">';</script></body>",
       }) {
    const std::optional<WebPage> other = SplitWebPage(html);
    ASSERT_TRUE(other) << html;
    EXPECT_EQ(other->payload, std::nullopt) << html;
    EXPECT_EQ(other->after, "</body>");
  }
}

// Every record of a book as the viewer reads it, whatever carries them: the trailer's texts,
// and each chapter's title and pages.
std::vector<std::string> RecordsOf(const std::string& path) {
  // The bases are used to find the records but are left out of the result, because they depend on
  // what stands before the records in the file. This is what lets a web book be compared with a
  // native one.
  const book::RecordFile file(path);
  book::DirectoryRecord trailer;
  // Records are numbered from 1 and the trailer is the last, so the file's length counted in
  // directory records is the trailer's number.
  file.ReadRecord(file.Length() / book::kDirectoryLength, trailer.bytes());
  std::vector<std::string> records{std::string(trailer.bookTitle()),
                                   std::string(trailer.copyrightLine()),
                                   std::string(trailer.specialCodes())};
  for (int k = 1; k <= trailer.chapterRecordCount(); ++k) {
    book::DirectoryRecord chapter;
    file.ReadRecord(trailer.directoryBase() + k, chapter.bytes());
    records.emplace_back(chapter.chapterTitle());
    for (int p = 1; p <= chapter.pageCount(); ++p) {
      book::PageRecord page;
      file.ReadRecord(chapter.pageBase() + p, page.bytes());
      // A page is taken as raw bytes with its length given, so a zero byte does not cut it short.
      records.emplace_back(reinterpret_cast<const char*>(page.bytes().data()), page.bytes().size());
    }
  }
  return records;
}

class WebBookTest : public testing::PublisherRun {
 protected:
  // This replaces the base class's SetUp, which therefore has to be called here, before the files
  // are added.
  void SetUp() override {
    PublisherRun::SetUp();
    WriteText(In("reader.html"), kReaderPage);
    WriteText(In("c.txt"), "Title: Contents\nthe contents\n");
    // The form feed starts a second page. Together with the contents and the second chapter this
    // makes the 3 chapters and 4 pages that the publisher reports.
    WriteText(In("one.txt"), "Title: One\nthe first\n\fsecond page\n");
    WriteText(In("two.txt"), "Title: Two\nthe second\n");
  }

  Result PublishOn(const std::string& viewer, const std::string& output,
                   std::vector<std::string> more = {}) const {
    std::vector<std::string> args{"--viewer", viewer,      "--title",  "Web Book", "--copyright",
                                  "(c) W",    "--special", "-C=c.txt", "-o",       output};
    // The extra options go in before the chapter files, so the chapters stay last on the command
    // line.
    args.insert(args.end(), more.begin(), more.end());
    args.insert(args.end(), {"one.txt", "two.txt"});
    return Publish(args);
  }

  // The records a web book carries, in a file of their own.
  std::vector<std::string> WebRecords(const std::string& name) const {
    const std::optional<WebBookRecords> web = WebBookRecords::Open(In(name), name);
    EXPECT_TRUE(web) << name;
    // An expectation does not end the method, so the empty optional has to be caught before it is
    // used.
    if (!web) return {};
    // This is the length without the book, so it equals the reader page's however much the file
    // has grown.
    EXPECT_EQ(web->pageLength(), kReaderPage.size());
    return RecordsOf(web->path());
  }
};

TEST_F(WebBookTest, TheReaderPageWithTheRecordsOfTheNativeBookFromByteZero) {
  const Result web = PublishOn("reader.html", "book.html");
  ASSERT_EQ(web.status, 0) << web.err;
  EXPECT_EQ(web.err, "");  // a page needs no particular name
  // The native book is made from the same options and chapters, to compare the records with at the
  // end.
  ASSERT_EQ(PublishOn("viewer", "pagoruna.EXE").status, 0);

  const std::string html = ReadText(In("book.html"));
  EXPECT_EQ(web.out, "book.html: 3 chapters, 4 pages, " + std::to_string(html.size()) + " bytes\n");
  const std::optional<WebPage> page = SplitWebPage(html);
  ASSERT_TRUE(page && page->payload);
  // Publishing has to leave the reader page as it was, byte for byte, around the script it puts
  // in.
  EXPECT_EQ(std::string(page->before) + std::string(page->after), kReaderPage);
  struct stat st {};
  ASSERT_EQ(::stat(In("book.html").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);  // a page, not a program

  const std::optional<WebBookRecords> records = WebBookRecords::Open(In("book.html"), "book.html");
  ASSERT_TRUE(records);
  const book::RecordFile file(records->path());
  EXPECT_EQ(file.Length() % book::kPageLength, book::kDirectoryLength);
  book::DirectoryRecord trailer;
  file.ReadRecord(file.Length() / book::kDirectoryLength, trailer.bytes());
  EXPECT_EQ(trailer.directoryBase(), 0);  // nothing before the records
  EXPECT_EQ(RecordsOf(records->path()), RecordsOf(In("pagoruna.EXE")));
}

TEST_F(WebBookTest, RoundTripThroughAProjectGivesTheSameRecords) {
  ASSERT_EQ(PublishOn("reader.html", "book.html", {"--enable", "find,count"}).status, 0);
  const Result extracted = Publish({"--extract", "book.html", "project"});
  ASSERT_EQ(extracted.status, 0) << extracted.err;
  // The features live in the page's script tag, not on any chapter, so the project file has to
  // carry them over to the next publishing.
  EXPECT_NE(ReadText(In("project/book.lumeno")).find("find, count"), std::string::npos);
  // The web book itself stands in for its viewer: its page without its book.
  const Result again = Publish({"--viewer", "book.html", "-o", "again.html", "project"});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(WebRecords("again.html"), WebRecords("book.html"));
  // The second run names no title, special codes or features, so equal files show that all of
  // these came back from the project. They also show that the old book was taken out of the page
  // before the new one went in.
  EXPECT_EQ(ReadText(In("again.html")), ReadText(In("book.html")));
}

TEST_F(WebBookTest, InspectShowsThePageAndTheRecordsInIt) {
  ASSERT_EQ(PublishOn("reader.html", "book.html", {"--enable", "marks"}).status, 0);
  const Result shown = Publish({"--inspect", "book.html"});
  EXPECT_EQ(shown.status, 0) << shown.out;
  // The 6348 bytes follow from the chapters written in SetUp and have to be changed along with
  // them. The page's size is worked out from the constant instead.
  for (const std::string& line : std::vector<std::string>{
           "file: book.html\nlength: 6348 bytes of records in the page\n",
           "\nviewer: web page (" + std::to_string(kReaderPage.size()) +
               " bytes without its book)\n",
           "\nfeatures: marks\n",
           "  directoryBase       0\n",
           "  bookTitle           \"Web Book\"\n",
           "\nproblems: none\n",
       }) {
    EXPECT_NE(shown.out.find(line), std::string::npos) << line << "\n" << shown.out;
  }

  // The reader page alone, damaged payloads, records without a trailer.
  const Result page = Publish({"--inspect", "reader.html"});
  // A page with no book is still inspected and described in the output, but the status is 1.
  EXPECT_EQ(page.status, 1);
  EXPECT_NE(page.out.find("not a Lumeno book: it is a viewer with no book behind it"),
            std::string::npos)
      << page.out;
  const std::string html = ReadText(In("book.html"));
  // The step of 40 counts from the start of the id attribute, which takes 16 characters itself. It
  // has to pass the rest of the tag and land inside the base64 text, so a longer tag needs a
  // larger step.
  const std::size_t payload = html.find("id=\"lumeno-book\"") + 40;
  std::string damaged = html;
  damaged[payload] = '!';
  WriteText(In("damaged.html"), damaged);
  const Result bad = Publish({"--inspect", "damaged.html"});
  EXPECT_EQ(bad.status, 1);
  // A payload that cannot be decoded is an error and goes to the error text, unlike the pages that
  // are merely no book.
  EXPECT_NE(bad.err.find("damaged.html: the book in this web page is not base64: the character "
                         "'!' is not base64"),
            std::string::npos)
      << bad.err;
  // "QUJD" is sound base64 for the three bytes "ABC", so decoding succeeds and the missing trailer
  // is what gets reported. Replacing zero characters inserts the script right before "</body>".
  const std::string open(kBookScriptStart);
  WriteText(
      In("short.html"),
      std::string(kReaderPage).replace(kReaderPage.find("</body>"), 0, open + ">QUJD</script>"));
  const Result none = Publish({"--inspect", "short.html"});
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.out.find("not a Lumeno book: it is a web page whose records have no trailer"),
            std::string::npos)
      << none.out;
  // Extracting refuses the damaged page as inspecting does.
  EXPECT_EQ(Publish({"--extract", "damaged.html", "out"}).status, 1);
}

TEST_F(WebBookTest, TheReaderPageBesideThePublisherAndPagesThatAreNone) {
  const std::string dir = dir_.path().string() + "/";
  try {
    // This has to run before the reader page is written below, since it needs the directory
    // without one.
    ViewerBeside(dir, Arch::kWeb);
    FAIL() << "no reader page is there";
  } catch (const Failure& e) {
    EXPECT_EQ(e.what(), "no viewer for web in " + dir +
                            ": lumeno-reader.html is missing; name one with --viewer");
  }
  WriteText(In("lumeno-reader.html"), kReaderPage);
  EXPECT_EQ(ViewerBeside(dir, Arch::kWeb), dir + "lumeno-reader.html");

  // The first page has a body end but no screen, the second a screen but no body end, so each is
  // refused for one reason.
  const struct {
    std::string_view page;
    std::string_view why;
  } refused[] = {
      {"<!doctype html><html><body><p>a page</p></body></html>",
       "a web page with no screen of the viewer's"},
      {"<html><div id=\"screen\"></div>", "a web page without </body>"},
  };
  for (const auto& c : refused) {
    WriteText(In("other.html"), c.page);
    const Result run = PublishOn("other.html", "book.html");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("other.html is not a Lumeno viewer: " + std::string(c.why)),
              std::string::npos)
        << run.err;
  }
  // Without -o a web book takes the page's name; a name a browser shows as no page is
  // warned about.
  ASSERT_EQ(Publish({"--viewer", "reader.html", "one.txt"}).status, 0);
  // The ending follows the viewer: the native book of the other tests is pagoruna.EXE by default,
  // and this one is pagoruna.html.
  EXPECT_TRUE(std::filesystem::exists(In("pagoruna.html")));
  const Result exe = Publish({"--viewer", "reader.html", "-o", "pagoruna.EXE", "one.txt"});
  // The odd name brings a warning and nothing more: the book is written and the status stays 0.
  EXPECT_EQ(exe.status, 0);
  EXPECT_NE(exe.err.find("warning: a browser opens a web book as a page only under a name "
                         "ending in .html: rename pagoruna.EXE"),
            std::string::npos)
      << exe.err;
  // ".HTM" in capitals brings no warning, so the shorter ending is accepted too and case does not
  // matter.
  EXPECT_EQ(Publish({"--viewer", "reader.html", "-o", "Book.HTM", "one.txt"}).err, "");
}

}  // namespace
}  // namespace lumeno::publish

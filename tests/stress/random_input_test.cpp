// Random key and mouse events by the hundred thousand on random valid and damaged books
// and on the books a reader gets (the sample book and the Jargon File), the form checked
// after every event and every end checked against the error log.
// LUMENO_STRESS_SEED picks another seed; LUMENO_STRESS_EVENTS the events per test on
// random books, LUMENO_STRESS_BOOK_EVENTS those on each published book.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "book_writer/book_image.h"
#include "common/book_model.h"
#include "common/program_end_check.h"
#include "common/random_events.h"
#include "common/viewer_run.h"
#include "common/work_dir.h"
#include "random_books.h"

namespace lumeno::stress {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kDefaultSeed = 20261222;
constexpr std::uint64_t kDefaultEvents = 150000;
constexpr std::uint64_t kEventsPerRun = 5000;
// On each published book a million events, about 25 s in an optimised build. Under the
// sanitizers or without optimisation the viewer runs 25 to 40 times slower: there 20,000,
// and LUMENO_STRESS_BOOK_EVENTS=1000000 for the full run.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMENO_STRESS_SLOW_BUILD
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
#define LUMENO_STRESS_SLOW_BUILD
#endif
#ifdef LUMENO_STRESS_SLOW_BUILD
constexpr std::uint64_t kDefaultBookEvents = 20000;
#else
constexpr std::uint64_t kDefaultBookEvents = 1000000;
#endif

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 0) : fallback;
}

std::string Context(std::uint64_t seed, int run, const std::string& book, const RunEnd& end) {
  std::ostringstream text;
  text << "\nLUMENO_STRESS_SEED=" << seed << ", run " << run << ", " << book << "\nafter "
       << end.events << " events; the last ones:";
  for (const std::string& event : end.recent) text << " [" << event << "]";
  text << "\nplain lines:";
  for (const std::string& line : end.lines) text << "\n  " << line;
  return text.str();
}

std::string FilesIn(const fs::path& dir) {
  std::string names;
  for (const auto& entry : fs::directory_iterator(dir))
    names += entry.path().filename().string() + " ";
  return names;
}

struct Tally {
  std::uint64_t events = 0;
  int runs = 0;
  int exits = 0;
  int faultReports = 0;
  int fatalFaults = 0;
};

// Plays books of one kind until the events are used up.
Tally Play(bool damaged) {
  const std::uint64_t seed =
      FromEnvironment("LUMENO_STRESS_SEED", kDefaultSeed) + (damaged ? 1 : 0);
  const std::uint64_t budget = FromEnvironment("LUMENO_STRESS_EVENTS", kDefaultEvents);
  std::mt19937_64 runs(seed);
  Tally tally;
  while (tally.events < budget && tally.runs < 20000) {
    const int run = tally.runs++;
    std::mt19937_64 rng(runs());
    const RandomBook book = damaged ? DamagedBook(rng) : ValidBook(rng);
    const BookModel model(book.bytes);
    RandomEvents events(rng());

    const testing::WorkDir dir("lumeno-stress");
    book_writer::WriteImage((dir.path() / "pagoruna.EXE").string(), book.bytes);
    std::uint64_t left = std::min(kEventsPerRun, budget - tally.events);
    const RunEnd end = RunViewer(
        dir.path(),
        [&]() -> std::optional<InputEvent> {
          if (left == 0) return std::nullopt;
          --left;
          return events.Next();
        },
        &model);
    tally.events += end.events;
    const std::string context = Context(seed, run, book.description, end);
    if (!end.broken.empty()) {
      ADD_FAILURE() << end.broken << context;
      return tally;
    }

    const std::string log = [&] {
      const std::vector<std::uint8_t> bytes = ReadFileBytes(dir.path() / "LUMENO.ERR");
      return std::string(bytes.begin(), bytes.end());
    }();
    EXPECT_EQ(ReadFileBytes(dir.path() / "pagoruna.EXE"), book.bytes) << context;
    EXPECT_EQ(FilesIn(dir.path()), log.empty() ? "pagoruna.EXE " : FilesIn(dir.path())) << context;
    if (!end.exitCode) {
      EXPECT_TRUE(log.empty()) << context;
      continue;
    }
    auto read = ReadEnding(end.lines, *end.exitCode);
    if (auto* broken = std::get_if<std::string>(&read)) {
      ADD_FAILURE() << *broken << context;
      return tally;
    }
    const Ending& ending = std::get<Ending>(read);
    if (auto broken = CheckLog(ending, "", log)) {
      ADD_FAILURE() << *broken << context;
      return tally;
    }
    ++tally.exits;
    if (ending.fault) ++tally.faultReports;
    if (ending.exitCode == 255) ++tally.fatalFaults;
    if (!damaged) {
      // A valid book ends only through the exit box.
      EXPECT_TRUE(ending.exitCode == 0 && !ending.fault) << context;
    }
    // Every fault while starting is caught by a trap of the start-up.
    if (!end.formShown) {
      EXPECT_EQ(ending.exitCode, 0) << context;
    }
    if (::testing::Test::HasFailure()) return tally;
  }
  return tally;
}

void Summarise(const Tally& tally) {
  std::cout << tally.events << " events in " << tally.runs << " runs: " << tally.exits << " ends, "
            << tally.faultReports << " with a reported fault, " << tally.fatalFaults << " fatal\n";
}

TEST(RandomInput, ValidBooksKeepTheFormConsistentAndEndOnlyThroughTheExitBox) {
  const Tally tally = Play(false);
  Summarise(tally);
  EXPECT_GT(tally.exits, 0);
}

TEST(RandomInput, DamagedBooksEndInTheReportOrTheFatalFaultHandling) {
  const Tally tally = Play(true);
  Summarise(tally);
  EXPECT_GT(tally.faultReports, 0);
  EXPECT_GT(tally.fatalFaults, 0);
}

// Random events on valid books with every feature turned on: the searches, marks, counts,
// saved screens and kept colours keep the form consistent, and the book still ends only
// through the exit box; what the viewer writes stays in the run's own folder.
TEST(RandomInput, ValidBooksWithEveryFeatureStayConsistent) {
  const std::uint64_t seed = FromEnvironment("LUMENO_STRESS_SEED", kDefaultSeed) + 4;
  const std::uint64_t budget = FromEnvironment("LUMENO_STRESS_EVENTS", kDefaultEvents) / 3;
  std::mt19937_64 runs(seed);
  std::uint64_t played = 0;
  int exits = 0;
  for (int run = 0; played < budget; ++run) {
    std::mt19937_64 rng(runs());
    const RandomBook book = ValidBook(rng);
    const BookModel model(book.bytes);
    RandomEvents events(rng());
    const testing::WorkDir dir("lumeno-stress");
    book_writer::WriteImage((dir.path() / "pagoruna.EXE").string(), book.bytes);
    const viewer::ReaderSetup setup{.features = build::Features::All(),
                                    .stateFolder = (dir.path() / "state").string()};
    // Several runs in the one folder, so that marks and colours kept are read again.
    for (int again = 0; again < 3 && played < budget; ++again) {
      std::uint64_t left = std::min(kEventsPerRun, budget - played);
      const RunEnd end = RunViewer(
          dir.path(),
          [&]() -> std::optional<InputEvent> {
            if (left == 0) return std::nullopt;
            --left;
            return events.Next();
          },
          &model, {}, setup);
      played += end.events;
      const std::string context = Context(seed, run, book.description, end);
      ASSERT_TRUE(end.broken.empty()) << end.broken << context;
      ASSERT_TRUE(end.formShown) << context;
      EXPECT_EQ(ReadFileBytes(dir.path() / "pagoruna.EXE"), book.bytes) << context;
      EXPECT_FALSE(fs::exists(dir.path() / "LUMENO.ERR")) << context;
      if (!end.exitCode) continue;
      auto read = ReadEnding(end.lines, *end.exitCode);
      ASSERT_TRUE(std::holds_alternative<Ending>(read)) << std::get<std::string>(read) << context;
      const Ending& ending = std::get<Ending>(read);
      ASSERT_TRUE(ending.exitCode == 0 && !ending.fault) << context;
      ++exits;
    }
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "pagoruna.EXE" || name == "state" ||
                  (name.starts_with("LUMENO") && name.ends_with(".TXT")))
          << name;
    }
  }
  std::cout << played << " events with every feature, " << exits << " ends\n";
  EXPECT_GT(exits, 0);
}

// How the runs on a published book ended.
struct BookTally {
  std::uint64_t events = 0;
  int runs = 0;
  int byEsc = 0;   // the exit box opened by Esc in a list
  int byMenu = 0;  // opened by the menu's Quit / Exit
};

// Random events on one published book, run after run in one directory, until the events
// are used up. A book written as designed ends only through the exit box: never in a
// fault report, never in the fatal-fault handling, and the log is never written.
BookTally PlayPublished(const fs::path& book, std::uint64_t seedOffset) {
  const std::uint64_t seed = FromEnvironment("LUMENO_STRESS_SEED", kDefaultSeed) + seedOffset;
  const std::uint64_t budget = FromEnvironment("LUMENO_STRESS_BOOK_EVENTS", kDefaultBookEvents);
  const std::vector<std::uint8_t> bytes = ReadFileBytes(book);
  const BookModel model(bytes);
  const testing::WorkDir dir("lumeno-stress");
  fs::copy_file(book, dir.path() / "pagoruna.EXE");
  const std::string description = book.string() + ", " + std::to_string(bytes.size()) + " bytes";
  std::mt19937_64 runs(seed);
  BookTally tally;
  while (tally.events < budget) {
    const int run = tally.runs++;
    RandomEvents events(runs());
    std::uint64_t left = std::min(kEventsPerRun, budget - tally.events);
    // The last event outside a box or the menu: what opened the exit box (Esc) or the
    // menu (Alt+M, a click on the menu bar) that the run ended in.
    bool modal = false;
    std::string opener;
    const RunEnd end = RunViewer(
        dir.path(),
        [&]() -> std::optional<InputEvent> {
          if (left == 0) return std::nullopt;
          --left;
          InputEvent event = events.Next();
          if (!modal) opener = Describe(event);
          return event;
        },
        &model, [&](const viewer::Viewer& viewer) { modal = viewer.toolkit.boxOpen(); });
    tally.events += end.events;
    const std::string context = Context(seed, run, description, end);
    if (!end.broken.empty()) {
      ADD_FAILURE() << end.broken << context;
      break;
    }
    if (!end.formShown) {
      ADD_FAILURE() << "the form never waited for input" << context;
      break;
    }
    if (end.exitCode) {  // otherwise the events ran out first
      auto read = ReadEnding(end.lines, *end.exitCode);
      if (auto* broken = std::get_if<std::string>(&read)) {
        ADD_FAILURE() << *broken << context;
        break;
      }
      const Ending& ending = std::get<Ending>(read);
      if (ending.exitCode != 0 || !ending.report || ending.fault) {
        ADD_FAILURE() << "not an end through the exit box: exit code " << ending.exitCode
                      << (ending.fault ? ", fault " + std::to_string(ending.fault->code) : "")
                      << (ending.fatalMessage.empty() ? "" : ", " + ending.fatalMessage) << context;
        break;
      }
      ++(opener.ends_with("Esc") ? tally.byEsc : tally.byMenu);
    }
    if (FilesIn(dir.path()) != "pagoruna.EXE ") {
      ADD_FAILURE() << "the directory holds " << FilesIn(dir.path()) << context;
      break;
    }
  }
  EXPECT_EQ(ReadFileBytes(dir.path() / "pagoruna.EXE"), bytes) << "the book changed";
  std::cout << tally.events << " events in " << tally.runs << " runs on " << description << ": "
            << tally.byEsc + tally.byMenu << " ends through the exit box (" << tally.byEsc
            << " opened by Esc, " << tally.byMenu << " by the menu)\n";
  return tally;
}

#ifdef LUMENO_SAMPLE_BOOK
constexpr const char* kSampleBook = LUMENO_SAMPLE_BOOK;
#else
constexpr const char* kSampleBook = nullptr;
#endif
#ifdef LUMENO_JARGON_BOOK
constexpr const char* kJargonBook = LUMENO_JARGON_BOOK;
#else
constexpr const char* kJargonBook = nullptr;
#endif

void ExpectOnlyEndsThroughTheExitBox(const char* book, std::uint64_t seedOffset, const char* why) {
  if (book == nullptr || !fs::exists(book)) GTEST_SKIP() << why;
  const BookTally tally = PlayPublished(book, seedOffset);
  EXPECT_GT(tally.byEsc, 0);
  EXPECT_GT(tally.byMenu, 0);
}

TEST(RandomInput, TheSampleBookEndsOnlyThroughTheExitBox) {
  ExpectOnlyEndsThroughTheExitBox(kSampleBook, 2, "the build published no sample book");
}

TEST(RandomInput, TheJargonFileEndsOnlyThroughTheExitBox) {
  ExpectOnlyEndsThroughTheExitBox(
      kJargonBook, 3, "no Jargon File: install Debian's jargon-text and configure again");
}

}  // namespace
}  // namespace lumeno::stress

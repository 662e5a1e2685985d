// Random key and mouse events by the hundred thousand on random valid and damaged books,
// the form checked after every event and every end checked against the error log.
// LUMENO_STRESS_SEED picks another seed; LUMENO_STRESS_EVENTS the events per test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "book_model.h"
#include "book_writer/book_image.h"
#include "program_end_check.h"
#include "random_books.h"
#include "random_events.h"
#include "viewer_run.h"

namespace lumeno::stress {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kDefaultSeed = 20261222;
constexpr std::uint64_t kDefaultEvents = 150000;
constexpr std::uint64_t kEventsPerRun = 5000;

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 0) : fallback;
}

std::string Context(std::uint64_t seed, int run, const RandomBook& book, const RunEnd& end) {
  std::ostringstream text;
  text << "\nLUMENO_STRESS_SEED=" << seed << ", run " << run << ", " << book.description
       << "\nafter " << end.events << " events; the last ones:";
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

    const ScratchDir dir;
    book_writer::WriteImage((dir.path() / "pagoruna.EXE").string(), book.bytes);
    std::uint64_t left = std::min(kEventsPerRun, budget - tally.events);
    const RunEnd end = RunViewer(
        dir.path(),
        [&]() -> std::optional<tk::InputEvent> {
          if (left == 0) return std::nullopt;
          --left;
          return events.Next();
        },
        &model);
    tally.events += end.events;
    const std::string context = Context(seed, run, book, end);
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

}  // namespace
}  // namespace lumeno::stress

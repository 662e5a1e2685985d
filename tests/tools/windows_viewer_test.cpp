// Windows viewers in the publisher: the PE headers read, the note found in its section,
// the viewer beside the publisher chosen by --arch, and books on it inspected and
// extracted as any other.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <tuple>
#include <vector>

#include "common/work_dir.h"
#include "publish/commands/publish_main.h"
#include "publish/files/failure.h"
#include "publish/viewers/pe_file.h"
#include "publish/viewers/viewer_check.h"
#include "publish/viewers/viewer_choice.h"

namespace lumeno::publish {
namespace {

using testing::ReadText;
using testing::WriteText;

void PutLittle(std::string& bytes, std::size_t offset, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

// Where the fake's fields lie: the DOS header, the PE signature at 64, the COFF header, the
// PE32+ optional header with 16 directories, one section header; the section's data at 512.
constexpr std::size_t kCoff = 68;
constexpr std::size_t kOptional = kCoff + 20;
constexpr std::size_t kSectionHeader = kOptional + 240;
constexpr std::size_t kSectionData = 512;

struct FakePe {
  std::uint16_t machine = kPeMachineX86_64;
  std::uint16_t magic = 0x20B;
  std::uint16_t characteristics = 0x0022;  // an executable, large-address aware
  std::uint16_t subsystem = kPeConsoleSubsystem;
  std::string section = ".lumeno";
  std::string noteOwner = "Lumeno";

  // The smallest Windows viewer the publisher accepts, or one with a field changed.
  std::string Bytes() const {
    std::string pe(kSectionData + 512, '\0');
    pe.replace(0, 2, "MZ");
    PutLittle(pe, 0x3C, 64, 4);
    pe.replace(64, 4, std::string("PE\0\0", 4));
    PutLittle(pe, kCoff, machine, 2);
    PutLittle(pe, kCoff + 2, 1, 2);     // one section
    PutLittle(pe, kCoff + 16, 240, 2);  // the optional header's size
    PutLittle(pe, kCoff + 18, characteristics, 2);
    PutLittle(pe, kOptional, magic, 2);
    PutLittle(pe, kOptional + 60, kSectionData, 4);  // SizeOfHeaders
    PutLittle(pe, kOptional + 68, subsystem, 2);
    PutLittle(pe, kOptional + 108, 16, 4);
    pe.replace(kSectionHeader, section.size(), section);
    PutLittle(pe, kSectionHeader + 8, 52, 4);  // the loaded size: the notes alone
    PutLittle(pe, kSectionHeader + 16, 512, 4);
    PutLittle(pe, kSectionHeader + 20, kSectionData, 4);
    // The note as the ELF viewers carry it; the section's padding follows as zeros.
    PutLittle(pe, kSectionData, 7, 4);
    PutLittle(pe, kSectionData + 4, 7, 4);
    PutLittle(pe, kSectionData + 8, 1, 4);
    pe.replace(kSectionData + 12, noteOwner.size(), noteOwner);
    pe.replace(kSectionData + 20, 6, "viewer");
    // The features note behind it, none turned on.
    PutLittle(pe, kSectionData + 28, 7, 4);
    PutLittle(pe, kSectionData + 32, 4, 4);
    PutLittle(pe, kSectionData + 36, 2, 4);
    pe.replace(kSectionData + 40, 6, "Lumeno");
    return pe;
  }
};

std::string WithField(std::string bytes, std::size_t offset, std::uint64_t value,
                      std::size_t width) {
  PutLittle(bytes, offset, value, width);
  return bytes;
}

TEST(WindowsViewerCheckTest, TellsTheArchAndWhereTheExecutableEnds) {
  const std::string viewer = FakePe{}.Bytes();
  const ViewerImage image = CheckViewer(viewer, "v.exe");
  EXPECT_EQ(image.arch, Arch::kWindowsX86_64);
  EXPECT_EQ(image.length, viewer.size());
  EXPECT_FALSE(image.carriesBook);
  EXPECT_EQ(image.featuresOffset, kSectionData + 48);
  EXPECT_TRUE(CheckViewer(viewer + "records", "v.exe").carriesBook);

  // What follows the sections still belongs to the executable: unstripped symbols with their
  // strings, and a signature.
  std::string symbols = WithField(viewer, kCoff + 8, viewer.size(), 4);
  PutLittle(symbols, kCoff + 12, 2, 4);
  symbols += std::string(36, 's') + std::string("\x08\0\0\0abcd", 8);
  EXPECT_EQ(CheckViewer(symbols, "v.exe").length, symbols.size());
  EXPECT_TRUE(CheckViewer(symbols + "records", "v.exe").carriesBook);
  std::string signed_ = WithField(viewer, kOptional + 112 + 32, viewer.size(), 4);
  PutLittle(signed_, kOptional + 112 + 36, 16, 4);
  signed_ += std::string(16, 'c');
  EXPECT_EQ(CheckViewer(signed_, "v.exe").length, signed_.size());
}

TEST(WindowsViewerCheckTest, RefusesWhatIsNoWindowsViewer) {
  const std::string viewer = FakePe{}.Bytes();
  std::string withoutBytes = viewer;
  PutLittle(withoutBytes, kSectionHeader + 16, 0, 4);
  PutLittle(withoutBytes, kSectionHeader + 20, 0xFFFFFF00, 4);
  const struct {
    std::string bytes;
    const char* why;
  } refused[] = {
      {FakePe{.noteOwner = "Lumenx"}.Bytes(), "it carries no viewer note"},
      {FakePe{.section = ".rdata"}.Bytes(), "it carries no viewer note"},
      {FakePe{.machine = kPeMachineArm64}.Bytes(), "built for Windows machine 0xaa64, not x86-64"},
      {FakePe{.magic = 0x10B}.Bytes(), "not a 64-bit (PE32+) executable"},
      {FakePe{.characteristics = 0x2022}.Bytes(), "not an executable"},
      {FakePe{.characteristics = 0x0020}.Bytes(), "not an executable"},
      {FakePe{.subsystem = 2}.Bytes(), "not a console program"},
      {std::string("MZ") + std::string(200, '\0'), "not a PE executable"},
      {viewer.substr(0, viewer.size() - 1), "a section lies beyond its end"},
      {viewer.substr(0, kSectionHeader + 39), "its section headers lie beyond its end"},
      {viewer.substr(0, kOptional + 100), "its headers lie beyond its end"},
      {WithField(viewer, 0x3C, 0xFFFFFFF0, 4), "not a PE executable"},
      {WithField(viewer, kCoff + 2, 0xFFFF, 2), "its section headers lie beyond its end"},
      {WithField(viewer, kSectionHeader + 20, 0xFFFFFF00, 4), "a section lies beyond its end"},
      {WithField(viewer, kCoff + 8, viewer.size() + 100, 4), "it is cut short"},
      // A section without bytes in the file may say any place for them.
      {withoutBytes, "it carries no viewer note"},
      {std::string("#!/bin/sh\n"), "not an ELF or PE executable"},
  };
  for (const auto& c : refused) {
    try {
      CheckViewer(c.bytes, "v.exe");
      ADD_FAILURE() << "taken as a viewer: " << c.why;
    } catch (const Failure& e) {
      EXPECT_EQ(e.what(), std::string("v.exe is not a Lumeno viewer: ") + c.why);
    }
  }
}

TEST(WindowsViewerCheckTest, EveryDamagedHeaderIsRefusedOrTakenNeverMore) {
  // Each byte of the headers and of the notes set to values that matter to the reader,
  // and every length the file could be cut to: a refusal or a viewer, no other exception.
  const std::string viewer = FakePe{}.Bytes();
  std::vector<std::string> damaged;
  for (std::size_t at = 0; at < kSectionHeader + 40; ++at) {
    for (const char value : {'\x00', '\x01', '\x7F', '\x80', '\xFF'}) {
      std::string bytes = viewer;
      bytes[at] = value;
      damaged.push_back(std::move(bytes));
    }
  }
  for (std::size_t at = kSectionData; at < kSectionData + 52; ++at) {
    std::string bytes = viewer;
    bytes[at] = '\xFF';
    damaged.push_back(std::move(bytes));
  }
  for (std::size_t length = 0; length < viewer.size(); length += 7) {
    damaged.push_back(viewer.substr(0, length));
  }
  for (const std::string& bytes : damaged) {
    try {
      const ViewerImage image = CheckViewer(bytes, "v.exe");
      EXPECT_LE(image.length, bytes.size());
      if (image.featuresOffset) {
        EXPECT_LE(*image.featuresOffset + 4, bytes.size());
      }
    } catch (const Failure&) {
    }
    (void)ExecutableText(bytes);
  }
}

TEST(WindowsViewerCheckTest, InspectNamesTheSystemAndProcessor) {
  const std::string viewer = FakePe{}.Bytes();
  EXPECT_EQ(ExecutableText(viewer), "Windows x86-64");
  EXPECT_EQ(ExecutableText(FakePe{.machine = kPeMachineArm64}.Bytes()), "Windows machine 0xaa64");
  // "MZ" without whole Windows headers is a program for DOS.
  EXPECT_EQ(ExecutableText(viewer.substr(0, kCoff)), "a DOS program");
  EXPECT_EQ(ExecutableText("MZ"), "a DOS program");
  EXPECT_EQ(ExecutableText(""), "unrecognised");
  EXPECT_EQ(ExecutableText("#!/bin/sh\n"), "unrecognised");
}

class WindowsBookTest : public testing::InWorkDir {
 protected:
  std::tuple<int, std::string, std::string> Run(const std::vector<std::string>& args) const {
    std::ostringstream out;
    std::ostringstream err;
    const int status = PublishMain(args, out, err, dir_.path());
    return {status, out.str(), err.str()};
  }
};

TEST_F(WindowsBookTest, TheArchPicksTheExeBesideThePublisher) {
  const std::string dir = dir_.path().string() + "/";
  WriteText(In("lumeno"), FakePe{}.Bytes());  // the plain name is for Linux viewers only
  try {
    ViewerBeside(dir, Arch::kWindowsX86_64);
    FAIL() << "a viewer under the Linux name was taken";
  } catch (const Failure& e) {
    EXPECT_EQ(e.what(), "no viewer for windows-x86_64 in " + dir +
                            ": lumeno-windows-x86_64.exe is missing; name one with --viewer");
  }
  WriteText(In("lumeno-windows-x86_64.exe"), FakePe{.machine = kPeMachineArm64}.Bytes());
  try {
    ViewerBeside(dir, Arch::kWindowsX86_64);
    FAIL() << "an ARM64 program was taken for x86-64";
  } catch (const Failure& e) {
    EXPECT_NE(std::string(e.what()).find("built for Windows machine 0xaa64"), std::string::npos);
  }
  WriteText(In("lumeno-windows-x86_64.exe"), FakePe{}.Bytes());
  EXPECT_EQ(ViewerBeside(dir, Arch::kWindowsX86_64), dir + "lumeno-windows-x86_64.exe");
  // And the other way round: a Windows viewer is no viewer for Linux.
  try {
    ViewerBeside(dir, Arch::kX86_64);
    FAIL() << "a Windows viewer was taken for Linux";
  } catch (const Failure& e) {
    EXPECT_NE(std::string(e.what()).find("lumeno is for windows-x86_64"), std::string::npos);
  }
}

TEST_F(WindowsBookTest, ABookOnAWindowsViewerInspectsAndExtractsAsAnyOther) {
  WriteText(In("viewer.exe"), FakePe{}.Bytes());
  WriteText(In("one.txt"), "Title: One\nThe first page.\n");
  WriteText(In("two.txt"), "Title: Two\nThe second chapter.\n");
  const auto [status, out, err] = Run({"--title", "Windows Book", "--viewer", "viewer.exe",
                                       "--special", "-C=one.txt", "one.txt", "two.txt"});
  ASSERT_EQ(status, 0) << err;
  const std::string book = ReadText(In("pagoruna.EXE"));
  EXPECT_EQ(book.substr(0, FakePe{}.Bytes().size()), FakePe{}.Bytes());
  EXPECT_EQ(book.size() % 138, 0u);

  const auto [inspected, listing, inspectErr] = Run({"--inspect", "pagoruna.EXE"});
  EXPECT_EQ(inspected, 0) << inspectErr << listing;
  EXPECT_NE(listing.find("\nviewer: Windows x86-64\nfeatures: none\n"), std::string::npos)
      << listing;
  EXPECT_NE(listing.find("\"Windows Book\""), std::string::npos) << listing;

  // The extracted project publishes the same records on the same viewer.
  const auto [extracted, extractOut, extractErr] = Run({"--extract", "pagoruna.EXE", "project"});
  ASSERT_EQ(extracted, 0) << extractErr;
  const auto [again, againOut, againErr] =
      Run({"--viewer", "viewer.exe", "-o", "again.EXE", "project"});
  ASSERT_EQ(again, 0) << againErr;
  EXPECT_EQ(ReadText(In("again.EXE")), book);

  // The features go into the copy's notes, where the Windows viewer reads them.
  const auto [enabled, enabledOut, enabledErr] =
      Run({"--viewer", "viewer.exe", "--enable", "find,marks", "-o", "features.EXE", "one.txt"});
  ASSERT_EQ(enabled, 0) << enabledErr;
  EXPECT_EQ(ReadText(In("features.EXE")).substr(kSectionData + 48, 4),
            std::string("\x03\0\0\0", 4));
  const auto [withFeatures, featuresListing, featuresErr] = Run({"--inspect", "features.EXE"});
  EXPECT_NE(featuresListing.find("\nfeatures: find, marks\n"), std::string::npos)
      << featuresListing;

  // A Windows book stands in for its viewer, as a Linux one does.
  const auto [rebuilt, rebuiltOut, rebuiltErr] =
      Run({"--viewer", "pagoruna.EXE", "-o", "third.EXE", "project"});
  ASSERT_EQ(rebuilt, 0) << rebuiltErr;
  EXPECT_EQ(ReadText(In("third.EXE")), book);
}

}  // namespace
}  // namespace lumeno::publish

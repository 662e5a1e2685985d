/*
 * Builds tiny ELF images byte by byte and gives them to the code that reads an executable's
 * machine, accepts or refuses a viewer, and picks one from a directory. ElfHeader makes the
 * header, and FakeViewer adds a program header and a note to it, which is enough for CheckViewer.
 * The fixture's tests write such images under the names the publisher looks for and then ask for a
 * choice, or run the publisher through PublishMain. They change the directory step by step, so the
 * order of the writes decides what the later checks find.
 */
#include "publish/viewers/viewer_choice.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "common/work_dir.h"
#include "publish/commands/publish_main.h"
#include "publish/files/failure.h"
#include "publish/viewers/elf_file.h"
#include "publish/viewers/viewer_check.h"

namespace lumeno::publish {
namespace {

using testing::WriteText;

// The first bytes of an ELF file: magic, class, byte order, then e_type and e_machine.
std::string ElfHeader(std::uint16_t machine, char order = 1) {
  // The literal is split because a hex escape takes in all hex digits that follow it, and the E of
  // "ELF" is one. These 5 bytes, the byte order and 10 zeros make the 16 bytes before e_type.
  std::string header = std::string(
                           "\x7F"
                           "ELF\x02",
                           5) +
                       order + std::string(10, '\0');
  // The length is given because the second byte is zero and would end a plain literal.
  header += std::string("\x03\x00", 2);  // ET_DYN
  // Machine 62 is written as 3E 00 in order 1. Any other order puts the high byte first, so 0x0102
  // becomes 01 02, and an invalid order such as 3 still gives a full header.
  if (order == 1) {
    header += {static_cast<char>(machine & 0xFF), static_cast<char>(machine >> 8)};
  } else {
    header += {static_cast<char>(machine >> 8), static_cast<char>(machine & 0xFF)};
  }
  // 16 + 2 + 2 + 44 makes 64 bytes, the size of a 64-bit ELF header. The fields left at zero are
  // filled in by FakeViewer where it needs them.
  return header + std::string(44, '\0');
}

// Overwrites bytes in place, lowest first, so the string must already reach offset + width. The
// width can be 8 at most, since a shift by 64 bits is undefined.
void PutLittle(std::string& bytes, std::size_t offset, std::uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

// The smallest viewer the publisher accepts: an ELF header, one note segment, and in it the
// viewer's note, or another one.
std::string FakeViewer(std::uint16_t machine, std::string_view noteOwner = "Lumeno") {
  std::string bytes = ElfHeader(machine);
  // The program header follows the 64 bytes of the ELF header directly.
  PutLittle(bytes, 32, 64, 8);  // e_phoff
  PutLittle(bytes, 56, 1, 2);   // e_phnum
  std::string segment(56, '\0');
  PutLittle(segment, 0, 4, 4);    // PT_NOTE
  // The note starts at 64 + 56 = 120 and takes 12 + 8 + 8 = 28 bytes, so the whole image is 148
  // bytes. Changing the length of a part means changing these numbers with it.
  PutLittle(segment, 8, 120, 8);  // its offset
  PutLittle(segment, 32, 28, 8);  // its size
  PutLittle(segment, 48, 4, 8);   // its alignment
  std::string note(12, '\0');
  // Three 4-byte fields open the note: the owner's size, the content's size and the type. Both
  // sizes are 7, six letters and a zero, while the texts themselves are padded to 8 for the
  // alignment of 4.
  PutLittle(note, 0, 7, 4);
  PutLittle(note, 4, 7, 4);
  PutLittle(note, 8, 1, 4);
  // The owner may have 8 characters at most, or the subtraction wraps round. The size field stays
  // 7 whatever is passed, so a six-letter owner is what fits it.
  note += std::string(noteOwner) + std::string(8 - noteOwner.size(), '\0');
  note += std::string("viewer\0\0", 8);
  return bytes + segment + note;
}

TEST(ElfMachineTest, ReadsTheMachineInTheHeadersByteOrder) {
  // The machine is in bytes 18 and 19, so a cut to 19 bytes leaves half of it. The script is 70
  // bytes long and is therefore refused for its content, not its length. Read in the wrong order,
  // 0x0102 would come out as 513 instead of 258.
  const struct {
    std::string bytes;
    std::optional<std::uint16_t> machine;
    const char* text;
  } table[] = {
      {ElfHeader(62), 62, "x86_64"},
      {ElfHeader(183), 183, "aarch64"},
      {ElfHeader(40), 40, "ELF machine 40"},
      {ElfHeader(0x0102, 2), 0x0102, "ELF machine 258"},  // big-endian
      {ElfHeader(62, 3), std::nullopt, "not an ELF executable"},
      {ElfHeader(62).substr(0, 19), std::nullopt, "not an ELF executable"},
      {"#!/bin/sh\n" + std::string(60, ' '), std::nullopt, "not an ELF executable"},
  };
  for (const auto& c : table) {
    EXPECT_EQ(ElfMachine(c.bytes), c.machine) << c.text;
    EXPECT_EQ(MachineText(ElfMachine(c.bytes)), c.text);
  }
}

TEST(ElfMachineTest, ArchNamesAsOptionsTakeThem) {
  // Going through the table itself means that a row added later is tested too.
  for (const ArchRow& row : kArchTable) EXPECT_EQ(ParseArch(ArchName(row.arch)), row.arch);
  // Debian's names too.
  EXPECT_EQ(ParseArch("arm64"), Arch::kAarch64);
  EXPECT_EQ(ParseArch("amd64"), Arch::kX86_64);
  // Names are matched with their case, and "windows" without its processor is no name.
  EXPECT_EQ(ParseArch("ARM64"), std::nullopt);
  EXPECT_EQ(ParseArch("windows"), std::nullopt);
  EXPECT_EQ(ViewerFileName(Arch::kAarch64), "lumeno-aarch64");
  EXPECT_EQ(ViewerFileName(Arch::kWindowsX86_64), "lumeno-windows-x86_64.exe");
  // The test program itself is an executable for the processor it runs on.
  ASSERT_TRUE(HostArch().has_value());
  // Linux gives the running program under this path, so a real executable is read here, not a
  // made-up header.
  const auto self = FileElfMachine("/proc/self/exe");
  ASSERT_TRUE(self.has_value());
  EXPECT_EQ(ArchOfElfMachine(*self), HostArch());
}

TEST(ViewerCheckTest, TellsTheArchAndWhereTheExecutableEnds) {
  const std::string viewer = FakeViewer(183);
  const ViewerImage image = CheckViewer(viewer, "v");
  EXPECT_EQ(image.arch, Arch::kAarch64);
  // Nothing follows the segment, so the executable's end is the file's end. Any bytes after that
  // point count as a book, as the 7 bytes of "records" show.
  EXPECT_EQ(image.length, viewer.size());
  EXPECT_FALSE(image.carriesBook);
  EXPECT_TRUE(CheckViewer(viewer + "records", "v").carriesBook);

  // Each row breaks one thing. "Lumenx" is as long as the real owner, so the name alone differs.
  // Without its last byte the file has 147 bytes, but the segment ends at 148. A cut at 100 falls
  // inside the program header, which ends at 120.
  const struct {
    std::string bytes;
    const char* why;
  } refused[] = {
      {FakeViewer(183, "Lumenx"), "it carries no viewer note"},
      {FakeViewer(40), "built for processor 40, neither x86-64 nor AArch64"},
      {viewer.substr(0, viewer.size() - 1), "a segment lies beyond its end"},
      {viewer.substr(0, 100), "its program headers lie beyond its end"},
      {ElfHeader(183, 2), "not a 64-bit little-endian executable"},
  };
  for (const auto& c : refused) {
    try {
      CheckViewer(c.bytes, "v");
      ADD_FAILURE() << "taken as a viewer: " << c.why;
    } catch (const Failure& e) {
      EXPECT_EQ(e.what(), std::string("v is not a Lumeno viewer: ") + c.why);
    }
  }
}

// Beside gives the directory with its slash, so an expected path is plain joining, such as dir +
// "lumeno".
class ViewerChoiceTest : public testing::InWorkDir {
 protected:
  // The directory as the publisher gives its own: with the final slash.
  std::string Beside() const { return dir_.path().string() + "/"; }
};

TEST_F(ViewerChoiceTest, PrefersTheNamedViewerThenThePlainOneForTheSameArch) {
  const std::string dir = Beside();
  WriteText(In("lumeno"), FakeViewer(62));
  WriteText(In("lumeno-aarch64"), FakeViewer(183));
  EXPECT_EQ(ViewerBeside(dir, Arch::kAarch64), dir + "lumeno-aarch64");
  // No file is named for x86_64 yet, so the plain one is taken, because its header says 62.
  EXPECT_EQ(ViewerBeside(dir, Arch::kX86_64), dir + "lumeno");
  WriteText(In("lumeno-x86_64"), FakeViewer(62));
  EXPECT_EQ(ViewerBeside(dir, Arch::kX86_64), dir + "lumeno-x86_64");
  // With no processor asked for, the plain name wins although both named viewers are there.
  EXPECT_EQ(ViewerBeside(dir, std::nullopt), dir + "lumeno");
}

TEST_F(ViewerChoiceTest, NoViewerForTheProcessorSaysWhatIsThere) {
  const std::string dir = Beside();
  WriteText(In("lumeno"), FakeViewer(62));
  try {
    ViewerBeside(dir, Arch::kAarch64);
    FAIL() << "an x86_64 viewer was taken for aarch64";
  } catch (const Failure& e) {
    // The message goes through the names that were tried and gives the reason against each.
    EXPECT_EQ(e.what(), "no viewer for aarch64 in " + dir +
                            ": lumeno-aarch64 is missing, lumeno is for x86_64; "
                            "name one with --viewer");
  }
  // An executable for the right processor is no viewer without the note.
  WriteText(In("lumeno-x86_64"), ElfHeader(62));
  // The bare header has the right machine but no note, so the choice passes over it to the plain
  // viewer, which is still good at this point.
  EXPECT_EQ(ViewerBeside(dir, Arch::kX86_64), dir + "lumeno");
  // Overwriting the plain viewer leaves no candidate, so the next call has to fail with both
  // reasons.
  WriteText(In("lumeno"), "#!/bin/sh\n");
  try {
    ViewerBeside(dir, Arch::kX86_64);
    FAIL() << "a script was taken as a viewer";
  } catch (const Failure& e) {
    EXPECT_EQ(e.what(),
              "no viewer for x86_64 in " + dir +
                  ": lumeno-x86_64 is not a Lumeno viewer: it carries no "
                  "viewer note, lumeno is not a Lumeno viewer: not an ELF or PE executable; "
                  "name one with --viewer");
  }
}

TEST_F(ViewerChoiceTest, ArchOptionAndInspect) {
  // Runs the publisher inside the test and hands back its exit status, output and error text, kept
  // apart.
  const auto run = [this](const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = PublishMain(args, out, err, dir_.path());
    return std::make_tuple(status, out.str(), err.str());
  };
  WriteText(In("one.txt"), "Title: One\nText.\n");
  WriteText(In("viewer"), FakeViewer(183));
  const auto [bad, badOut, badErr] = run({"--arch", "arm", "one.txt"});
  EXPECT_EQ(bad, 2);
  EXPECT_NE(badErr.find("--arch wants x86_64 (amd64), aarch64 (arm64), windows-x86_64 or web, "
                        "not \"arm\""),
            std::string::npos)
      << badErr;
  // Naming a viewer and a processor together is bad usage, status 2, even though this viewer is
  // for that very processor.
  const auto [both, bothOut, bothErr] = run({"--arch", "aarch64", "--viewer", "viewer", "one.txt"});
  EXPECT_EQ(both, 2) << bothErr;

  // This run has to succeed first: it writes pagoruna.EXE, the default output, which the next one
  // inspects.
  ASSERT_EQ(std::get<0>(run({"--viewer", "viewer", "one.txt"})), 0);
  const auto [status, out, err] = run({"--inspect", "pagoruna.EXE"});
  EXPECT_EQ(status, 0) << err;
  EXPECT_NE(out.find("\nviewer: aarch64\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\nfeatures: none (no features note)\n"), std::string::npos) << out;

  // A viewer built before features could be turned on takes none.
  const auto [old, oldOut, oldErr] = run({"--viewer", "viewer", "--enable", "find", "one.txt"});
  // The status is 1, not 2: the options are in order, but the viewer cannot do what they ask.
  EXPECT_EQ(old, 1);
  EXPECT_NE(oldErr.find("viewer is a viewer built before features could be turned on"),
            std::string::npos)
      << oldErr;
}

}  // namespace
}  // namespace lumeno::publish

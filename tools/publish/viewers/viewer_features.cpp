/*
 * Recognises, decodes and overwrites the features note of a viewer, and finds it in a file on disk
 * without having to load the whole viewer. FileFeatures reads the headers first, learns from them
 * where the notes lie, and then reads those; a Windows file takes the same path through
 * PeFileFeatures. A file that cannot be opened, has malformed headers or holds no such note gives
 * nullopt rather than an error. WriteFeatures instead works on a viewer already in memory, at the
 * offset CheckViewer found.
 */
#include "publish/viewers/viewer_features.h"

#include <algorithm>
#include <fstream>

#include "core/viewer_note.h"
#include "publish/files/failure.h"
#include "publish/viewers/pe_file.h"

namespace lumeno::publish {
namespace {

// No viewer has headers or notes this long; a file that says so is none.
constexpr std::uint64_t kHeadersLimit = 1 << 20;

// `length` bytes from `offset`, or nullopt when the file holds fewer.
std::optional<std::string> ReadAt(std::ifstream& in, std::uint64_t offset, std::uint64_t length) {
  // The buffer is allocated before the read, so callers keep `length` within kHeadersLimit.
  std::string bytes(static_cast<std::size_t>(length), '\0');
  // A short read leaves the stream in a failed state, in which the next read would fail too.
  in.clear();
  in.seekg(static_cast<std::streamoff>(offset));
  if (!in.read(bytes.data(), static_cast<std::streamsize>(length))) return std::nullopt;
  return bytes;
}

}  // namespace

bool IsFeaturesNote(const ElfNote& note) {
  return note.type == build::kFeaturesNoteType && note.owner == build::kViewerNoteOwner &&
         note.descriptor.size() == build::kFeaturesNoteSize;
}

build::Features DecodeFeatures(std::string_view descriptor) {
  std::uint32_t bits = 0;
  // Starts from the last byte, the highest: 01 02 00 00 gives 0x201. WriteFeatures stores the
  // bytes in the same order.
  for (std::size_t i = descriptor.size(); i-- > 0;) {
    bits = bits << 8 | static_cast<std::uint8_t>(descriptor[i]);
  }
  return build::Features::FromBits(bits);
}

void WriteFeatures(std::string& viewer, std::optional<std::size_t> offset, build::Features features,
                   const std::string& name) {
  if (!offset) {
    // Without a note there is nowhere to store features, but asking for none needs no place.
    if (features.Empty()) return;
    throw Failure(name + " is a viewer built before features could be turned on; build it anew");
  }
  std::uint32_t bits = features.bits();
  for (std::size_t i = 0; i < build::kFeaturesNoteSize; ++i, bits >>= 8) {
    viewer[*offset + i] = static_cast<char>(bits & 0xFF);
  }
}

namespace {

// The first features note in `notes`.
std::optional<build::Features> FeaturesIn(std::string_view notes, std::uint64_t align) {
  for (const ElfNote& note : ReadNotes(notes, align)) {
    if (IsFeaturesNote(note)) return DecodeFeatures(note.descriptor);
  }
  return std::nullopt;
}

// A Windows viewer's, from the section that holds its notes.
std::optional<build::Features> PeFileFeatures(std::ifstream& in, std::uint64_t fileLength) {
  const std::optional<std::string> headers =
      ReadAt(in, 0, std::min<std::uint64_t>(fileLength, kHeadersLimit));
  if (!headers) return std::nullopt;
  try {
    for (const PeSection& section : ReadPe64(*headers, fileLength).sections) {
      if (section.name != kPeNotesSection || section.DataSize() > kHeadersLimit) continue;
      const std::optional<std::string> notes = ReadAt(in, section.rawOffset, section.DataSize());
      // The first notes section that can be read decides, even when it holds no features note.
      if (notes) return FeaturesIn(*notes, kPeNotesAlign);
    }
  } catch (const PeError&) {
  }
  return std::nullopt;
}

}  // namespace

std::optional<build::Features> FileFeatures(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  in.seekg(0, std::ios::end);
  const auto fileLength = static_cast<std::uint64_t>(in.tellg());
  try {
    const std::optional<std::string> header = ReadAt(in, 0, 64);
    if (!header) return std::nullopt;
    if (StartsLikePe(*header)) return PeFileFeatures(in, fileLength);
    const std::uint64_t headersEnd = ElfHeadersEnd(*header);
    if (headersEnd > kHeadersLimit) return std::nullopt;
    const std::optional<std::string> headers = ReadAt(in, 0, headersEnd);
    if (!headers) return std::nullopt;
    for (const ElfSegment& segment : ReadElf64(*headers, fileLength).segments) {
      if (segment.type != kElfNoteSegment || segment.size > kHeadersLimit) continue;
      const std::optional<std::string> notes = ReadAt(in, segment.offset, segment.size);
      if (!notes) continue;
      // An executable may have several note segments, so one without the features note does not
      // end the search.
      if (auto features = FeaturesIn(*notes, segment.align)) return features;
    }
  } catch (const ElfError&) {
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace lumeno::publish

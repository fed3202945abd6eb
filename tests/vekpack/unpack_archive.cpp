/*
 * Reads an archive back through the module's own reader and decoder and collects the decoded files
 * in memory. unpackArchive opens the path, takes the comment, then steps through the headers and
 * decodes file entries one after the other. Names and the comment pass through utf8Of on their way
 * into the result. If the archive cannot be opened, the result comes back empty with opened still
 * false.
 */
#include "unpack_archive.h"

#include "archive/archive_reader.h"
#include "archive/entry_unpacker.h"
#include "archive/output_sinks.h"
#include "base/grow_array.h"
#include "base/utf8.h"
#include "decode/decoder.h"

namespace vek {

namespace {

std::string utf8Of(const char16_t* wide) {
  std::string text;
  for (; *wide != 0; wide++) {
    const uint32_t c = *wide;
    if (c < 0x80) {
      text += static_cast<char>(c);
    } else if (c < 0x800) {
      text += static_cast<char>(0xC0 | c >> 6);
      text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // Three bytes hold 4, 6 and 6 bits: 0x4E2D becomes E4 B8 AD.
      text += static_cast<char>(0xE0 | c >> 12);
      text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      text += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  // Works on encoded text because bytes of longer sequences are 0x80 or above and cannot equal a
  // backslash.
  for (char& c : text) {
    if (c == '\\') c = '/';
  }
  return text;
}

}  // namespace

UnpackedArchive unpackArchive(const std::string& path, uint32_t threads) {
  UnpackedArchive result;
  ArchiveReader reader;
  // UTF-16 never needs more units than UTF-8 has bytes, so this size also leaves room for the
  // terminator.
  std::u16string wide(path.size() + 1, u'\0');
  utf8Decode(path.c_str(), wide.data(), wide.size());
  if (!reader.openByName(wide.c_str())) return result;
  result.opened = true;
  result.archiveSolid = reader.solid != 0;
  GrowArray<char16_t> comment;
  if (reader.readComment(comment)) {
    // utf8Of reads up to a zero character, so one is added first.
    comment.push(0);
    result.hasComment = true;
    result.comment = utf8Of(comment.data());
  }

  Decoder decoder;
  decoder.threadCount = threads;
  EntryUnpacker unpacker(reader.stream);
  while (reader.nextHeader() != 0) {
    if (reader.headerKind != HeaderFile || reader.fileRecord.directory) {
      reader.skipToNextHeader();
      continue;
    }
    EntryRecord& entry = reader.fileRecord;
    UnpackedEntry unpacked;
    unpacked.name = utf8Of(entry.name);
    unpacked.method = entry.method;
    unpacked.solid = entry.solidEntry != 0;
    unpacked.packedSize = static_cast<uint64_t>(entry.packedSize);
    GrowArray<uint8_t> memory;
    memory.resize(static_cast<size_t>(entry.unpackedSize));
    reader.stream.startEntry(reader, entry, 1);
    MemorySink sink(memory.data(), memory.size());
    unpacker.start(sink, static_cast<HashType>(entry.hashType), 1);
    unpacked.checksumMatches = unpacker.unpack(entry, &decoder);
    // The whole buffer is copied whatever unpack returned, so bytes has its full length even after
    // a failure; checksumMatches tells whether the contents count.
    unpacked.bytes.assign(reinterpret_cast<const char*>(memory.data()), memory.size());
    result.files.push_back(std::move(unpacked));
    reader.skipToNextHeader();
  }
  return result;
}

}  // namespace vek

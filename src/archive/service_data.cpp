// Unpacking the data of service headers, and the archive comment.
#include <cstring>
#include <optional>

#include "archive/archive_reader.h"
#include "archive/entry_unpacker.h"
#include "archive/extract_options.h"
#include "archive/output_sinks.h"
#include "base/code_page.h"
#include "base/error_state.h"
#include "base/utf8.h"

namespace vek {

namespace {

constexpr uint8_t kMaxMethod = 5;
constexpr uint8_t kMaxVersion50 = 50;
constexpr uint8_t kMaxVersionOld = 29;
// Old-format comments flagged so are UTF-16LE.
constexpr uint32_t kCommentIsUnicode = 0x01;

}  // namespace

// Only upper limits are tested, so stored data (method 0) passes, while version 50 in an
// old-format archive is refused.
bool ArchiveReader::checkServiceDataSupported() {
  const EntryRecord& entry = serviceRecord;
  const uint8_t maxVersion = format == FormatCurrent ? kMaxVersion50 : kMaxVersionOld;
  if (entry.method <= kMaxMethod && entry.unpackVersion <= maxVersion) return true;
  showMessage(MsgServiceDataUnsupported, name(), nullptr);
  return false;
}

// Works on the header last read into serviceRecord. Empty data counts as success and leaves both
// targets untouched.
bool ArchiveReader::readServiceData(GrowArray<uint8_t>* memory, DiskFile* outFile) {
  if (brokenHeader) {
    showMessage(MsgServiceHeaderDamaged, name(), nullptr);
    recordError(ExitDataError);
    return false;
  }
  if (!checkServiceDataSupported()) return false;
  const EntryRecord& entry = serviceRecord;
  // A part of zero bytes that is split may still have its data in the next volume, so it is
  // unpacked.
  if (entry.packedSize == 0 && !entry.splitAfter) return true;
  return unpackServiceData(memory, outFile);
}

bool ArchiveReader::unpackServiceData(GrowArray<uint8_t>* memory, DiskFile* outFile) {
  EntryRecord& entry = serviceRecord;
  // The size comes from the header and is allocated up front, so it is bounded first; a negative
  // one would turn into a huge size_t. Output to a file needs no such limit.
  if (outFile == nullptr && (entry.unpackedSize > kMaxMemoryServiceData || entry.unpackedSize < 0)) {
    showMessage(MsgServiceDataUnsupported, name(), nullptr);
    return false;
  }
  // Without a password encrypted data is not even tried.
  if (entry.encrypted && !runOptions->passwordSet) return false;
  if (outFile == nullptr && memory != nullptr) memory->resize(static_cast<size_t>(entry.unpackedSize));
  stream.reset();
  stream.startEntry(*this, entry, 1);
  // Must follow startEntry, which clears the decryptor.
  if (entry.encrypted) {
    // The check value is not compared: a wrong password shows as a
    // checksum mismatch.
    stream.setupDecryption(entry.encryptionMethod, runOptions->runPassword, entry.saltPresent ? entry.salt : nullptr,
                           entry.iv, entry.kdfCount, entry.macKey, entry.pswCheck);
  }
  DiscardSink discard;
  // The optionals keep the chosen sink alive until unpacking ends, as output only points to it. A
  // file takes precedence over memory.
  std::optional<FileSink> toFile;
  std::optional<MemorySink> toMemory;
  ByteSink* output = &discard;
  if (outFile != nullptr) {
    output = &toFile.emplace(*outFile);
  } else if (memory != nullptr) {
    // The sink keeps a raw pointer and the size, so the buffer must have its final size by now.
    output = &toMemory.emplace(memory->data(), memory->size());
  }
  EntryUnpacker unpacker(stream);
  unpacker.start(*output, static_cast<HashType>(entry.hashType), 1);
  // No run's decoder: service data never continues a solid stream.
  if (unpacker.unpack(entry, nullptr)) return true;
  showMessage(MsgServiceDataChecksum, name(), entry.name);
  recordError(ExitDataError);
  // Partly unpacked or wrong bytes must not reach the caller.
  if (memory != nullptr) memory->clear();
  return false;
}

// Seeks away to look for the comment and puts the file position back whether or not one was found.
// The header records read on the way are not restored.
bool ArchiveReader::readComment(GrowArray<char16_t>& text) {
  if (!commentPresent) return false;
  const int64_t position = file_.tell();
  bool found = false;
  if (format == FormatOld && mainRecord.embeddedComment) {
    // The embedded comment's text is not decoded; only what the caller
    // already holds counts.
    file_.seek(sfxOffset + 20, SeekBegin);
    nextHeader();
    found = text.size() > 0;
  } else {
    file_.seek(afterMainHeaderPos(), SeekBegin);
    if (findServiceHeader(u"CMT") != 0) {
      GrowArray<uint8_t> data;
      found = readServiceData(&data, nullptr) && commentFromServiceData(data, text);
    }
  }
  file_.seek(position, SeekBegin);
  return found;
}

// Relies on serviceRecord still describing the header that data came from. An empty comment gives
// empty text and true.
bool ArchiveReader::commentFromServiceData(GrowArray<uint8_t>& data, GrowArray<char16_t>& text) {
  const size_t length = data.size();
  data.push(0);
  // UTF-8 never decodes to more UTF-16 units than it has bytes, so length + 1 leaves room for the
  // terminator.
  text.resize(length + 1);
  if (format == FormatCurrent) {
    utf8Decode(reinterpret_cast<const char*>(data.data()), text.data(), length + 1);
  } else if (serviceRecord.attributes & kCommentIsUnicode) {
    // An odd last byte is dropped: 5 bytes give 2 units. The bytes 0x41 0x04 become 0x0441.
    const size_t units = length / 2;
    for (size_t i = 0; i < units; i++) {
      text[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
    }
    text[units] = 0;
  } else {
    toWide(reinterpret_cast<const char*>(data.data()), text.data(), length + 1);
  }
  // Cuts the text at its first zero, so neither the terminator nor the unused tail of the buffer
  // counts as text.
  size_t end = 0;
  while (end < length && text[end] != 0) end++;
  text.resize(end);
  return true;
}

}  // namespace vek

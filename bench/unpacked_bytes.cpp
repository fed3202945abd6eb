#include "unpacked_bytes.h"

#include "archive/archive_reader.h"

namespace vek {

namespace {

// The size field holds this when the writer did not know the size.
constexpr int64_t kUnknownSize = 0x7FFFFFFF7FFFFFFF;

}  // namespace

int64_t unpackedBytes(const char16_t* name) {
  ArchiveReader reader;
  if (!reader.openByName(name)) return -1;
  int64_t total = 0;
  while (reader.nextHeader() != 0) {
    const EntryRecord& entry = reader.fileRecord;
    // A part continued from an earlier volume was counted there.
    if (reader.headerKind == HeaderFile && !entry.directory && !entry.splitBefore) {
      if (entry.unpackedSize < 0 || entry.unpackedSize == kUnknownSize) return -1;
      total += entry.unpackedSize;
    }
    reader.skipToNextHeader();
  }
  return total;
}

}  // namespace vek

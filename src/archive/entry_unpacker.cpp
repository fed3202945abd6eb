#include "archive/entry_unpacker.h"

#include <algorithm>

#include "archive/entry_data.h"
#include "archive/packed_stream.h"
#include "base/grow_array.h"
#include "base/keep_alive.h"
#include "decode/decoder.h"

namespace vek {

void EntryUnpacker::start(ByteSink& output, HashType hashType, uint32_t hashThreads, bool hashData) {
  output_ = &output;
  hashData_ = hashData;
  hash_.init(hashType, hashThreads);
}

bool EntryUnpacker::unpack(const EntryRecord& entry, Decoder* decoder) {
  if (entry.method == 0) {
    copyStored(entry.unpackedSize);
  } else if (decoder != nullptr) {
    decode(entry, *decoder);
  } else {
    Decoder own;
    decode(entry, own);
  }
  return checksumHeld(entry);
}

void EntryUnpacker::decode(const EntryRecord& entry, Decoder& decoder) {
  // A compressed entry without a window (the 5.0 dictionary exponent 15)
  // names no size the format has. Its data cannot be decoded: nothing is
  // output and its checksum fails like any damage, instead of the whole
  // run (or the comment reading) ending as out of memory.
  if (entry.dictionarySize == 0) return;
  decoder.prepareWindow(entryWindowSize(entry), entry.solidEntry);
  decoder.expectedSize = static_cast<uint64_t>(entry.unpackedSize);
  decoder.decode(packed_, *this, entry.unpackVersion, entry.solidEntry);
}

bool EntryUnpacker::checksumHeld(const EntryRecord& entry) const {
  // A part that continues in the next volume is not complete yet, so it yields false.
  return !entry.splitAfter && hash_.matches(expectedHash(entry), entry.useMac ? entry.macKey : nullptr);
}

void EntryUnpacker::writeUnpacked(const uint8_t* source, size_t count) {
  output_->writeUnpacked(source, count);
  packed_.countUnpacked(count);
  if (hashData_) hash_.update(source, count);
  keepAliveCheck();
}

// Of each block read, only the bytes still expected are written.
void EntryUnpacker::copyStored(int64_t unpackedSize) {
  GrowArray<uint8_t> buffer;
  buffer.resize(kCopyBlock);
  int64_t expected = unpackedSize;
  for (;;) {
    const int64_t got = packed_.readPacked(buffer.data(), kCopyBlock);
    if (got <= 0) break;
    // With 100 bytes expected and 256 read, 100 are written; later blocks are read but write
    // nothing.
    const int64_t take = std::max<int64_t>(0, std::min(got, expected));
    if (take > 0) writeUnpacked(buffer.data(), static_cast<size_t>(take));
    expected -= take;
  }
}

}  // namespace vek

#pragma once
#include <cstddef>
#include <cstdint>

#include "crypt/data_hash.h"
#include "decode/byte_stream.h"

namespace vek {

class Decoder;
class PackedStream;
struct EntryRecord;

// The one path the data of a file entry or a service header takes: packed
// bytes from the archive's stream, copied when stored or decoded otherwise,
// hashed and counted on their way to a sink, and the result held against
// the checksum the header states.
class EntryUnpacker : private ByteSink {
 public:
  // Stored data is copied in blocks of this size.
  static constexpr size_t kCopyBlock = 256 * 1024;

  // Bytes come from `packed`. One unpacker can serve a whole run, so that
  // its hash keeps the threads it took for an earlier entry.
  explicit EntryUnpacker(PackedStream& packed) : packed_(packed) {}
  EntryUnpacker(const EntryUnpacker&) = delete;
  EntryUnpacker& operator=(const EntryUnpacker&) = delete;

  // Starts an entry whose bytes go to `output`. Without `hashData` they
  // are not hashed: a solid entry decoded only for the sake of the next.
  void start(ByteSink& output, HashType hashType, uint32_t hashThreads, bool hashData = true);

  // Unpacks the data of `entry`. Compressed data goes through `decoder`,
  // which keeps a solid stream's state for the next entry, or through a
  // decoder of its own when `decoder` is null. Yields checksumHeld.
  bool unpack(const EntryRecord& entry, Decoder* decoder);
  // What was written so far matches the checksum `entry` states, and no
  // part of the data is still to come from a next volume.
  bool checksumHeld(const EntryRecord& entry) const;

 private:
  void writeUnpacked(const uint8_t* source, size_t count) override;
  void copyStored(int64_t unpackedSize);
  void decode(const EntryRecord& entry, Decoder& decoder);

  PackedStream& packed_;
  ByteSink* output_ = nullptr;
  DataHash hash_;
  bool hashData_ = true;
};

}  // namespace vek

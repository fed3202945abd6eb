/*
 * Builds the headers of the older block format as byte vectors and leaves writing them to the
 * caller. The build functions gather their fields in order with put, and frameBlock then sets the
 * checksum, type, flags and total size in front. Nothing is kept between calls, so the same entry
 * gives the same bytes again.
 */
#include "block_header4.h"

#include "crypt/crc32.h"
#include "pack_error.h"

namespace vek::pack {

namespace {

constexpr size_t kFrameSize = 7;
constexpr uint64_t kHighSizes = uint64_t{1} << 32;

// Appends the low `bytes` bytes of the value, lowest first, and drops the rest, so a range check
// has to come before the call: 0x1234 in 2 bytes gives 34 12.
void put(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; i++) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The frame around the fields, with the low 16 bits of the CRC32 of
// everything after the checksum itself.
std::vector<uint8_t> frameBlock(BlockType type, uint16_t flags, const std::vector<uint8_t>& fields) {
  const size_t size = kFrameSize + fields.size();
  if (size > 0xFFFF) throw PackError("a header would exceed the older format's 64 KiB limit");
  std::vector<uint8_t> block;
  // Holds the checksum's place until the bytes it covers are complete.
  put(block, 0, 2);
  put(block, type, 1);
  put(block, flags, 2);
  put(block, size, 2);
  block.insert(block.end(), fields.begin(), fields.end());
  const uint32_t crc = ~crc32Update(0xFFFFFFFF, block.data() + 2, block.size() - 2);
  block[0] = static_cast<uint8_t>(crc);
  block[1] = static_cast<uint8_t>(crc >> 8);
  return block;
}

}  // namespace

std::vector<uint8_t> buildMainBlock(bool solid, bool encryptedHeaders) {
  std::vector<uint8_t> fields;
  put(fields, 0, 2);  // the two authenticity positions, unused
  put(fields, 0, 4);
  uint16_t flags = 0;
  if (solid) flags |= MainBlockSolid;
  if (encryptedHeaders) flags |= MainBlockEncrypted;
  return frameBlock(BlockMain, flags, fields);
}

std::vector<uint8_t> buildEntryBlock(const BlockEntry& entry) {
  uint16_t flags = entry.flags;
  // Sizes from 4 GiB up need their high halves. The flag and the extra 8 bytes must go together,
  // since the name's position depends on them.
  const bool large = entry.largeSizes || entry.packedSize >= kHighSizes || entry.unpackedSize >= kHighSizes;
  if (large) flags |= EntryLargeSizes;
  if (!entry.extendedTimes.empty()) flags |= EntryExtendedTimes;
  if (entry.encrypted) flags |= EntryEncrypted | EntrySalt;

  std::vector<uint8_t> fields;
  put(fields, entry.packedSize & 0xFFFFFFFF, 4);
  put(fields, entry.unpackedSize & 0xFFFFFFFF, 4);
  put(fields, entry.host, 1);
  put(fields, entry.crc32, 4);
  put(fields, entry.dosTime, 4);
  put(fields, kBlockUnpackVersion, 1);
  put(fields, static_cast<uint8_t>(entry.method), 1);
  if (entry.name.size() > 0xFFFF) throw PackError("a name would exceed the older format's 64 KiB limit");
  put(fields, entry.name.size(), 2);
  put(fields, entry.attributes, 4);
  if (large) {
    put(fields, entry.packedSize >> 32, 4);
    put(fields, entry.unpackedSize >> 32, 4);
  }
  fields.insert(fields.end(), entry.name.begin(), entry.name.end());
  if (entry.encrypted) fields.insert(fields.end(), entry.salt.begin(), entry.salt.end());
  fields.insert(fields.end(), entry.extendedTimes.begin(), entry.extendedTimes.end());
  return frameBlock(entry.type, flags, fields);
}

// Counts the doublings from 64 KiB: 64 KiB gives 0, 1 MiB gives 4 and 4 MiB gives 6; a size in
// between rounds up.
uint16_t blockDictionaryFlags(uint64_t dictionary) {
  uint16_t bits = 0;
  while ((uint64_t{0x10000} << bits) < dictionary) bits++;
  return static_cast<uint16_t>(bits << kEntryDictionaryShift);
}

std::vector<uint8_t> buildEndBlock() { return frameBlock(BlockEnd, 0, {}); }

}  // namespace vek::pack

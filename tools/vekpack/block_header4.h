#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "format/header_format15.h"

namespace vek::pack {

// Blocks of the older archive format: a 7-byte frame (16-bit checksum,
// type, flags, size), the type's fields, and for files and service blocks
// a data area after the header.

inline constexpr uint8_t kBlockSignature[7] = {'V', 'e', 'k', '!', 0x1A, 0x07, 0x00};

using BlockSalt = std::array<uint8_t, kBlockSaltSize>;

// Decoder version that stored entries ask for; it also names the
// encryption of encrypted entries (AES-128 keyed from password and salt).
inline constexpr uint8_t kBlockUnpackVersion = 29;

// The fields of a file or service block.
struct BlockEntry {
  BlockType type = BlockFile;
  // Solid, directory and Unicode-name flags; the size, encryption and time
  // flags follow from the fields.
  uint16_t flags = 0;
  uint64_t packedSize = 0;
  uint64_t unpackedSize = 0;
  uint8_t host = BlockHostWindows;
  uint32_t crc32 = 0;
  uint32_t dosTime = 0;
  char method = '0';
  uint32_t attributes = 0;
  std::vector<uint8_t> name;
  // Encrypted data: the encrypted flag and the salt its key comes from.
  bool encrypted = false;
  BlockSalt salt{};
  std::vector<uint8_t> extendedTimes;  // written when not empty
  // The high halves of the sizes go in even when both sizes are small, so
  // that a header written before its packed size is known keeps its length.
  bool largeSizes = false;
};

// The dictionary bits of an entry's flags for a dictionary of 64 KiB to
// 4 MiB (a power of two).
uint16_t blockDictionaryFlags(uint64_t dictionary);

// `encryptedHeaders`: every later block is stored behind a salt, encrypted.
std::vector<uint8_t> buildMainBlock(bool solid, bool encryptedHeaders);
// The header of the entry; its length depends on the fields but not on the
// CRC32, so a header written before its data can be rewritten in place.
// Throws PackError when it outgrows the 16-bit size field.
std::vector<uint8_t> buildEntryBlock(const BlockEntry& entry);
std::vector<uint8_t> buildEndBlock();

}  // namespace vek::pack

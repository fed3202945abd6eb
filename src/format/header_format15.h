#pragma once
#include <cstdint>

namespace vek {

// Codes, flags and sizes of the older (1.5-4.x) block format, as the module
// reads them and the writer writes them.

enum BlockType : uint8_t {
  BlockMain = 0x73,
  BlockFile = 0x74,
  BlockOldComment = 0x75,
  BlockAuthenticity = 0x76,
  BlockOldService = 0x77,
  BlockRecovery = 0x78,
  BlockSignature = 0x79,
  BlockService = 0x7A,
  BlockEnd = 0x7B,
};

// The 7 bytes every block starts with: checksum (2), type (1), flags (2)
// and the header size (2), which counts them.
inline constexpr uint32_t kBlockBaseSize = 7;
// A main block: the base and two reserved authenticity positions (2 + 4).
inline constexpr uint32_t kMainBlockSize = 13;
// A file or service block up to its name: the base and 25 bytes of fields.
inline constexpr uint32_t kEntryBlockFixedSize = 32;
inline constexpr uint32_t kBlockSaltSize = 8;

enum BlockFlag : uint32_t {
  BlockSkipIfUnknown = 0x4000,
  BlockLongData = 0x8000,  // other blocks: a 4-byte data size follows
};

enum MainBlockFlag : uint32_t {
  MainBlockVolume = 0x0001,
  MainBlockComment = 0x0002,  // a comment inside the main block
  MainBlockLocked = 0x0004,
  MainBlockSolid = 0x0008,
  MainBlockNewNumbering = 0x0010,
  MainBlockRecovery = 0x0040,
  MainBlockEncrypted = 0x0080,  // headers encrypted
  MainBlockFirstVolume = 0x0100,
};

enum EntryBlockFlag : uint32_t {
  EntrySplitBefore = 0x0001,
  EntrySplitAfter = 0x0002,
  EntryEncrypted = 0x0004,
  EntryComment = 0x0008,
  EntrySolid = 0x0010,  // service blocks: the child flag
  EntryDictionaryMask = 0x00E0,
  EntryDirectory = 0x00E0,  // all dictionary bits set
  EntryLargeSizes = 0x0100,
  EntryUnicodeName = 0x0200,
  EntrySalt = 0x0400,
  EntryVersion = 0x0800,
  EntryExtendedTimes = 0x1000,
};
inline constexpr uint32_t kEntryDictionaryShift = 5;

enum EndBlockFlag : uint32_t {
  EndBlockNextVolume = 0x0001,
  EndBlockDataCrc = 0x0002,
  EndBlockZeroPadded = 0x0004,
  EndBlockVolumeNumber = 0x0008,
};

// Host systems of entries.
enum BlockHost : uint8_t {
  BlockHostMsDos = 0,
  BlockHostOs2 = 1,
  BlockHostWindows = 2,
  BlockHostUnix = 3,
  BlockHostMacOs = 4,
  BlockHostBeOs = 5,
};

// The extended times: a 16-bit word of four 4-bit groups (modification,
// creation, last access, archiving, from the top), each with these bits.
enum ExtendedTimeBit : uint32_t {
  TimePresent = 0x8,
  TimeOddSecond = 0x4,
  TimeRemainderBytes = 0x3,
};

}  // namespace vek

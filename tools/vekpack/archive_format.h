#pragma once
#include <cstddef>
#include <cstdint>

// Layout constants of the 5.0 archive format, as far as the writer emits
// them. They live here and not in src/: the module searches its own file for
// the signature and must never carry it.

// "Vek!" 0x1A 0x07, then the format version 0x01 and a zero byte.
inline constexpr uint8_t kArchiveSignature[8] = {'V', 'e', 'k', '!', 0x1A, 0x07, 0x01, 0x00};
inline constexpr size_t kSignatureSize = sizeof(kArchiveSignature);

enum HeaderType : uint8_t {
  HeaderMain = 1,
  HeaderFile = 2,
  HeaderService = 3,
  HeaderEnd = 5,
};

// Flags every header carries.
enum CommonFlag : uint32_t {
  CommonExtraArea = 0x01,
  CommonDataArea = 0x02,
};

enum ArchiveFlag : uint32_t {
  ArchiveSolid = 0x04,
};

enum FileFlag : uint32_t {
  FileDirectory = 0x01,
  FileUnixModified = 0x02,
  FileCrc32 = 0x04,
};

enum HostOs : uint8_t {
  HostWindows = 0,
  HostUnix = 1,
};

enum ExtraRecordType : uint8_t {
  ExtraHash = 2,
  ExtraTime = 3,
  ExtraVersion = 4,
  ExtraRedirection = 5,
  ExtraOwner = 6,
  ExtraServiceData = 7,
};

// The only hash kind of the hash record.
inline constexpr uint8_t kHashRecordBlake2sp = 0;

enum TimeFlag : uint32_t {
  TimeUnixSeconds = 0x01,
  TimeModified = 0x02,
  TimeCreated = 0x04,
  TimeAccessed = 0x08,
};

enum RedirectionType : uint8_t {
  RedirNone = 0,
  RedirUnixLink = 1,
  RedirWindowsLink = 2,
  RedirJunction = 3,
  RedirHardLink = 4,
  RedirFileCopy = 5,
};

enum OwnerFlag : uint32_t {
  OwnerUserName = 0x01,
  OwnerGroupName = 0x02,
  OwnerUserId = 0x04,
  OwnerGroupId = 0x08,
};

// Windows file attributes written for Windows hosts.
enum WindowsAttribute : uint32_t {
  AttributeReadOnly = 0x01,
  AttributeDirectory = 0x10,
  AttributeArchive = 0x20,
};

// The header size field may take at most three varint bytes, so a header
// (from its type field on) stays below 2 MiB.
inline constexpr uint64_t kMaxHeaderSize = (1u << 21) - 1;
// Readers keep names and link targets in 2048 UTF-16 units with the
// terminator and cut longer ones; the writer refuses them. (So many units
// never take the 8191 UTF-8 bytes that readers also allow.)
inline constexpr size_t kMaxNameUnits = 2047;
// Service data read into memory (the comment) may not exceed this.
inline constexpr uint64_t kMaxServiceMemoryData = 16u << 20;

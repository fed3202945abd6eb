#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// Codes, flags and limits of the 5.0 headers, as the module reads them and
// the writer writes them. The signature is not here: the module searches its
// own file for it and must never carry it.

enum HeaderType : uint8_t {
  HeaderTypeMain = 1,
  HeaderTypeFile = 2,
  HeaderTypeService = 3,
  HeaderTypeCrypt = 4,
  HeaderTypeEnd = 5,
};

// Flags every header carries.
enum CommonFlag : uint32_t {
  CommonExtraArea = 0x01,
  CommonDataArea = 0x02,
  CommonSkipIfUnknown = 0x04,
  CommonSplitBefore = 0x08,
  CommonSplitAfter = 0x10,
  CommonChild = 0x20,
  CommonInherited = 0x40,
};

enum MainFlag : uint32_t {
  MainVolume = 0x01,
  MainVolumeNumber = 0x02,
  MainSolid = 0x04,
};

enum FileFlag : uint32_t {
  FileDirectory = 0x01,
  FileUnixModified = 0x02,  // a 32-bit Unix modification time follows
  FileCrc32 = 0x04,
  FileSizeUnknown = 0x08,
};

// Of the encryption header and of the encryption record.
enum CryptFlag : uint32_t {
  CryptPasswordCheck = 0x01,
  CryptChecksumsAreMacs = 0x02,  // the record only
};

enum EndFlag : uint32_t {
  EndNextVolume = 0x01,
};

enum HostOs : uint8_t {
  HostWindows = 0,
  HostUnix = 1,
};

enum ExtraRecordType : uint8_t {
  ExtraLocator = 1,  // in main headers
  ExtraCrypt = 1,    // in file and service headers
  ExtraHash = 2,
  ExtraTime = 3,
  ExtraVersion = 4,
  ExtraRedirection = 5,
  ExtraOwner = 6,
  ExtraServiceData = 7,
};

enum LocatorFlag : uint32_t {
  LocatorQuickOpen = 0x01,
  LocatorRecovery = 0x02,
};

// The only hash kind of the hash record.
inline constexpr uint8_t kHashRecordBlake2sp = 0;

enum TimeFlag : uint32_t {
  TimeUnixSeconds = 0x01,
  TimeModified = 0x02,
  TimeCreated = 0x04,
  TimeAccessed = 0x08,
};

enum RedirType : int32_t {
  RedirNone = 0,
  RedirUnixSymlink = 1,
  RedirWindowsSymlink = 2,
  RedirJunction = 3,
  RedirHardLink = 4,
  RedirFileCopy = 5,
};

enum RedirFlag : uint32_t {
  RedirToFolder = 0x01,
};

enum OwnerFlag : uint32_t {
  OwnerUserName = 0x01,
  OwnerGroupName = 0x02,
  OwnerUserId = 0x04,
  OwnerGroupId = 0x08,
};

// The header size field takes at most three varint bytes, so a header (from
// its type field on) stays below 2 MiB.
inline constexpr size_t kMaxHeaderSizeBytes = 3;
inline constexpr uint64_t kMaxHeaderSize = (uint64_t{1} << (7 * kMaxHeaderSizeBytes)) - 1;
// The longest name or link target, in UTF-8 bytes.
inline constexpr size_t kMaxNameBytes = 8191;
// Readers take the data of a service header (comment, security descriptor)
// into memory only up to this size; the writer stores no larger one.
inline constexpr uint64_t kMaxServiceDataInMemory = 16u << 20;
// The key derivation runs 2^kdfCount rounds; more are refused.
inline constexpr uint32_t kMaxKdfCount = 24;

}  // namespace vek

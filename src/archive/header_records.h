#pragma once
#include <cstdint>

#include "base/grow_array.h"
#include "base/path_names.h"
#include "base/time_stamp.h"
#include "format/header_format50.h"

namespace vek {

// Header kinds shared by both archive formats. An old-format block whose type
// has no kind keeps its raw type code as its kind; the 5.0 type codes are
// the kinds themselves.
enum HeaderKind : int32_t {
  HeaderNone = 0,
  HeaderMain = 1,
  HeaderFile = 2,
  HeaderService = 3,
  HeaderCrypt = 4,
  HeaderEndOfArchive = 5,
};
static_assert(HeaderMain == int{HeaderTypeMain} && HeaderFile == int{HeaderTypeFile} &&
              HeaderService == int{HeaderTypeService} && HeaderCrypt == int{HeaderTypeCrypt} &&
              HeaderEndOfArchive == int{HeaderTypeEnd});

// The first fields of every record, copied from the header just read.
struct HeaderBase {
  uint32_t headerCrc;    // as stored; 16 significant bits in the old format
  int32_t headerType;    // raw type code
  uint32_t headerFlags;  // common flags
  uint32_t headerSize;   // checksum to last byte, without encryption fill
  uint8_t skipIfUnrecognised;
};

struct MainRecord : HeaderBase {
  uint8_t embeddedComment;  // old format: comment inside the main header
  uint8_t locatorPresent;
  int64_t quickOpenPos;
  int64_t recoveryPos;

  void clear() { *this = MainRecord{}; }
};

// The archive encryption header (5.0 only).
struct CryptRecord : HeaderBase {
  uint8_t pswCheckPresent;
  uint32_t kdfCount;  // base-2 logarithm of the key derivation's iterations
  uint8_t salt[16];
  uint8_t pswCheck[8];

  void clear() { *this = CryptRecord{}; }
};

// Host families; the rules for attributes and names differ.
enum HostKind : int32_t {
  HostWindowsLike = 0,
  HostUnixLike = 1,
  HostOther = 2,
};

// One file or service header. Cleared before each header of its kind.
struct EntryRecord : HeaderBase {
  uint8_t hostOs;
  uint8_t unpackVersion;  // 29 or 50 for the methods decoded here
  uint8_t method;         // 0 stored, 1-5 compression levels
  uint32_t attributes;
  char16_t name[kPathSize];
  GrowArray<uint8_t> serviceData;
  TimeStamp mtime, ctime, atime;
  int64_t packedSize;    // packed bytes in this volume
  int64_t unpackedSize;  // 0x7FFFFFFF7FFFFFFF when not stored
  int32_t hashType;      // a HashType
  uint8_t hashValue[32]; // CRC32 little-endian in the first 4 bytes, or the digest
  uint8_t splitBefore, splitAfter;
  uint8_t sizeNotStored;
  uint8_t encrypted;
  int32_t encryptionMethod;  // 0 none, 1-4 old schemes, 5 the 5.0 scheme
  uint8_t saltPresent;
  uint8_t salt[16];
  uint8_t iv[16];
  uint8_t pswCheckPresent;
  uint8_t pswCheck[8];
  uint8_t useMac;
  uint8_t macKey[32];
  uint32_t kdfCount;
  uint8_t solidEntry;
  uint8_t directory;
  uint8_t fileCommentFlag;
  uint8_t versionPresent;
  uint32_t dictionarySize;
  uint8_t inherited;
  uint8_t largeSizes;
  uint8_t childHeader;
  int32_t hostKind;  // a HostKind
  int32_t redirType; // a RedirType
  char16_t redirTarget[kPathSize];
  uint8_t redirIsDir;

  // Every field zero and the service data emptied (its buffer is freed).
  void clear();
};

struct EndRecord : HeaderBase {
  uint8_t nextVolume;
  // Old format only.
  uint8_t dataCrcPresent;
  uint32_t dataCrc;
  uint8_t zeroPadded;
  uint8_t volumeNumberPresent;
  uint32_t volumeNumber;

  void clear() { *this = EndRecord{}; }
};

inline constexpr int64_t kSizeNotStored = 0x7FFFFFFF7FFFFFFFLL;

}  // namespace vek

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "archive_format.h"

namespace vek::pack {

enum class ChecksumKind : uint8_t { None, Crc32, Blake2sp };

struct Checksum {
  ChecksumKind kind = ChecksumKind::None;
  uint32_t crc32 = 0;
  uint8_t digest[32] = {};
};

// Times as 64-bit Windows times (100 ns since 1601); 0 leaves a time out.
struct EntryTimes {
  uint64_t modified = 0;
  uint64_t created = 0;
  uint64_t accessed = 0;
};

struct OwnerInfo {
  uint32_t flags = 0;  // OwnerFlag bits of the fields present
  std::string userName;
  std::string groupName;
  uint64_t userId = 0;
  uint64_t groupId = 0;
};

// Everything a file or service header says about its entry.
struct EntryHeader {
  HeaderType type = HeaderTypeFile;
  std::string name;  // UTF-8; `/` between components
  bool directory = false;
  uint64_t unpackedSize = 0;
  bool dataArea = false;
  uint64_t dataSize = 0;
  size_t dataSizeWidth = 0;  // least bytes of the data size field
  // The data area is a part of the entry's data, which began in an earlier
  // volume / goes on in the next.
  bool splitBefore = false;
  bool splitAfter = false;
  // Compression information: version, solid flag, method, dictionary.
  uint32_t compression = 0;
  uint32_t attributes = 0;
  HostOs host = HostWindows;
  Checksum checksum;
  EntryTimes times;
  // Times as 32-bit Unix seconds: the modification time in the header's own
  // field, the others in the time record. Used only when every time fits.
  bool unixTimes = false;
  uint64_t version = 0;  // a file version number; 0 writes none
  RedirType redirection = RedirNone;
  bool redirectionToFolder = false;
  std::string redirectionTarget;  // UTF-8
  OwnerInfo owner;                // written when owner.flags is not 0
  std::string serviceData;        // the service data record, when not empty
  // The encryption record's data when the data area is encrypted; its
  // length is fixed, so it keeps the header's length too.
  std::vector<uint8_t> cryptRecord;
};

// The header bytes. The length depends neither on the checksum value nor,
// with dataSizeWidth set wide enough, on the data size, so a header written
// before its data can be rewritten in place once the data is hashed and
// packed.
std::vector<uint8_t> buildEntryHeader(const EntryHeader& entry);

}  // namespace vek::pack

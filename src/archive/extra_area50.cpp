/*
 * Walks the records at the end of a 5.0 header and copies what they hold into the main, file or
 * service record. walkExtraArea finds each record's bounds, the callbacks of the two parse
 * functions choose a reader by type, and the readers take fields from the shared buffer in stored
 * order. The walk sets the position anew after each record, so a reader may stop early or run on
 * without upsetting the next one.
 */
#include "archive/extra_area50.h"

#include <cstring>

#include "archive/header_buffer.h"
#include "archive/header_records.h"
#include "base/decimal_text.h"
#include "base/error_state.h"
#include "base/utf8.h"
#include "base/wide_text.h"
#include "crypt/data_hash.h"
#include "crypt/sha256.h"
#include "format/header_format50.h"

namespace vek {

namespace {

constexpr uint64_t kMaxOwnerNameBytes = 255;
// A time record needs room for at least one 64-bit time; shorter ones are
// ignored.
constexpr int64_t kMinTimeRecord = 9;

// One record of an extra area: where its data ends and how long it is.
struct ExtraRecord {
  uint64_t type;
  uint32_t end;
  // Bytes left after the type field; negative when that field runs past the record's end, and the
  // record is then skipped.
  int64_t dataLength;
};

// Positions the buffer at the area and calls `read` for every record.
template <typename ReadRecord>
void walkExtraArea(HeaderBuffer& buffer, uint64_t extraSize, ReadRecord read) {
  const uint32_t held = buffer.held();
  // The area must lie within the held bytes, or the subtraction below would wrap.
  if (extraSize > held) return;
  const uint32_t start = held - static_cast<uint32_t>(extraSize);
  // An area that would begin inside fields already parsed is ignored.
  if (buffer.readPos() > start) return;
  buffer.setReadPos(start);
  while (held - buffer.readPos() >= 2) {
    const uint64_t size = buffer.getVarint();
    const uint32_t afterSize = buffer.readPos();
    // The size counts from behind its own field and includes the type. Comparing it with the room
    // left, before adding it to the position, keeps the 32-bit end from wrapping. With 40 bytes
    // held and an area of 10, a size of 5 at position 30 gives afterSize 31, end 36 and, after a
    // one-byte type, 4 data bytes.
    if (size == 0 || afterSize >= held || size > UINT32_MAX || size > held - afterSize) return;
    ExtraRecord record;
    record.end = afterSize + static_cast<uint32_t>(size);
    record.type = buffer.getVarint();
    record.dataLength = static_cast<int64_t>(record.end) - buffer.readPos();
    if (record.dataLength >= 0) read(record);
    buffer.setReadPos(record.end);
  }
}

// Offsets count from the main header: with that at 8, an offset of 1000 gives 1008. An offset of
// zero leaves the position as it was.
void readLocator(HeaderBuffer& buffer, MainRecord& main, int64_t headerPos) {
  main.locatorPresent = 1;
  const uint64_t flags = buffer.getVarint();
  if (flags & LocatorQuickOpen) {
    const uint64_t offset = buffer.getVarint();
    if (offset != 0) main.quickOpenPos = headerPos + static_cast<int64_t>(offset);
  }
  if (flags & LocatorRecovery) {
    const uint64_t offset = buffer.getVarint();
    if (offset != 0) main.recoveryPos = headerPos + static_cast<int64_t>(offset);
  }
}

void readCrypt(HeaderBuffer& buffer, EntryRecord& entry, bool isService,
               const char16_t* archiveName) {
  if (buffer.getVarint() != 0) {
    showMessage(MsgUnknownEncryption, archiveName, entry.name);
    recordError(ExitWarning);
    return;
  }
  const uint64_t flags = buffer.getVarint();
  entry.pswCheckPresent = (flags & CryptPasswordCheck) != 0;
  entry.useMac = (flags & CryptChecksumsAreMacs) != 0;
  entry.kdfCount = buffer.get1();
  if (entry.kdfCount > kMaxKdfCount) {
    showMessage(MsgUnknownEncryption, archiveName, entry.name);
    recordError(ExitWarning);
  }
  buffer.getBytes(entry.salt, sizeof entry.salt);
  buffer.getBytes(entry.iv, sizeof entry.iv);
  if (entry.pswCheckPresent) {
    uint8_t checksum[4];
    buffer.getBytes(entry.pswCheck, sizeof entry.pswCheck);
    buffer.getBytes(checksum, sizeof checksum);
    // The check counts as present only when its own checksum agrees, so damaged check bytes are
    // not announced as usable.
    entry.pswCheckPresent = passwordCheckValid(entry.pswCheck, checksum);
    static const uint8_t kNoCheck[8] = {};
    if (isService && std::memcmp(entry.pswCheck, kNoCheck, sizeof kNoCheck) == 0) {
      entry.pswCheckPresent = 0;
    }
  }
  entry.saltPresent = 1;
  entry.encryptionMethod = 5;
  entry.encrypted = 1;
}

void readHash(HeaderBuffer& buffer, EntryRecord& entry) {
  // An unknown hash kind leaves the header's CRC32, if it had one, in force; a known one replaces
  // both type and value.
  if (buffer.getVarint() != kHashRecordBlake2sp) return;
  entry.hashType = HashBlake2sp;
  buffer.getBytes(entry.hashValue, sizeof entry.hashValue);
}

void readTime(HeaderBuffer& buffer, EntryRecord& entry) {
  const uint64_t flags = buffer.getVarint();
  // One flag sets the width of all times in the record: 4 bytes each for Unix seconds, otherwise
  // 8.
  auto readOne = [&](TimeStamp& time) {
    if (flags & TimeUnixSeconds) {
      time.setUnix(buffer.get4());
    } else {
      time.setWindows(buffer.get8());
    }
  };
  // Absent times take no room, so the tests must keep the stored order.
  if (flags & TimeModified) readOne(entry.mtime);
  if (flags & TimeCreated) readOne(entry.ctime);
  if (flags & TimeAccessed) readOne(entry.atime);
}

void readVersion(HeaderBuffer& buffer, EntryRecord& entry) {
  buffer.getVarint();  // flags, none defined
  const uint64_t version = buffer.getVarint();
  if (version == 0) return;
  entry.versionPresent = 1;
  // Version 3 turns the name a.txt into a.txt;3, so the name must be decoded before the extra area
  // is parsed.
  char16_t suffix[24] = u";";
  // The suffix shows the number's low 32 bits, as it always has.
  int64ToText(static_cast<uint32_t>(version), suffix + 1, 23);
  appendBounded(entry.name, suffix, kPathSize);
}

void readRedirection(HeaderBuffer& buffer, EntryRecord& entry) {
  entry.redirType = static_cast<int32_t>(buffer.getVarint());
  entry.redirIsDir = (buffer.getVarint() & RedirToFolder) != 0;
  const uint64_t length = buffer.getVarint();
  // Zeroed first, so the copy is terminated and a target too long to be taken stays empty.
  char target[kMaxNameBytes + 1] = {};
  if (length < kMaxNameBytes) buffer.getBytes(target, static_cast<size_t>(length));
  // In UTF-8 the byte of a slash never occurs inside a longer character, so it can be replaced
  // before decoding.
  for (char* c = target; *c != 0; c++) {
    if (*c == '/') *c = '\\';
  }
  utf8Decode(target, entry.redirTarget, kPathSize);
}

// Owner names and ids are not used here; the record is only stepped over.
void skipOwner(HeaderBuffer& buffer) {
  const uint64_t flags = buffer.getVarint();
  uint8_t name[kMaxOwnerNameBytes];
  auto skipName = [&] {
    uint64_t length = buffer.getVarint();
    // The rest of a longer name stays unread, which does not matter: the fields after it are
    // dropped and the walk resets the position.
    if (length > kMaxOwnerNameBytes) length = kMaxOwnerNameBytes;
    buffer.getBytes(name, static_cast<size_t>(length));
  };
  if (flags & OwnerUserName) skipName();
  if (flags & OwnerGroupName) skipName();
  if (flags & OwnerUserId) buffer.getVarint();
  if (flags & OwnerGroupId) buffer.getVarint();
}

void readServiceData(HeaderBuffer& buffer, EntryRecord& entry, const ExtraRecord& record,
                     bool isService) {
  // With 60 bytes held and a record ending at 59, a service header's data gains the last byte. The
  // walk then resumes at 59, finds fewer than two bytes left and ends.
  int64_t length = record.dataLength;
  // Writers once stored this record one byte short when a single byte of the
  // header followed it; that byte belongs to the data.
  if (isService && buffer.held() - record.end == 1) length++;
  entry.serviceData.resize(static_cast<size_t>(length));
  buffer.getBytes(entry.serviceData.data(), static_cast<size_t>(length));
}

}  // namespace

void parseMainExtra50(HeaderBuffer& buffer, uint64_t extraSize, MainRecord& main,
                      int64_t headerPos) {
  walkExtraArea(buffer, extraSize, [&](const ExtraRecord& record) {
    if (record.type == ExtraLocator) readLocator(buffer, main, headerPos);
  });
}

void parseEntryExtra50(HeaderBuffer& buffer, uint64_t extraSize, EntryRecord& entry,
                       bool isService, const char16_t* archiveName) {
  walkExtraArea(buffer, extraSize, [&](const ExtraRecord& record) {
    switch (record.type) {
      case ExtraCrypt: readCrypt(buffer, entry, isService, archiveName); break;
      case ExtraHash: readHash(buffer, entry); break;
      case ExtraTime:
        if (record.dataLength >= kMinTimeRecord) readTime(buffer, entry);
        break;
      case ExtraVersion:
        // Reading an empty version record would take bytes of whatever follows it.
        if (record.dataLength > 0) readVersion(buffer, entry);
        break;
      case ExtraRedirection: readRedirection(buffer, entry); break;
      case ExtraOwner: skipOwner(buffer); break;
      case ExtraServiceData: readServiceData(buffer, entry, record, isService); break;
      default: break;
    }
  });
}

bool passwordCheckValid(const uint8_t check[8], const uint8_t checksum[4]) {
  Sha256Hasher sha;
  sha.update(check, 8);
  uint8_t digest[Sha256Hasher::kDigestSize];
  sha.result(digest);
  return std::memcmp(digest, checksum, 4) == 0;
}

}  // namespace vek

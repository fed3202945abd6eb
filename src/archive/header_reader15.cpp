// Reads one block of the older (1.5-4.x) format into the reader's records.
#include <cstring>
#include <string_view>

#include "archive/archive_reader.h"
#include "archive/entry_name.h"
#include "archive/extract_options.h"
#include "archive/unicode_name.h"
#include "base/archived_name.h"
#include "base/code_page.h"
#include "base/error_state.h"
#include "crypt/data_hash.h"
#include "format/header_format15.h"
#include "io/local_time.h"

namespace vek {

namespace {

constexpr uint64_t kCipherBlock = 16;
// An old comment block and a main block with its comment inside are held
// only up to the comment.
constexpr uint32_t kCommentBlockHeld = 13;
// Tested against the attributes of service blocks only, where this bit marks the block as
// inherited.
constexpr uint32_t kInheritedService = 0x80000000u;
constexpr uint32_t kUnixModeType = 0xF000;
constexpr uint32_t kUnixModeLink = 0xA000;

// A type without a case here is passed on as its raw code.
HeaderKind kindOfBlock(uint8_t type) {
  switch (type) {
    case BlockMain: return HeaderMain;
    case BlockFile: return HeaderFile;
    case BlockService: return HeaderService;
    case BlockEnd: return HeaderEndOfArchive;
    default: return static_cast<HeaderKind>(type);
  }
}

// The scheme follows the version that wrote the entry; only the last one
// is decrypted by this module.
int32_t encryptionOfVersion(uint8_t unpackVersion) {
  // No case yields 0, since readEntry15 uses 0 for entries that are not encrypted.
  switch (unpackVersion) {
    case 13: return 1;
    case 15: return 2;
    case 20:
    case 26: return 3;
    default: return 4;
  }
}

}  // namespace

// Reads the block at the file's current position in two steps: the base fields, which state the
// size, then the rest. The block's own reader then fills its record, and the checksum is compared
// last. Yields the bytes held, or 0 when the walk cannot go on. A plain block with a bad checksum
// still yields its length, so brokenHeader is what tells the caller.
uint32_t ArchiveReader::readHeader15() {
  // This also drops the decryptor of the block before, so it must come before startBlockDecryption
  // sets a new one.
  buffer_.reset(&file_);
  // The main block is plain; every later block follows its own salt.
  const bool encrypted = headersEncrypted && headerPos > static_cast<int64_t>(sfxOffset) + kBlockBaseSize;
  if (encrypted && !startBlockDecryption()) return 0;
  if (buffer_.fill(kBlockBaseSize) == 0) {
    checkEndOfData();
    return 0;
  }
  // Cleared so that no field of the previous block survives. If the file ends inside the base
  // fields of a plain block, the getters yield 0, and the zero size is reported as damage below.
  base = HeaderBase{};
  base.headerCrc = buffer_.get2();
  const uint8_t type = buffer_.get1();
  base.headerType = type;
  base.headerFlags = buffer_.get2();
  base.skipIfUnrecognised = (base.headerFlags & BlockSkipIfUnknown) != 0;
  base.headerSize = buffer_.get2();
  // Decrypted with a wrong password, the size is noise as much as the
  // checksum: a block too short or too long for the data shows the same.
  if (base.headerSize < kBlockBaseSize) {
    if (encrypted) return reportWrongHeaderPassword();
    reportDamagedHeader();
    return 0;
  }
  headerKind = kindOfBlock(type);
  const bool commentInside = type == BlockOldComment || (type == BlockMain && (base.headerFlags & MainBlockComment));
  const uint32_t held = commentInside ? kCommentBlockHeld : base.headerSize;
  buffer_.fill(held - kBlockBaseSize);
  // The held count is tested, not the result of fill: a decrypted fill reads whole blocks and may
  // report more bytes than were asked for.
  if (buffer_.held() < held) {
    if (encrypted) return reportWrongHeaderPassword();
    checkEndOfData();
    return 0;
  }
  // An encrypted block takes up whole cipher blocks behind its salt: a header of 45 bytes is
  // stored as 48 plus the salt.
  const uint64_t stored =
      encrypted ? (base.headerSize + kCipherBlock - 1) / kCipherBlock * kCipherBlock + kBlockSaltSize : base.headerSize;
  // Set before the switch, because readEntry15 and the default case add the size of the data that
  // follows the header.
  nextHeaderPos = headerPos + static_cast<int64_t>(stored);

  switch (headerKind) {
    case HeaderMain: readMain15(); break;
    case HeaderFile: readEntry15(fileRecord, encrypted); break;
    case HeaderService: readEntry15(serviceRecord, encrypted); break;
    case HeaderEndOfArchive: readEnd15(); break;
    default:
      // In a block without a reader here, the data size is the first field after the base fields;
      // adding it steps over the data too.
      if (base.headerFlags & BlockLongData) nextHeaderPos += buffer_.get4();
      break;
  }
  // Must follow the switch: the check consults endRecord.zeroPadded, which readEnd15 has just set.
  if (!blockChecksumHeld(type)) {
    // A wrong header password shows here.
    if (encrypted) return reportWrongHeaderPassword();
    brokenHeader = 1;
    recordError(ExitDataError);
  }
  return buffer_.held();
}

// Yields 0 so that readHeader15 can return it directly. Reading stops for good, since with a wrong
// key the sizes that lead to later blocks are noise.
uint32_t ArchiveReader::reportWrongHeaderPassword() {
  brokenHeader = 1;
  recordError(ExitDataError);
  showMessage(MsgChecksumEncrypted, name(), name());
  stopReading = 1;
  return 0;
}

// Expects the file at the start of the block and moves it past the plain salt, so that the
// buffer's first fill begins with cipher data. A cancelled password prompt does not return here.
bool ArchiveReader::startBlockDecryption() {
  askHeaderPassword();
  uint8_t salt[kBlockSaltSize];
  if (file_.read(salt, sizeof salt) != static_cast<int64_t>(sizeof salt)) {
    checkEndOfData();
    return false;
  }
  // The key is set anew for each block because each has its own salt. No check value is requested,
  // unlike in the 5.0 reader, so a wrong password is noticed only from the decrypted size or
  // checksum.
  headerCipher_.setKey(CipherState::kMethodAes128Sha1, runOptions->runPassword, salt, nullptr, 0, nullptr, nullptr);
  buffer_.setDecryptor(&headerCipher_);
  return true;
}

// Signature and authenticity blocks may fail their checksum, and so may a
// zero-padded end block followed by its padding.
bool ArchiveReader::blockChecksumHeld(uint8_t type) {
  if (buffer_.crc16(false) == static_cast<uint16_t>(base.headerCrc)) return true;
  if (type == BlockSignature || type == BlockAuthenticity) return true;
  // The kind is tested first, as endRecord may still describe an earlier block when this one is
  // not an end block.
  if (headerKind != HeaderEndOfArchive || !endRecord.zeroPadded) return false;
  const int64_t position = file_.tell();
  uint8_t before[kBlockBaseSize];
  if (position < static_cast<int64_t>(sizeof before)) return false;
  file_.seek(position - static_cast<int64_t>(sizeof before), SeekBegin);
  // A short read counts as not zero, so the exception is granted only when every byte was read and
  // is 0.
  bool zeros = file_.read(before, sizeof before) == static_cast<int64_t>(sizeof before);
  for (uint8_t byte : before) zeros = zeros && byte == 0;
  // The position is restored whatever the outcome, so the check leaves the file where the block's
  // reading ended.
  file_.seek(position, SeekBegin);
  return zeros;
}

void ArchiveReader::readMain15() {
  // Clearing comes first, since it would wipe the common fields copied by the next statement.
  mainRecord.clear();
  static_cast<HeaderBase&>(mainRecord) = base;
  // Reserved authenticity positions: nothing uses them.
  buffer_.get2();
  buffer_.get4();
  const uint32_t flags = base.headerFlags;
  volume = (flags & MainBlockVolume) != 0;
  solid = (flags & MainBlockSolid) != 0;
  // Takes effect with the next block: readHeader15 tested the flag before this block was read.
  headersEncrypted = (flags & MainBlockEncrypted) != 0;
  newNumbering = (flags & MainBlockNewNumbering) != 0;
  mainRecord.embeddedComment = (flags & MainBlockComment) != 0;
}

// Fills a file or service record; both share one layout. The fields have no offsets, so the
// getters must be called in stored order: fixed fields, high size halves, name, service data,
// salt, extended times.
void ArchiveReader::readEntry15(EntryRecord& entry, bool decrypted) {
  const bool isFile = &entry == &fileRecord;
  entry.clear();
  static_cast<HeaderBase&>(entry) = base;
  const uint32_t flags = base.headerFlags;
  entry.splitBefore = (flags & EntrySplitBefore) != 0;
  entry.splitAfter = (flags & EntrySplitAfter) != 0;
  entry.encrypted = (flags & EntryEncrypted) != 0;
  entry.saltPresent = (flags & EntrySalt) != 0;
  // The same flag bit means a solid stream for a file and a child header for a service block.
  if (isFile) {
    entry.solidEntry = (flags & EntrySolid) != 0;
  } else {
    entry.childHeader = (flags & EntrySolid) != 0;
  }
  entry.directory = (flags & EntryDictionaryMask) == EntryDirectory;
  // The dictionary doubles with each step of the field: 0 gives 64 KiB, 3 gives 512 KiB. One value
  // of the field is taken by the directory mark.
  entry.dictionarySize = entry.directory ? 0 : 0x10000u << ((flags & EntryDictionaryMask) >> kEntryDictionaryShift);
  entry.fileCommentFlag = (flags & EntryComment) != 0;
  entry.versionPresent = (flags & EntryVersion) != 0;

  const uint32_t packedLow = buffer_.get4();
  const uint32_t unpackedLow = buffer_.get4();
  entry.hostOs = buffer_.get1();
  const uint32_t crc = buffer_.get4();
  entry.hashType = HashCrc32;
  // Stored lowest byte first: 0x11223344 becomes 44 33 22 11.
  for (int i = 0; i < 4; i++) entry.hashValue[i] = static_cast<uint8_t>(crc >> (8 * i));
  const uint32_t dosTime = buffer_.get4();
  entry.unpackVersion = buffer_.get1();
  // The method is stored as a digit character: '0' becomes 0, which EntryUnpacker copies without
  // decoding, and '3' becomes 3.
  entry.method = static_cast<uint8_t>(buffer_.get1() - '0');
  const uint32_t nameSize = buffer_.get2();
  entry.attributes = buffer_.get4();
  entry.encryptionMethod = entry.encrypted ? encryptionOfVersion(entry.unpackVersion) : 0;
  entry.hostKind = entry.hostOs == BlockHostUnix || entry.hostOs == BlockHostBeOs ? HostUnixLike
                   : entry.hostOs < 6                                          ? HostWindowsLike
                                                                               : HostOther;
  // Only for Unix hosts are the attributes read as a file mode: 0xA1FF masked with 0xF000 gives
  // 0xA000, a link.
  if (entry.hostOs == BlockHostUnix && (entry.attributes & kUnixModeType) == kUnixModeLink) {
    // The link's target is its data.
    entry.redirType = RedirUnixSymlink;
  }
  entry.inherited = !isFile && (entry.attributes & kInheritedService) != 0;
  readSizes15(entry, packedLow, unpackedLow);

  readName15(entry, nameSize, isFile);
  if (entry.saltPresent) buffer_.getBytes(entry.salt, kBlockSaltSize);
  // Set before the extended times, which refine this value instead of storing a second DOS time
  // for it.
  entry.mtime = fromDosTime(dosTime);
  if (flags & EntryExtendedTimes) readExtendedTimes15(entry);
  nextHeaderPos += entry.packedSize;

  // A per-file comment after the fields is not covered.
  if (buffer_.crc16(entry.fileCommentFlag) != static_cast<uint16_t>(base.headerCrc)) {
    // For a decrypted header no message is shown here, as the name may be noise; the whole-block
    // check in readHeader15 reports that case.
    brokenHeader = 1;
    recordError(ExitWarning);
    if (!decrypted) showMessage(MsgFileHeaderDamaged, name(), entry.name);
  }
}

void ArchiveReader::readSizes15(EntryRecord& entry, uint32_t packedLow, uint32_t unpackedLow) {
  uint32_t packedHigh = 0;
  uint32_t unpackedHigh = 0;
  entry.largeSizes = (base.headerFlags & EntryLargeSizes) != 0;
  if (entry.largeSizes) {
    packedHigh = buffer_.get4();
    unpackedHigh = buffer_.get4();
    // With both halves stored, only all ones in both means unknown; a low half of 0xFFFFFFFF with
    // a high half of 0 is a real size, one byte below 4 GiB.
    entry.sizeNotStored = unpackedLow == 0xFFFFFFFFu && unpackedHigh == 0xFFFFFFFFu;
  } else {
    entry.sizeNotStored = unpackedLow == 0xFFFFFFFFu;
  }
  entry.packedSize = static_cast<int64_t>(static_cast<uint64_t>(packedHigh) << 32 | packedLow);
  entry.unpackedSize = static_cast<int64_t>(static_cast<uint64_t>(unpackedHigh) << 32 | unpackedLow);
  if (entry.sizeNotStored) entry.unpackedSize = kSizeNotStored;
}

void ArchiveReader::readName15(EntryRecord& entry, uint32_t nameSize, bool isFile) {
  // Capped so that the name and its closing zero fit the array.
  const uint32_t size = nameSize > kMaxNameBytes ? kMaxNameBytes : nameSize;
  char bytes[kMaxNameBytes + 1];
  buffer_.getBytes(bytes, size);
  bytes[size] = 0;
  if (!isFile) {
    toWide(bytes, entry.name, kPathSize);
    if (std::u16string_view(entry.name) == u"CMT") commentPresent = 1;
    // Service data is what the header size leaves after the fixed fields, name and salt. The
    // signed type lets an overlong name give a negative size, which is skipped.
    int64_t dataSize = static_cast<int64_t>(base.headerSize) - nameSize - kEntryBlockFixedSize;
    if (entry.saltPresent) dataSize -= kBlockSaltSize;
    if (dataSize > 0) {
      entry.serviceData.resize(static_cast<size_t>(dataSize));
      buffer_.getBytes(entry.serviceData.data(), static_cast<size_t>(dataSize));
    }
    return;
  }
  char16_t wide[kPathSize] = {};
  // A Unicode name field holds the narrow name, a zero, then the encoded form: of 20 bytes with a
  // narrow name of 8, the encoded part starts at 9 and has 11. Without a zero inside the field the
  // length equals size and nothing is decoded.
  const size_t narrowLength = std::strlen(bytes);
  if ((base.headerFlags & EntryUnicodeName) && narrowLength < size) {
    decodeUnicodeName(bytes, reinterpret_cast<const uint8_t*>(bytes) + narrowLength + 1, size - narrowLength - 1,
                      wide, kPathSize);
  }
  // Done after decodeUnicodeName, which is given the narrow bytes as stored.
  oemToAnsi(bytes);
  chooseWideName(bytes, wide, entry.name, kPathSize);
  normaliseEntryName(entry, FormatOld);
}

// Each present time is the DOS time (its own for creation and access)
// refined by an odd second and up to three bytes below the second. The
// archiving time, last, has no record field and is not read.
void ArchiveReader::readExtendedTimes15(EntryRecord& entry) {
  // Four groups of 4 bits, highest first: modification time in bits 12 to 15, creation in 8 to 11,
  // access in 4 to 7. An absent group has no bytes in the header.
  const uint32_t word = buffer_.get2();
  TimeStamp* times[] = {&entry.mtime, &entry.ctime, &entry.atime};
  for (int i = 0; i < 3; i++) {
    const uint32_t group = (word >> (12 - 4 * i)) & 0xF;
    if (!(group & TimePresent)) continue;
    TimeStamp& time = *times[i];
    if (i != 0) time = fromDosTime(buffer_.get4());
    LocalTimeParts parts = toLocalParts(time);
    // DOS times count in steps of two seconds, so 10:00:05 is stored as 10:00:04 with this flag.
    if (group & TimeOddSecond) parts.second++;
    const uint32_t count = group & TimeRemainderBytes;
    uint32_t remainder = 0;
    // The stored bytes are the top ones of a 24-bit value: two bytes are shifted by 8 and 16, a
    // single one by 16, and the missing low bytes stay 0.
    for (uint32_t j = 0; j < count; j++) remainder |= static_cast<uint32_t>(buffer_.get1()) << (8 * (3 - count + j));
    parts.remainder = remainder;
    time = fromLocalParts(parts);
  }
}

void ArchiveReader::readEnd15() {
  endRecord.clear();
  static_cast<HeaderBase&>(endRecord) = base;
  const uint32_t flags = base.headerFlags;
  endRecord.nextVolume = (flags & EndBlockNextVolume) != 0;
  endRecord.dataCrcPresent = (flags & EndBlockDataCrc) != 0;
  endRecord.zeroPadded = (flags & EndBlockZeroPadded) != 0;
  endRecord.volumeNumberPresent = (flags & EndBlockVolumeNumber) != 0;
  // Both fields are optional and packed without gaps, so the checksum must be read before the
  // volume number.
  if (endRecord.dataCrcPresent) endRecord.dataCrc = buffer_.get4();
  if (endRecord.volumeNumberPresent) endRecord.volumeNumber = buffer_.get2();
}

}  // namespace vek

// Reads one header of the 5.0 format into the reader's records.
#include <cstring>
#include <string_view>

#include "archive/archive_reader.h"
#include "archive/entry_name.h"
#include "archive/extra_area50.h"
#include "archive/extract_options.h"
#include "base/error_state.h"
#include "base/user_interface.h"
#include "base/utf8.h"
#include "crypt/data_hash.h"
#include "format/compression_info.h"
#include "format/header_format50.h"

namespace vek {

namespace {

// The checksum and the longest header size field: the size is known after
// this first read.
constexpr uint32_t kFirstRead = 4 + kMaxHeaderSizeBytes;
// Encrypted headers are stored in whole cipher blocks behind an IV of one
// block.
constexpr uint64_t kCipherBlock = 16;

}  // namespace

uint32_t ArchiveReader::readHeader50() {
  buffer_.reset(&file_);
  // The encryption header right after the signature is plain; every later
  // one sits behind its own IV.
  const bool encrypted = headersEncrypted && headerPos > static_cast<int64_t>(sfxOffset) + 8;
  if (encrypted && !startHeaderDecryption()) return 0;
  return readBlock50(encrypted);
}

bool ArchiveReader::startHeaderDecryption() {
  askHeaderPassword();
  uint8_t iv[kCipherBlock];
  if (file_.read(iv, sizeof iv) != static_cast<int64_t>(sizeof iv)) {
    checkEndOfData();
    return false;
  }
  uint8_t check[sizeof cryptRecord.pswCheck];
  headerCipher_.setKey(CipherState::kMethodAes256Pbkdf2, runOptions->runPassword, cryptRecord.salt, iv,
                       cryptRecord.kdfCount, nullptr, check);
  const bool wrong = cryptRecord.pswCheckPresent && std::memcmp(check, cryptRecord.pswCheck, sizeof check) != 0;
  if (wrong) {
    showMessage(MsgWrongPassword, name(), nullptr);
    recordError(ExitBadPassword);
    stopReading = 1;
    return false;
  }
  buffer_.setDecryptor(&headerCipher_);
  return true;
}

// Without a password nothing after the encryption header can be read, so
// a cancelled prompt ends the run.
void ArchiveReader::askHeaderPassword() {
  ExtractOptions& options = *runOptions;
  if (options.passwordSet) return;
  UserInterface* ui = userInterface();
  if (ui != nullptr && ui->askPassword(PasswordForHeaders, name(), options.runPassword) &&
      options.runPassword.isSet()) {
    options.passwordSet = 1;
    options.passwordPrompted = 1;
    return;
  }
  file_.close();
  showMessage(MsgCountOnly, nullptr, nullptr);
  raiseError(ExitUserBreak);
}

// Everything but the end check: size, checksum, common fields, and the
// record of the header's type.
uint32_t ArchiveReader::readBlock50(bool encrypted) {
  if (buffer_.fill(kFirstRead) < kFirstRead) {
    checkEndOfData();
    return 0;
  }
  base = HeaderBase{};
  base.headerCrc = buffer_.get4();
  const uint32_t sizeBytes = buffer_.varintLength(4);
  const uint64_t size = buffer_.getVarint();
  if (size == 0 || sizeBytes == 0) {
    reportDamagedHeader();
    return 0;
  }
  const int64_t needed = static_cast<int64_t>(size + sizeBytes) - 3;
  const uint64_t total = size + sizeBytes + 4;
  if (needed < 0 || total < kFirstRead) {
    reportDamagedHeader();
    return 0;
  }
  buffer_.fill(static_cast<size_t>(needed));
  if (buffer_.held() < total) {
    checkEndOfData();
    return 0;
  }
  const bool checksumOk = buffer_.crc32() == base.headerCrc;
  const uint64_t type = buffer_.getVarint();
  const uint64_t flags = buffer_.getVarint();
  // The format's type codes are the header kinds; others have no kind.
  headerKind = type <= HeaderTypeEnd ? static_cast<HeaderKind>(type) : HeaderNone;
  base.headerType = static_cast<int32_t>(type);
  base.headerFlags = static_cast<uint32_t>(flags);
  base.skipIfUnrecognised = (flags & CommonSkipIfUnknown) != 0;
  base.headerSize = static_cast<uint32_t>(total);
  if (!checksumOk) {
    reportDamagedHeader();
    // A decrypted header that fails its checksum is damaged or read with
    // the wrong key: nothing after it can be trusted.
    if (encrypted) {
      showMessage(MsgChecksumEncrypted, name(), name());
      stopReading = 1;
      return 0;
    }
  }

  uint64_t extraSize = 0;
  if (flags & CommonExtraArea) {
    extraSize = buffer_.getVarint();
    if (extraSize >= total) {
      reportDamagedHeader();
      return 0;
    }
  }
  const uint64_t dataSize = (flags & CommonDataArea) ? buffer_.getVarint() : 0;
  const uint64_t stored = encrypted ? (total + kCipherBlock - 1) / kCipherBlock * kCipherBlock + kCipherBlock : total;
  // Wraps like the archive's own arithmetic; a wrap is caught as a header
  // that does not advance.
  nextHeaderPos = static_cast<int64_t>(static_cast<uint64_t>(headerPos) + stored + dataSize);

  switch (headerKind) {
    case HeaderMain: readMain50(extraSize); break;
    case HeaderFile: readEntry50(fileRecord, dataSize, extraSize, checksumOk); break;
    case HeaderService: readEntry50(serviceRecord, dataSize, extraSize, checksumOk); break;
    case HeaderCrypt: return readCrypt50() ? static_cast<uint32_t>(total) : 0;
    case HeaderEndOfArchive: readEnd50(); break;
    default: break;
  }
  return static_cast<uint32_t>(total);
}

void ArchiveReader::readMain50(uint64_t extraSize) {
  mainRecord.clear();
  static_cast<HeaderBase&>(mainRecord) = base;
  const uint64_t flags = buffer_.getVarint();
  volume = (flags & MainVolume) != 0;
  solid = (flags & MainSolid) != 0;
  // Volumes of this format are always numbered.
  newNumbering = 1;
  if (flags & MainVolumeNumber) buffer_.getVarint();
  if (extraSize != 0) parseMainExtra50(buffer_, extraSize, mainRecord, headerPos);
}

void ArchiveReader::readEntry50(EntryRecord& entry, uint64_t dataSize, uint64_t extraSize,
                                bool checksumOk) {
  // File and service headers share one layout; the record passed in tells them apart.
  const bool isFile = &entry == &fileRecord;
  entry.clear();
  static_cast<HeaderBase&>(entry) = base;
  entry.packedSize = static_cast<int64_t>(dataSize);
  entry.largeSizes = 1;
  const uint64_t fileFlags = buffer_.getVarint();
  // Read even when the size is flagged unknown, since the field is there either way and the next
  // ones follow it.
  entry.unpackedSize = static_cast<int64_t>(buffer_.getVarint());
  entry.sizeNotStored = (fileFlags & FileSizeUnknown) != 0;
  if (entry.sizeNotStored) entry.unpackedSize = kSizeNotStored;
  entry.attributes = static_cast<uint32_t>(buffer_.getVarint());
  if (fileFlags & FileUnixModified) entry.mtime.setUnix(buffer_.get4());
  entry.hashType = HashNone;
  if (fileFlags & FileCrc32) {
    entry.hashType = HashCrc32;
    const uint32_t crc = buffer_.get4();
    // Least significant byte first, the order expectedHash reads back: 0x12345678 becomes 78 56 34
    // 12.
    for (int i = 0; i < 4; i++) entry.hashValue[i] = static_cast<uint8_t>(crc >> (8 * i));
  }
  const CompressionInfo compression = unpackCompressionInfo(buffer_.getVarint());
  entry.method = static_cast<uint8_t>(compression.method);
  entry.unpackVersion = static_cast<uint8_t>(compression.version);
  entry.hostOs = static_cast<uint8_t>(buffer_.getVarint());
  entry.hostKind = entry.hostOs == HostUnix      ? HostUnixLike
                   : entry.hostOs == HostWindows ? HostWindowsLike
                                                 : HostOther;
  const uint32_t common = base.headerFlags;
  entry.inherited = (common & CommonInherited) != 0;
  entry.splitBefore = (common & CommonSplitBefore) != 0;
  entry.splitAfter = (common & CommonSplitAfter) != 0;
  entry.childHeader = (common & CommonChild) != 0;
  // A service header counts as starting its own stream, whatever its solid flag says.
  entry.solidEntry = isFile && compression.solid;
  entry.directory = (fileFlags & FileDirectory) != 0;
  // 4 GiB leaves no bit in 32 bits: a window that cannot be made.
  entry.dictionarySize = entry.directory ? 0 : static_cast<uint32_t>(compression.dictionary);
  // Stays 0 unless a crypt record in the extra area sets it.
  entry.encryptionMethod = 0;

  uint64_t nameLength = buffer_.getVarint();
  // Bytes beyond the limit stay unread, which does not disturb the extra area: it is located from
  // the header's end.
  if (nameLength > kMaxNameBytes) nameLength = kMaxNameBytes;
  char nameBytes[kMaxNameBytes + 1];
  buffer_.getBytes(nameBytes, static_cast<size_t>(nameLength));
  nameBytes[nameLength] = 0;
  utf8Decode(nameBytes, entry.name, kPathSize);

  // This follows the name, because a version record appends to it and the encryption messages show
  // it. It also follows the CRC32, which a hash record replaces.
  if (extraSize != 0) parseEntryExtra50(buffer_, extraSize, entry, !isFile, name());
  if (!isFile && std::u16string_view(entry.name) == u"CMT") commentPresent = 1;
  if (isFile) normaliseEntryName(entry, FormatCurrent);
  // reportDamagedHeader has already run; this adds the entry's name, known only now.
  if (!checksumOk) showMessage(MsgFileHeaderDamaged, name(), entry.name);
}

// False ends the walk: the encryption is of a kind this reader cannot follow.
uint32_t ArchiveReader::readCrypt50() {
  cryptRecord.clear();
  static_cast<HeaderBase&>(cryptRecord) = base;
  const uint64_t version = buffer_.getVarint();
  const uint64_t flags = buffer_.getVarint();
  cryptRecord.kdfCount = buffer_.get1();
  // Tested before the flag is set, so a refused header leaves headersEncrypted as it was.
  if (version != 0 || cryptRecord.kdfCount > kMaxKdfCount) {
    showMessage(MsgUnknownEncryption, name(), name());
    recordError(ExitWarning);
    return 0;
  }
  buffer_.getBytes(cryptRecord.salt, sizeof cryptRecord.salt);
  if (flags & CryptPasswordCheck) {
    uint8_t checksum[4];
    buffer_.getBytes(cryptRecord.pswCheck, sizeof cryptRecord.pswCheck);
    buffer_.getBytes(checksum, sizeof checksum);
    cryptRecord.pswCheckPresent = passwordCheckValid(cryptRecord.pswCheck, checksum);
  }
  // From now on readHeader50 refuses headers further into the file.
  headersEncrypted = 1;
  return 1;
}

void ArchiveReader::readEnd50() {
  endRecord.clear();
  static_cast<HeaderBase&>(endRecord) = base;
  // Besides the common fields, only whether another volume follows is kept.
  endRecord.nextVolume = (buffer_.getVarint() & EndNextVolume) != 0;
}

}  // namespace vek

/*
 * Walks an archive held in memory header by header and collects a text for each departure from the
 * expected layout, going on after a problem where the position of the next header is still known.
 * checkArchive cuts out a header with takeHeader, decrypting it once an encryption header has
 * supplied keys, and reads it through FieldReaders bounded to the area they may touch. For an
 * entry the extra records come before the data checks, because they say whether the data is
 * encrypted or the entry is a link. One KeyRing serves the whole walk, and the readers append to
 * the same problems list.
 */
#include "archive_checker.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <string_view>
#include <utility>

#include "crypt/aes_cbc.h"
#include "crypt/blake2sp.h"
#include "crypt/crc32.h"
#include "crypt/hmac_sha256.h"
#include "crypt/pbkdf2_sha256.h"
#include "crypt/sha256.h"

namespace vek {

namespace {

// Seven bytes plus the literal's own terminator, which checkArchive tests separately because
// comparing with a C string stops before it.
const char kSignature[] = "Vek!\x1A\x07\x01";  // and a zero byte

// crc32Update works on the raw register, so the starting value of all ones and the final
// complement are supplied here. Offset and length must lie within bytes.
uint32_t crcOf(const std::string& bytes, size_t offset, size_t length) {
  return ~crc32Update(0xFFFFFFFF, bytes.data() + offset, length);
}

// The inner cast to uint8_t keeps a char of 0x80 or more from being sign-extended into the higher
// bytes. The caller ensures that four bytes are there.
uint32_t littleU32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; i++) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
  return value;
}

// Reads fields inside [position, end) of the file; a read past `end` marks
// the reader failed, and every later read yields 0.
class FieldReader {
 public:
  // The file and problems are held by reference and must outlive the reader; `where` is copied and
  // prefixes each note.
  FieldReader(const std::string& file, size_t position, size_t end, std::vector<std::string>& problems,
              std::string where)
      : file_(file), position_(position), end_(end), problems_(problems), where_(std::move(where)) {}

  // Seven bits per byte, lowest group first, with the top bit set while more follow: 0x96 0x01
  // gives 22 + (1 << 7) = 150. The shift limit of 63 allows at most ten bytes.
  uint64_t varint(const char* field) {
    uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
      if (position_ >= end_ || shift > 63) return fail(field);
      const auto byte = static_cast<uint8_t>(file_[position_++]);
      value |= static_cast<uint64_t>(byte & 0x7F) << shift;
      if (byte < 0x80) {
        // A last byte of 0 adds nothing, so the value had a shorter form: 0x80 0x00 is a two-byte
        // zero. This is noted, yet the value is still used.
        if (byte == 0 && shift > 0) note(std::string(field) + " is not in its shortest form");
        return value;
      }
    }
  }

  uint64_t little(size_t bytes, const char* field) {
    // The subtraction is unsigned and would wrap for a position beyond the end; the second test
    // catches that case.
    if (end_ - position_ < bytes || position_ > end_) return fail(field);
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; i++) value |= static_cast<uint64_t>(static_cast<uint8_t>(file_[position_ + i])) << (8 * i);
    position_ += bytes;
    return value;
  }

  std::string bytes(uint64_t count, const char* field) {
    // Here the order of the tests keeps the subtraction from wrapping. Comparing count with what
    // is left, not adding it to the position, also keeps a huge length from the file from
    // overflowing.
    if (position_ > end_ || end_ - position_ < count) {
      fail(field);
      return "";
    }
    std::string value = file_.substr(position_, count);
    position_ += count;
    return value;
  }

  // Silent after a failed read, since the position was then moved to the end and the failure is
  // already noted.
  void expectEnd(const char* what) {
    if (!failed_ && position_ != end_) note(std::string(what) + " has " + std::to_string(end_ - position_) + " bytes left over");
  }

  size_t position() const { return position_; }
  bool failed() const { return failed_; }
  void note(const std::string& problem) { problems_.push_back(where_ + ": " + problem); }

 private:
  // Notes the first failure alone and moves to the end, so one truncated field does not bring a
  // message for each field after it. The zero it returns lets callers return the result directly.
  uint64_t fail(const char* field) {
    if (!failed_) note(std::string(field) + " runs past its end");
    failed_ = true;
    position_ = end_;
    return 0;
  }

  const std::string& file_;
  size_t position_;
  size_t end_;
  std::vector<std::string>& problems_;
  std::string where_;
  bool failed_ = false;
};

// Goes by the bit patterns of lead and continuation bytes. A lead of 0xE2 has 14 in its upper four
// bits and so needs two more bytes, each of the form 10xxxxxx; a sequence cut off by the end of
// the text is refused. Empty text passes, so callers test for that themselves.
bool validUtf8(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; k++) {
      if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

void checkName(const CheckedEntry& entry, FieldReader& reader) {
  const std::string& name = entry.name;
  if (name.empty() || !validUtf8(name)) return reader.note("the name is empty or not UTF-8");
  // Entries of header type 3 need a valid name but are not held to the path rules below.
  if (entry.type == 3) return;
  if (name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos) {
    reader.note("the name '" + name + "' has an empty component");
  }
  // The added slashes let one search find a dot component at the start, middle or end: "a/.."
  // becomes "/a/../" and matches, while "a..b" does not.
  const std::string padded = "/" + name + "/";
  if (padded.find("/./") != std::string::npos || padded.find("/../") != std::string::npos) {
    reader.note("the name '" + name + "' has a dot component");
  }
}

// The count is an exponent: 24 stands for 1 << 24 iterations. It limits the work a header can ask
// for and keeps the shift in keysFor within 32 bits.
constexpr uint32_t kMaxKdfCount = 24;
// Common header flags of the parts of an entry split across volumes.
constexpr uint64_t kSplitBefore = 0x08;
constexpr uint64_t kSplitAfter = 0x10;

// What the password and one salt give.
struct DerivedKeys {
  uint8_t key[32];
  uint8_t hashKey[32];
  std::array<uint8_t, 8> check{};
};

// Derivations by salt and count, since entries usually share them.
class KeyRing {
 public:
  explicit KeyRing(std::string password) : password_(std::move(password)) {}

  // Null without a password or for a count beyond what readers derive.
  const DerivedKeys* keysFor(const CheckedCrypt& crypt) {
    // The count is tested before the cache and the shift, so an excessive value never reaches the
    // derivation.
    if (password_.empty() || crypt.kdfCount > kMaxKdfCount) return nullptr;
    const auto id = std::make_pair(crypt.salt, crypt.kdfCount);
    auto found = cache_.find(id);
    if (found == cache_.end()) {
      DerivedKeys keys;
      uint8_t material[32];
      pbkdf2Chain(reinterpret_cast<const uint8_t*>(password_.data()), password_.size(), crypt.salt.data(),
                  uint32_t{1} << crypt.kdfCount, keys.key, keys.hashKey, material);
      // Folds the 32 bytes into 8 by XOR: check[0] takes bytes 0, 8, 16 and 24.
      for (size_t i = 0; i < sizeof material; i++) keys.check[i % 8] ^= material[i];
      found = cache_.emplace(id, keys).first;
    }
    // The pointer stays valid while the ring lives, because a std::map does not move its elements
    // on later insertions. checkArchive relies on this when it keeps the header keys while entries
    // add salts of their own.
    return &found->second;
  }

 private:
  std::string password_;
  std::map<std::pair<std::array<uint8_t, 16>, uint32_t>, DerivedKeys> cache_;
};

template <size_t N>
void readArray(FieldReader& reader, std::array<uint8_t, N>& array, const char* field) {
  const std::string bytes = reader.bytes(N, field);
  // A failed read returns an empty string, and the array then keeps its former contents.
  if (bytes.size() == N) std::memcpy(array.data(), bytes.data(), N);
}

// The fields an encryption record and the encryption header share; only
// the record has an IV.
void readCryptFields(FieldReader& reader, CheckedCrypt& crypt, bool withIv, KeyRing& keys) {
  crypt.present = true;
  crypt.version = reader.varint("encryption version");
  crypt.flags = reader.varint("encryption flags");
  crypt.kdfCount = static_cast<uint32_t>(reader.little(1, "KDF count"));
  readArray(reader, crypt.salt, "salt");
  if (withIv) readArray(reader, crypt.iv, "IV");
  // Bit 0 announces the check value and its checksum; without it, neither is present in the
  // record.
  if (crypt.flags & 1) {
    readArray(reader, crypt.check, "password check");
    readArray(reader, crypt.checkSum, "password check checksum");
  }
  // The fields may be partly unread from here on, so judging them would only add misleading notes.
  if (reader.failed()) return;
  if (crypt.version != 0) reader.note("unknown encryption version " + std::to_string(crypt.version));
  // Bit 1, which turns checksums into MACs, is accepted only in an entry's record: the mask is 3
  // there and 1 for the encryption header.
  if (crypt.flags & ~uint64_t{withIv ? 3u : 1u}) reader.note("unknown encryption flags");
  if (crypt.kdfCount > kMaxKdfCount) reader.note("a KDF count beyond 24");
  if (crypt.flags & 1) {
    Sha256Hasher hasher;
    hasher.update(crypt.check.data(), crypt.check.size());
    uint8_t digest[32];
    hasher.result(digest);
    // The stored checksum is the start of the SHA-256 digest of the check value. It shows damage
    // to the check value without needing the password.
    if (std::memcmp(digest, crypt.checkSum.data(), crypt.checkSum.size()) != 0) {
      reader.note("the password check value does not match its checksum");
    }
    // Null means no password or too large a count. Then passwordMatches stays false, but no
    // mismatch is noted, since nothing was compared.
    const DerivedKeys* derived = keys.keysFor(crypt);
    crypt.passwordMatches = derived != nullptr && derived->check == crypt.check;
    if (derived != nullptr && !crypt.passwordMatches) reader.note("the password check value is not the password's");
  }
}

// Takes the IV by const reference, so takeHeader can decrypt twice from the same starting point. A
// remainder shorter than 16 bytes is left as it is.
void decryptInPlace(std::string& bytes, const uint8_t key[32], const std::array<uint8_t, 16>& iv) {
  AesCbc aes;
  aes.start(key, 256, iv.data());
  aes.decrypt(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
}

// The stored form of checksums under a password: HMAC-SHA-256 of the
// CRC's little-endian bytes folded to 32 bits, or of the digest.
uint32_t crcMac(uint32_t crc, const uint8_t hashKey[32]) {
  const uint8_t bytes[4] = {uint8_t(crc), uint8_t(crc >> 8), uint8_t(crc >> 16), uint8_t(crc >> 24)};
  uint8_t mac[32];
  computeHmacSha256(hashKey, 32, bytes, sizeof bytes, mac);
  uint32_t folded = 0;
  // Byte i goes to bits 8 * (i % 4), which amounts to XORing the MAC's eight little-endian 32-bit
  // words together.
  for (size_t i = 0; i < sizeof mac; i++) folded ^= uint32_t(mac[i]) << (8 * (i % 4));
  return folded;
}

std::array<uint8_t, 32> digestMac(const std::array<uint8_t, 32>& digest, const uint8_t hashKey[32]) {
  std::array<uint8_t, 32> mac;
  computeHmacSha256(hashKey, 32, digest.data(), digest.size(), mac.data());
  return mac;
}

// The reader stands just after the type and is bounded to this record. The caller checks
// afterwards that the record was used up, so each case must read all the fields it knows.
void readExtraRecord(uint64_t type, FieldReader& record, CheckedEntry& entry, KeyRing& keys) {
  switch (type) {
    case 1:
      readCryptFields(record, entry.crypt, true, keys);
      // Entries are expected to carry both the password check (1) and MACs (2), hence exactly 3.
      if (!record.failed() && entry.crypt.flags != 3) record.note("an encryption record without check or MACs");
      break;
    case 2: {
      if (record.varint("hash type") != 0) return record.note("unknown hash type");
      const std::string digest = record.bytes(32, "BLAKE2sp digest");
      std::memcpy(entry.blake2sp.data(), digest.data(), digest.size());
      entry.hasBlake2sp = true;
      break;
    }
    case 3: {
      const uint64_t flags = record.varint("time flags");
      if (flags & ~uint64_t{0x0F}) record.note("unknown time flags");
      entry.timesAreUnix = flags & 1;
      // The width applies to each time in the record: 4 bytes for Unix seconds, otherwise 8. Times
      // follow in the order modified, created, accessed, with absent ones taking no space.
      const size_t width = entry.timesAreUnix ? 4 : 8;
      if (flags & 2) entry.modified = record.little(width, "modification time");
      if (flags & 4) entry.created = record.little(width, "creation time");
      if (flags & 8) entry.accessed = record.little(width, "access time");
      if ((flags & 0x0E) == 0) record.note("a time record without times");
      // Readers pass over a record of fewer than 9 data bytes.
      if (entry.timesAreUnix && std::popcount(flags & 0x0E) == 1) record.note("a Unix time record with a single time");
      break;
    }
    case 4:
      record.varint("version flags");
      entry.version = record.varint("version");
      break;
    case 5:
      entry.hasRedirection = true;
      entry.redirectionType = record.varint("redirection type");
      entry.redirectionFlags = record.varint("redirection flags");
      // The inner call reads the length first, so the target is taken from just behind it. A
      // length beyond the record fails the reader and gives an empty target, which is noted below.
      entry.redirectionTarget = record.bytes(record.varint("target length"), "target");
      if (entry.redirectionType < 1 || entry.redirectionType > 5) record.note("unknown redirection type");
      if (entry.redirectionTarget.empty() || !validUtf8(entry.redirectionTarget)) {
        record.note("the redirection target is empty or not UTF-8");
      }
      break;
    case 6:
      entry.hasOwner = true;
      entry.ownerFlags = record.varint("owner flags");
      // Each of the four low bits announces one field, names before ids; a name is preceded by its
      // length.
      if (entry.ownerFlags & 1) entry.userName = record.bytes(record.varint("user name length"), "user name");
      if (entry.ownerFlags & 2) entry.groupName = record.bytes(record.varint("group name length"), "group name");
      if (entry.ownerFlags & 4) entry.userId = record.varint("user id");
      if (entry.ownerFlags & 8) entry.groupId = record.varint("group id");
      break;
    default:
      record.note("unexpected extra record type " + std::to_string(type));
      return;
  }
}

// Goes through the records from start to end, each made of a size, a type and its data. The size
// counts the bytes after the size field itself, type included. A bad size ends the loop, because
// the start of the next record is then unknown; a problem inside a record does not.
void readExtraArea(const std::string& file, size_t start, size_t end, CheckedEntry& entry,
                   std::vector<std::string>& problems, const std::string& where, KeyRing& keys) {
  size_t position = start;
  while (position < end) {
    FieldReader sizeReader(file, position, end, problems, where + " extra record");
    const uint64_t size = sizeReader.varint("record size");
    if (sizeReader.failed()) return;
    if (size == 0 || size > end - sizeReader.position()) {
      sizeReader.note("record size " + std::to_string(size) + " does not fit the extra area");
      return;
    }
    const size_t recordEnd = sizeReader.position() + size;
    FieldReader record(file, sizeReader.position(), recordEnd, problems, where + " extra record");
    const uint64_t type = record.varint("record type");
    // Type 7 is kept as raw bytes up to the record's end, so there is nothing left over to check.
    if (type == 7) {
      entry.hasServiceData = true;
      entry.serviceData = file.substr(record.position(), recordEnd - record.position());
    } else {
      readExtraRecord(type, record, entry, keys);
      record.expectEnd("the record");
    }
    // Set from the record's size and not from what was read, so an unknown or faulty record does
    // not shift the ones after it.
    position = recordEnd;
  }
}

// `derived`: the keys of encrypted data, whose checksums are MACs.
bool crcMatches(const CheckedEntry& entry, std::string_view bytes, const DerivedKeys* derived) {
  uint32_t crc = ~crc32Update(0xFFFFFFFF, bytes.data(), bytes.size());
  // The MAC form needs both the keys and bit 1 of the record's flags; otherwise the plain CRC is
  // compared.
  if (derived != nullptr && (entry.crypt.flags & 2)) crc = crcMac(crc, derived->hashKey);
  return crc == entry.crc;
}

// Same rule as crcMatches, but the MAC keeps its full 32 bytes instead of being folded.
bool blake2spMatches(const CheckedEntry& entry, std::string_view bytes, const DerivedKeys* derived) {
  Blake2spHasher hasher;
  hasher.begin();
  hasher.absorb(bytes.data(), bytes.size());
  std::array<uint8_t, 32> digest;
  hasher.finish(digest.data());
  if (derived != nullptr && (entry.crypt.flags & 2)) digest = digestMac(digest, derived->hashKey);
  return digest == entry.blake2sp;
}

// Fills entry.data from the data area, decrypted when it can be. Returns the
// keys of encrypted data, or null.
const DerivedKeys* takeData(const std::string& file, CheckedEntry& entry, FieldReader& reader, KeyRing& keys) {
  entry.data = file.substr(entry.dataOffset, entry.dataSize);
  if (!entry.crypt.present) return nullptr;
  // A part of an entry split across volumes may end inside a block.
  if (entry.commonFlags & (kSplitBefore | kSplitAfter)) return keys.keysFor(entry.crypt);
  if (entry.dataSize % 16 != 0) {
    reader.note("encrypted data is not a whole number of blocks");
    return nullptr;
  }
  const DerivedKeys* derived = keys.keysFor(entry.crypt);
  // Without keys entry.data stays as stored, and the null result tells checkData not to compare
  // it.
  if (derived != nullptr) decryptInPlace(entry.data, derived->key, entry.crypt.iv);
  return derived;
}

// A part followed by another in the next volume holds the checksum of its
// own bytes as stored; the last part holds that of the whole entry, which
// one volume cannot show.
void checkPart(const std::string& file, const CheckedEntry& entry, FieldReader& reader, const DerivedKeys* derived) {
  if (!(entry.commonFlags & kSplitAfter)) return;
  if (entry.crypt.present && derived == nullptr) return;
  // Views the file's own bytes, before decryption, since the part checksum covers the stored form.
  const std::string_view stored(file.data() + entry.dataOffset, entry.dataSize);
  if (entry.hasCrc && !crcMatches(entry, stored, derived)) reader.note("part CRC32 mismatch");
  if (entry.hasBlake2sp && !blake2spMatches(entry, stored, derived)) reader.note("part BLAKE2sp mismatch");
}

// Judges entries contained in one volume, while checkPart takes parts that continue in the next,
// so no entry is compared by both.
void checkData(CheckedEntry& entry, FieldReader& reader, const DerivedKeys* derived) {
  if (entry.commonFlags & (kSplitBefore | kSplitAfter)) return;
  // The method sits in bits 7 to 9 of the compression field, and 0 means stored: 0x180 gives
  // method 3, which is noted and checked no further here.
  const bool stored = ((entry.compression >> 7) & 7) == 0;
  if (!stored) return reader.note("compressed data (method " + std::to_string((entry.compression >> 7) & 7) + ")");
  const bool carriesData = !entry.directory && !entry.hasRedirection;
  if (!carriesData) {
    if (entry.dataSize != 0) reader.note("a folder or link with data");
    if (entry.hasCrc || entry.hasBlake2sp) reader.note("a folder or link with a checksum");
    return;
  }
  const bool encrypted = entry.crypt.present;
  // Encryption fills up the last block, so 33 unpacked bytes take 48, while 32 stay 32.
  const uint64_t expectedSize = encrypted ? (entry.unpackedSize + 15) / 16 * 16 : entry.unpackedSize;
  if (entry.dataSize != expectedSize) {
    return reader.note(encrypted ? "encrypted data size is not the unpacked size in whole blocks"
                                 : "stored data size differs from the unpacked size");
  }
  if (encrypted && derived == nullptr) return;  // no password: nothing to compare
  // Must follow the size check, which ensures that unpackedSize lies within the data. For
  // unencrypted data the search starts at the very end and finds nothing.
  if (entry.data.find_first_not_of('\0', entry.unpackedSize) != std::string::npos) {
    reader.note("the padding of encrypted data is not zero");
  }
  // Checksums cover the contents without the padding, hence the view cut to the unpacked size.
  const std::string_view unpacked(entry.data.data(), entry.unpackedSize);
  if (entry.hasCrc && !crcMatches(entry, unpacked, derived)) reader.note("data CRC32 mismatch");
  if (entry.hasBlake2sp && !blake2spMatches(entry, unpacked, derived)) reader.note("data BLAKE2sp mismatch");
}

// The order of the reads is the order of the fields in the header. The Unix time and the CRC take
// up space only when their flags, 2 and 4, are set, so the flags have to be read first.
void readEntryFields(FieldReader& reader, CheckedEntry& entry) {
  entry.fileFlags = reader.varint("file flags");
  if (entry.fileFlags & ~uint64_t{0x0F}) reader.note("unknown file flags");
  entry.directory = entry.fileFlags & 1;
  entry.unpackedSize = reader.varint("unpacked size");
  entry.attributes = reader.varint("attributes");
  entry.hasUnixModified = entry.fileFlags & 2;
  if (entry.hasUnixModified) entry.unixModified = static_cast<uint32_t>(reader.little(4, "Unix time"));
  entry.hasCrc = entry.fileFlags & 4;
  if (entry.hasCrc) entry.crc = static_cast<uint32_t>(reader.little(4, "CRC32"));
  entry.compression = reader.varint("compression information");
  entry.hostOs = reader.varint("host system");
  entry.name = reader.bytes(reader.varint("name length"), "name");
}


// One header's bytes, from its checksum to the end of its fields, decrypted
// when `sealKeys` is set, and the offset where it ends in the file (after
// IV and padding when sealed). False, with the problem noted, when it
// cannot be had.
bool takeHeader(const std::string& file, size_t position, const DerivedKeys* sealKeys, std::string& header,
                size_t& end, std::vector<std::string>& problems, const std::string& where) {
  std::array<uint8_t, 16> iv{};
  size_t begin = position;
  std::string head;  // enough of the start for the size field
  if (sealKeys != nullptr) {
    // A sealed header needs at least its 16-byte IV and one block. The subtraction relies on
    // position not being past the end of the file, which checkArchive ensures.
    if (file.size() - position < 32) {
      problems.push_back(where + ": truncated");
      return false;
    }
    std::memcpy(iv.data(), file.data() + position, iv.size());
    begin = position + iv.size();
    head = file.substr(begin, 16);
    // The first CBC block depends only on the IV and itself, so it can be decrypted alone to learn
    // the size before the rest is read.
    decryptInPlace(head, sealKeys->key, iv);
  } else {
    // Four checksum bytes and at least one byte of the size field.
    if (file.size() - position < 5) {
      problems.push_back(where + ": truncated");
      return false;
    }
    head = file.substr(position, 7);
  }
  // Starts behind the checksum and ends at offset 7, which limits the size field to three bytes. A
  // longer one fails here, so the size stays below 1 << 21 and the sums below cannot overflow.
  FieldReader sizeField(head, 4, std::min<size_t>(head.size(), 7), problems, where);
  const uint64_t size = sizeField.varint("header size (at most 3 bytes)");
  if (sizeField.failed()) return false;
  if (size == 0) {
    problems.push_back(where + ": header size 0");
    return false;
  }
  // The size counts from behind its own field. With a one-byte field holding 20, length is 5 + 20
  // = 25; sealed, that is stored as 32 bytes, and the header ends 16 + 32 = 48 bytes after
  // position.
  const uint64_t length = sizeField.position() + size;
  const uint64_t stored = sealKeys != nullptr ? (length + 15) / 16 * 16 : length;
  if (stored > file.size() - begin) {
    problems.push_back(where + ": header size runs past the file");
    return false;
  }
  // Taken afresh from the file, because only the short copy in head has been decrypted so far.
  header = file.substr(begin, stored);
  if (sealKeys != nullptr) {
    decryptInPlace(header, sealKeys->key, iv);
    if (header.find_first_not_of('\0', length) != std::string::npos) {
      problems.push_back(where + ": the padding of the header is not zero");
    }
    // Cuts off the padding, so that callers can take header.size() as the true end of the fields
    // and of the checksummed bytes.
    header.resize(length);
  }
  end = begin + stored;
  return true;
}

}  // namespace

// For contents the caller has unpacked itself, such as compressed entries that checkData does not
// compare. Each checksum present must match; an entry without any, or an encrypted one whose keys
// cannot be had, gives false.
bool dataChecksumMatches(const CheckedEntry& entry, const std::string& unpacked, const std::string& password) {
  KeyRing keys(password);
  const DerivedKeys* derived = entry.crypt.present ? keys.keysFor(entry.crypt) : nullptr;
  if (entry.crypt.present && derived == nullptr) return false;
  if (entry.hasCrc && !crcMatches(entry, unpacked, derived)) return false;
  if (entry.hasBlake2sp && !blake2spMatches(entry, unpacked, derived)) return false;
  return entry.hasCrc || entry.hasBlake2sp;
}

// Searches for the first six bytes, leaving out the seventh and the zero, so a hit is not yet a
// signature that checkArchive accepts. The offsets come in ascending order.
std::vector<size_t> findSignatures(const std::string& file) {
  std::vector<size_t> found;
  const std::string six(kSignature, 6);
  for (size_t at = file.find(six); at != std::string::npos; at = file.find(six, at + 1)) found.push_back(at);
  return found;
}

// Returns what was gathered even when the walk breaks off, so entries read before a problem remain
// available. `start` is the offset of the signature, which need not be at the front of the file.
CheckedArchive checkArchive(const std::string& file, size_t start, const std::string& password) {
  CheckedArchive archive;
  std::vector<std::string>& problems = archive.problems;
  if (file.size() < start + 8 || file.compare(start, 7, kSignature) != 0 || file[start + 7] != 0) {
    problems.push_back("no 5.0 signature at offset " + std::to_string(start));
    return archive;
  }
  KeyRing keys(password);
  const DerivedKeys* sealKeys = nullptr;  // set once the headers are encrypted
  size_t position = start + 8;
  bool mainSeen = false;
  bool ended = false;
  bool locked = false;  // encrypted headers and no password
  for (int index = 0; !ended; index++) {
    const std::string where = "header " + std::to_string(index) + " at " + std::to_string(position);
    if (position == file.size()) {
      problems.push_back("the archive ends without an end-of-archive header");
      break;
    }
    std::string header;
    size_t headerEnd = 0;
    // Without a usable size the next header cannot be found, so the walk stops; takeHeader has
    // already noted why.
    if (!takeHeader(file, position, sealKeys, header, headerEnd, problems, where)) break;
    // The checksum covers what follows its own four bytes, size field included. A mismatch is
    // noted and reading goes on, so further problems still show.
    if (crcOf(header, 4, header.size() - 4) != littleU32(header, 0)) {
      problems.push_back(where + ": header checksum mismatch");
    }
    // takeHeader returns the bytes but not the length of the size field, so it is read again to
    // find where the body begins.
    FieldReader sizeField(header, 4, header.size(), problems, where);
    sizeField.varint("header size");
    const size_t bodyStart = sizeField.position();
    const uint64_t size = header.size() - bodyStart;
    FieldReader reader(header, bodyStart, header.size(), problems, where);
    const uint64_t type = reader.varint("type");
    const uint64_t flags = reader.varint("flags");
    if (flags & ~uint64_t{0x7F}) reader.note("unknown common flags");
    uint64_t extraSize = 0;
    if (flags & 1) {
      extraSize = reader.varint("extra area size");
      if (extraSize == 0 || extraSize >= size) reader.note("impossible extra area size");
    }
    const uint64_t dataSize = (flags & 2) ? reader.varint("data size") : 0;
    // Also guards the subtraction that gives fieldsEnd, so the bounded reader cannot start behind
    // its own end.
    if (reader.failed() || extraSize > header.size() - reader.position()) {
      reader.note("fields run past the header");
      break;
    }
    const size_t fieldsEnd = header.size() - extraSize;
    FieldReader fields(header, reader.position(), fieldsEnd, problems, where);
    // Keeps the data area within the file for takeData and checkPart, and keeps the next position
    // from passing the file's end.
    if (dataSize > file.size() - headerEnd) {
      fields.note("data area runs past the file");
      break;
    }
    // An encryption header (type 4) may come before the main header, because it has to announce
    // that the main one is sealed.
    if (!mainSeen && type != 1 && type != 4) fields.note("the first header is not the main header");
    if (mainSeen && type == 1) fields.note("a second main header");
    switch (type) {
      case 1:
        mainSeen = true;
        archive.archiveFlags = fields.varint("archive flags");
        if (archive.archiveFlags & 2) fields.varint("volume number");
        if (extraSize != 0) fields.note("main header extra records are not expected");
        break;
      case 2:
      case 3: {
        CheckedEntry entry;
        entry.headerOffset = position;
        entry.type = static_cast<uint32_t>(type);
        entry.commonFlags = flags;
        entry.dataOffset = headerEnd;
        entry.dataSize = dataSize;
        readEntryFields(fields, entry);
        // Checked before the extra area, which lies behind fieldsEnd and has its own readers.
        fields.expectEnd("the type fields");
        if (extraSize != 0) readExtraArea(header, fieldsEnd, header.size(), entry, problems, where, keys);
        checkName(entry, fields);
        // From here the order matters: the encryption record must have been read to choose the
        // keys, and both checks use the keys that takeData returns.
        const DerivedKeys* derived = takeData(file, entry, fields, keys);
        checkData(entry, fields, derived);
        checkPart(file, entry, fields, derived);
        archive.entries.push_back(std::move(entry));
        break;
      }
      case 4:
        if (mainSeen || sealKeys != nullptr) fields.note("an encryption header after the first header");
        if (flags & 3) fields.note("an encryption header with an extra or data area");
        readCryptFields(fields, archive.headerCrypt, false, keys);
        // Takes effect from the next header on; the encryption header itself is read in plain
        // form.
        sealKeys = keys.keysFor(archive.headerCrypt);
        if (sealKeys == nullptr) {
          fields.note("the headers are encrypted and no password was given");
          // The remaining headers cannot be read, so the walk ends here, and `locked` keeps the
          // unread rest from being reported as trailing bytes.
          ended = locked = true;
        }
        break;
      case 5:
        // Only a volume may announce another.
        if (fields.varint("end flags") != 0 && !(archive.archiveFlags & 1)) fields.note("another volume follows");
        ended = true;
        break;
      default:
        fields.note("unexpected header type " + std::to_string(type));
        break;
    }
    // Types 2 and 3 did this before reading their extra records; for the others this is the one
    // check for leftover fields.
    if (type != 2 && type != 3) fields.expectEnd("the type fields");
    // The next header starts right behind the data area, whose size is 0 when flag 2 is absent.
    position = headerEnd + dataSize;
  }
  // Applies only when an end-of-archive header was reached; after a break the rest is unread, and
  // its length would say nothing.
  if (ended && !locked && position != file.size()) {
    problems.push_back(std::to_string(file.size() - position) + " bytes follow the end-of-archive header");
  }
  return archive;
}

}  // namespace vek

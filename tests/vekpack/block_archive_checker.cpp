/*
 * Walks an archive of the older block format from its signature to the end block and collects what
 * disagrees, so the tests can compare the result with what they packed. checkBlockArchive gets
 * each block through readHeader, which decrypts it when headers are encrypted, tests its checksum
 * and passes entry blocks to readEntry, which fills a CheckedEntry and verifies its data. The main
 * block has to come first, since its flags tell whether later headers are encrypted. One BlockKeys
 * object serves the whole walk. Notes made inside a block do not stop the walk; a header that
 * cannot be read does.
 */
#include <algorithm>
#include <map>

#include "archive_checker.h"
#include "base/utf8.h"
#include "crypt/aes128_sha1_key.h"
#include "crypt/aes_cbc.h"
#include "crypt/crc32.h"
#include "local_time_inverse.h"
#include "unicode_name_decoder.h"

namespace vek {

namespace {

const char kBlockSignature[] = "Vek!\x1A\x07";  // and a zero byte
// Two bytes of checksum, one of type, two of flags and two of header size. Every block starts with
// them, and the size counts them too.
constexpr size_t kFrameSize = 7;
// The bytes from the packed size to the attributes: 4+4+1+4+4+1+1+2+4. The optional high size
// halves, the name, the salt and the times come after them.
constexpr size_t kEntryFieldsSize = 25;
constexpr size_t kSaltSize = 8;
constexpr size_t kCipherBlock = 16;
constexpr uint32_t kEncrypted = 0x0004;
constexpr uint32_t kSalted = 0x0400;
constexpr uint32_t kSplitBefore = 0x0001;
constexpr uint32_t kSplitAfter = 0x0002;

// Rounds up to whole cipher blocks: 5 gives 16, 16 stays 16 and 0 stays 0.
size_t padded(size_t size) { return (size + kCipherBlock - 1) / kCipherBlock * kCipherBlock; }

uint32_t crcOf(const std::string& bytes, size_t offset, size_t length) {
  return ~crc32Update(0xFFFFFFFF, bytes.data() + offset, length);
}

// Little-endian fields inside one block; a read past its end marks the
// reader failed and yields 0.
class BlockReader {
 public:
  // Keeps a reference, so the string must outlive the reader. `position` must not lie beyond
  // `end`, nor `end` beyond the string, since the bounds checks subtract unsigned numbers.
  BlockReader(const std::string& file, size_t position, size_t end) : file_(file), position_(position), end_(end) {}

  uint64_t little(size_t bytes) {
    if (end_ - position_ < bytes) return fail();
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; i++) value |= uint64_t{static_cast<uint8_t>(file_[position_ + i])} << (8 * i);
    position_ += bytes;
    return value;
  }
  std::string bytes(size_t count) {
    if (end_ - position_ < count) {
      fail();
      return "";
    }
    position_ += count;
    return file_.substr(position_ - count, count);
  }
  size_t left() const { return end_ - position_; }
  bool failed() const { return failed_; }

 private:
  // Moving to the end makes later reads of one byte or more fail too and left() return 0. A header
  // that is too short therefore gets a note about fields running past it and none about leftover
  // bytes.
  uint64_t fail() {
    failed_ = true;
    position_ = end_;
    return 0;
  }

  const std::string& file_;
  size_t position_;
  size_t end_;
  bool failed_ = false;
};

// Turns stored backslashes into the slashes the tests compare with. A UTF-16 unit needs at most
// three bytes of UTF-8, and a surrogate pair four for its two units, so the buffer has room for
// the closing zero, at which the result is cut.
std::string utf8OfWide(std::u16string wide) {
  std::replace(wide.begin(), wide.end(), u'\\', u'/');
  std::string utf8(wide.size() * 3 + 1, '\0');
  utf8Encode(wide.c_str(), utf8.data(), utf8.size());
  utf8.resize(utf8.find('\0'));
  return utf8;
}

// AES-128 keys and IVs derived from the password, one per salt met.
class BlockKeys {
 public:
  explicit BlockKeys(const std::string& password) : password_(password) {}

  bool known() const { return !password_.empty(); }
  // `bytes`, a whole number of cipher blocks, decrypted with the key of
  // `salt`.
  std::string decrypt(const std::string& salt, std::string bytes) {
    // The derivation runs once for each salt. readHeader decrypts with the same salt twice, so its
    // second call finds the key here.
    auto found = keys_.find(salt);
    if (found == keys_.end()) {
      std::u16string wide(password_.size() + 1, u'\0');
      utf8Decode(password_.c_str(), wide.data(), wide.size());
      std::array<uint8_t, 32> keyAndIv{};
      deriveKeyAes128Sha1(wide.c_str(), reinterpret_cast<const uint8_t*>(salt.data()), keyAndIv.data(),
                          keyAndIv.data() + 16);
      found = keys_.emplace(salt, keyAndIv).first;
    }
    AesCbc aes;
    // Bytes 0 to 15 are the key, 16 to 31 the IV. Each call starts the chain anew from that IV, so
    // `bytes` has to begin where the encrypted run begins.
    aes.start(found->second.data(), 128, found->second.data() + 16);
    aes.decrypt(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    return bytes;
  }

 private:
  std::string password_;
  std::map<std::string, std::array<uint8_t, 32>> keys_;
};

// The name field: ASCII alone, or (flag 0x0200) a narrow name, a zero byte
// and the encoded wide name.
void readName(const std::string& field, CheckedEntry& entry, std::vector<std::string>& notes) {
  const bool ascii = std::all_of(field.begin(), field.end(), [](char c) { return static_cast<uint8_t>(c) < 0x80; });
  const size_t zero = field.find('\0');
  entry.narrowName = field.substr(0, zero);
  if ((entry.blockFlags & 0x0200) == 0) {
    if (!ascii || zero != std::string::npos) notes.push_back("a name that is not ASCII without the Unicode flag");
    entry.name = utf8OfWide(std::u16string(field.begin(), field.end()));
    return;
  }
  if (zero == std::string::npos) return notes.push_back("a Unicode name without its encoded part");
  const DecodedName decoded = decodeUnicodeName(entry.narrowName, reinterpret_cast<const uint8_t*>(field.data()) + zero + 1,
                                                field.size() - zero - 1);
  if (!decoded.complete) notes.push_back("the encoded name ends inside a code");
  if (decoded.name.size() != entry.narrowName.size()) notes.push_back("narrow and wide names differ in length");
  entry.name = utf8OfWide(decoded.name);
}

// The extended-time field as a reader takes it: the modification time from
// the block's DOS time, the others from their own, each plus an odd second
// and the sub-second bytes.
void readExtendedTimes(BlockReader& reader, CheckedEntry& entry, std::vector<std::string>& notes) {
  // Four bits for each time, from the top: bits 12-15 for modification, 8-11 for creation, 4-7 for
  // access. In a group, 8 marks the time present, 4 adds the odd second and the low two bits count
  // the sub-second bytes. With 0xB000 the modification time has three such bytes, and the other
  // two times are absent and stay 0.
  const auto flags = static_cast<uint32_t>(reader.little(2));
  uint64_t* times[3] = {&entry.modified, &entry.created, &entry.accessed};
  for (int i = 0; i < 3; i++) {
    const uint32_t group = (flags >> (12 - 4 * i)) & 0xF;
    if ((group & 0x8) == 0) continue;
    // DOS times hold even seconds only, hence the extra second in the next step. The modification
    // time reads no four bytes here because the fixed fields already gave it.
    LocalClock clock = clockFromDos(i == 0 ? entry.dosTime : static_cast<uint32_t>(reader.little(4)));
    if (group & 0x4) clock.second++;
    const int count = group & 0x3;
    // The remainder counts 100 ns units in 24 bits, and omitted bytes are the low ones. A single
    // byte is shifted by 16; the three bytes 87 D6 12 give 0x12D687, which is 1234567 units or
    // 0.1234567 s.
    for (int b = 0; b < count; b++) clock.remainder |= static_cast<uint32_t>(reader.little(1)) << (8 * (3 - count + b));
    if (clock.remainder >= 10000000) notes.push_back("a time's remainder is a second or more");
    *times[i] = utcFromLocal(clock);
  }
  if (flags & 0xF) notes.push_back("an archiving time");
}

// The entry's data area as stored, decrypted when it is encrypted: then the
// stated size is the unpacked size padded to whole cipher blocks, and the
// padding is zeros.
void readData(const std::string& file, BlockKeys& keys, const std::string& salt, CheckedEntry& entry,
              std::vector<std::string>& notes) {
  entry.data = file.substr(entry.dataOffset, entry.dataSize);
  if ((entry.blockFlags & kEncrypted) == 0) {
    if (entry.dataSize != entry.unpackedSize) notes.push_back("stored data size differs from the unpacked size");
    return;
  }
  if (entry.dataSize != padded(entry.unpackedSize)) notes.push_back("encrypted data size is not the padded size");
  if (!keys.known()) return notes.push_back("encrypted data without a password");
  if (entry.dataSize % kCipherBlock != 0) return;
  entry.data = keys.decrypt(salt, entry.data);
  // A five-byte file is stored as 16 bytes, and bytes 5 to 15 must be zero. min keeps the start of
  // the search inside the data when the stated unpacked size is larger.
  if (entry.data.find_first_not_of('\0', std::min<uint64_t>(entry.unpackedSize, entry.dataSize)) != std::string::npos) {
    notes.push_back("encrypted data padded with other bytes than zeros");
  }
}

void readEntry(const std::string& file, BlockReader& reader, BlockKeys& keys, CheckedEntry& entry,
               std::vector<std::string>& notes) {
  uint64_t packed = reader.little(4);
  entry.unpackedSize = reader.little(4);
  entry.hostOs = reader.little(1);
  entry.hasCrc = true;
  entry.crc = static_cast<uint32_t>(reader.little(4));
  entry.dosTime = static_cast<uint32_t>(reader.little(4));
  const uint64_t version = reader.little(1);
  entry.compression = reader.little(1);
  const size_t nameSize = reader.little(2);
  entry.attributes = reader.little(4);
  if (entry.blockFlags & 0x0100) {
    // The high halves follow the attributes, apart from their low halves. A low half of 5 and a
    // high half of 1 give 4294967301. The flag is justified when either size reaches 4 GiB.
    packed |= reader.little(4) << 32;
    entry.unpackedSize |= reader.little(4) << 32;
    if (packed < (uint64_t{1} << 32) && entry.unpackedSize < (uint64_t{1} << 32)) notes.push_back("needless large sizes");
  }
  entry.dataSize = packed;
  const std::string field = reader.bytes(nameSize);
  if (entry.type == 2) {
    readName(field, entry, notes);
  } else {
    entry.name = field;
  }
  const std::string salt = entry.blockFlags & kSalted ? reader.bytes(kSaltSize) : "";
  if ((entry.blockFlags & kEncrypted) != 0 && salt.empty()) notes.push_back("encrypted without a salt");
  entry.crypt.present = !salt.empty();
  std::copy(salt.begin(), salt.end(), entry.crypt.salt.begin());
  if (entry.type == 3 && reader.left() > 0 && (entry.blockFlags & 0x1000) == 0) {
    entry.hasServiceData = true;
    entry.serviceData = reader.bytes(reader.left());
  }
  if (entry.blockFlags & 0x1000) readExtendedTimes(reader, entry, notes);
  if (reader.left() != 0) notes.push_back(std::to_string(reader.left()) + " header bytes left over");
  if (reader.failed()) notes.push_back("fields run past the header");

  if (version != 29) notes.push_back("unpack version " + std::to_string(version));
  // A part of a file split across volumes: one followed by another holds
  // the CRC32 of its own bytes as stored; the whole file is no volume's.
  const uint32_t split = entry.blockFlags & (kSplitBefore | kSplitAfter);
  // A split entry leaves the function here, before the method, folder and size checks, because its
  // data is only part of a file.
  if (split != 0) {
    if (packed > file.size() - entry.dataOffset) return notes.push_back("data runs past the file");
    entry.data = file.substr(entry.dataOffset, entry.dataSize);
    if ((split & kSplitAfter) && crcOf(entry.data, 0, entry.data.size()) != entry.crc) {
      notes.push_back("part CRC32 mismatch");
    }
    entry.blockFlags &= ~split;
    if (entry.blockFlags & ~uint32_t{0x17F4}) notes.push_back("unexpected entry flags");
    entry.blockFlags |= split;
    return;
  }
  // The method byte is a character, '0' for data stored as it is. For other methods the raw
  // character stays in entry.compression, and the data is neither kept nor checked.
  if (entry.compression != '0') return notes.push_back("method " + std::string(1, static_cast<char>(entry.compression)));
  entry.compression = 0;
  entry.directory = (entry.blockFlags & 0xE0) == 0xE0;
  if (entry.blockFlags & ~uint32_t{0x17F4}) notes.push_back("unexpected entry flags");
  if (entry.hostOs != 2 && entry.hostOs != 3) notes.push_back("host " + std::to_string(entry.hostOs));
  if (entry.directory && packed != 0) notes.push_back("a folder with data");
  if (entry.directory && (entry.blockFlags & kEncrypted)) notes.push_back("an encrypted folder");
  if (packed > file.size() - entry.dataOffset) return notes.push_back("data runs past the file");
  readData(file, keys, salt, entry, notes);
  const std::string plain = entry.data.substr(0, std::min<uint64_t>(entry.unpackedSize, entry.data.size()));
  const bool readable = (entry.blockFlags & kEncrypted) == 0 || keys.known();
  if (!entry.directory && readable && crcOf(plain, 0, plain.size()) != entry.crc) notes.push_back("data CRC32 mismatch");
  // On Unix hosts the attributes are the mode, and 0xA000 in its file type bits is a symbolic
  // link, whose target is its data. This has to follow readData, which decrypts the target.
  if (entry.hostOs == 3 && (entry.attributes & 0xF000) == 0xA000) {
    entry.hasRedirection = true;
    entry.redirectionType = 1;
    entry.redirectionTarget = plain;
  }
}

// One block's header in plain and the bytes it takes in the file: with
// encrypted headers, every block after the main one follows its salt,
// zero-padded to whole cipher blocks and encrypted. `problem` says why
// there is none.
struct StoredHeader {
  std::string plain;
  size_t stored = 0;
  std::string problem;
  bool dirtyPadding = false;
};

size_t sizeField(const std::string& frame) {
  return static_cast<uint8_t>(frame[5]) | size_t{static_cast<uint8_t>(frame[6])} << 8;
}

StoredHeader readHeader(const std::string& file, size_t position, bool sealed, BlockKeys& keys) {
  StoredHeader header;
  const size_t left = file.size() - position;
  if (!sealed) {
    if (left < kFrameSize) {
      header.problem = "the archive ends without an end block";
      return header;
    }
    const size_t size = sizeField(file.substr(position, kFrameSize));
    // Every accepted header has at least seven bytes, so the caller can read the whole frame and
    // the walk moves forward each time.
    if (size < kFrameSize || size > left) {
      header.problem = "impossible block size " + std::to_string(size);
      return header;
    }
    header.plain = file.substr(position, size);
    header.stored = size;
    return header;
  }
  if (!keys.known()) {
    header.problem = "encrypted headers without a password";
    return header;
  }
  if (left < kSaltSize + kCipherBlock) {
    header.problem = "the archive ends without an end block";
    return header;
  }
  const std::string salt = file.substr(position, kSaltSize);
  // The size lies inside the encrypted part, so the first cipher block is decrypted alone to learn
  // it, then the whole header from its start. A 45-byte header is padded to 48 and takes 56 bytes
  // with its salt.
  const size_t size = sizeField(keys.decrypt(salt, file.substr(position + kSaltSize, kCipherBlock)));
  if (size < kFrameSize || padded(size) > left - kSaltSize) {
    header.problem = "impossible block size " + std::to_string(size);
    return header;
  }
  const std::string decrypted = keys.decrypt(salt, file.substr(position + kSaltSize, padded(size)));
  header.dirtyPadding = decrypted.find_first_not_of('\0', size) != std::string::npos;
  header.plain = decrypted.substr(0, size);
  header.stored = kSaltSize + padded(size);
  return header;
}

}  // namespace

CheckedArchive checkBlockArchive(const std::string& file, size_t start, const std::string& password) {
  CheckedArchive archive;
  std::vector<std::string>& problems = archive.problems;
  if (file.size() < start + 7 || file.compare(start, 7, std::string(kBlockSignature, 7)) != 0) {
    problems.push_back("no block-format signature at offset " + std::to_string(start));
    return archive;
  }
  BlockKeys keys(password);
  size_t position = start + 7;
  bool ended = false;
  for (int index = 0; !ended; index++) {
    const std::string where = "block " + std::to_string(index) + " at " + std::to_string(position);
    // The main block carries flag 0x0080 itself, so it is read in plain.
    const bool sealed = index > 0 && (archive.archiveFlags & 0x0080) != 0;
    const StoredHeader header = readHeader(file, position, sealed, keys);
    if (!header.problem.empty()) {
      problems.push_back(where + ": " + header.problem);
      break;
    }
    const std::string& plain = header.plain;
    const size_t size = plain.size();
    BlockReader frame(plain, 0, kFrameSize);
    const auto checksum = static_cast<uint16_t>(frame.little(2));
    const auto type = static_cast<uint32_t>(frame.little(1));
    const auto flags = static_cast<uint32_t>(frame.little(2));
    // The checksum covers everything after its own two bytes. After a mismatch the fields are
    // still read, so the same damage can cause further problems.
    if (static_cast<uint16_t>(crcOf(plain, 2, size - 2)) != checksum) {
      problems.push_back(where + ": block checksum mismatch");
    }
    if ((index == 0) != (type == 0x73)) problems.push_back(where + ": the main block must come first, and once");
    std::vector<std::string> notes;
    if (header.dirtyPadding) notes.push_back("a header padded with other bytes than zeros");
    BlockReader reader(plain, kFrameSize, size);
    const size_t headerEnd = position + header.stored;
    size_t dataSize = 0;
    switch (type) {
      case 0x73:
        archive.archiveFlags = flags;
        // Volumes: the volume, new numbering and first volume flags.
        if (flags & ~uint32_t{0x0088 | 0x0001 | 0x0010 | 0x0100}) notes.push_back("unexpected main flags");
        if (size != 13) notes.push_back("main block of " + std::to_string(size) + " bytes");
        break;
      case 0x74:
      case 0x7A: {
        if (size < kFrameSize + kEntryFieldsSize) {
          notes.push_back("too short for an entry");
          break;
        }
        CheckedEntry entry;
        entry.headerOffset = position;
        entry.type = type == 0x74 ? 2 : 3;
        entry.blockFlags = flags;
        entry.dataOffset = headerEnd;
        readEntry(file, reader, keys, entry, notes);
        // Limited to what the file holds, so that `position` never passes its end and the
        // subtraction in readHeader cannot wrap.
        dataSize = std::min<uint64_t>(entry.dataSize, file.size() - headerEnd);
        archive.entries.push_back(std::move(entry));
        break;
      }
      case 0x7B:
        // Only a volume may announce another.
        if ((flags & ~uint32_t{(archive.archiveFlags & 0x0001) ? 0x0001u : 0u}) != 0 || size != kFrameSize) {
          notes.push_back("an end block with flags or fields");
        }
        ended = true;
        break;
      default:
        notes.push_back("unexpected block type " + std::to_string(type));
        break;
    }
    for (const std::string& note : notes) problems.push_back(where + ": " + note);
    position = headerEnd + dataSize;
  }
  if (ended && position != file.size()) {
    problems.push_back(std::to_string(file.size() - position) + " bytes follow the end block");
  }
  return archive;
}

}  // namespace vek

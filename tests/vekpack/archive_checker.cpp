/*
 * Walks an archive header by header and collects problems as text, going on after those that leave
 * the next header findable. checkArchive bounds a header by its size field, compares its CRC, then
 * passes the type fields to readEntryFields, the tail to readExtraArea, and the filled entry to
 * checkName and checkData. Fields are read through FieldReader objects, which have their own
 * ranges but add to one shared problem list.
 */
#include "archive_checker.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "crypt/blake2sp.h"
#include "crypt/crc32.h"

namespace vek {

namespace {

const char kSignature[] = "Vek!\x1A\x07\x01";  // and a zero byte

// Seeding with all ones and inverting the result gives the usual CRC-32. The range is not tested
// here; callers pass offsets already checked against the file size.
uint32_t crcOf(const std::string& bytes, size_t offset, size_t length) {
  return ~crc32Update(0xFFFFFFFF, bytes.data() + offset, length);
}

// Needs four bytes at `offset`. The cast to uint8_t comes first because a char of 0x80 or more may
// be negative and would fill the upper bits.
uint32_t littleU32(const std::string& bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; i++) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + i])) << (8 * i);
  return value;
}

// Reads fields inside [position, end) of the file; a read past `end` marks
// the reader failed, and every later read yields 0.
class FieldReader {
 public:
  FieldReader(const std::string& file, size_t position, size_t end, std::vector<std::string>& problems,
              std::string where)
      : file_(file), position_(position), end_(end), problems_(problems), where_(std::move(where)) {}

  // Takes seven bits per byte, lowest first, while the top bit says more follow: 0x96 0x01 gives
  // 0x16 + (1 << 7) = 150. Shifts run from 0 to 63, so an eleventh byte fails. A needless last
  // zero, as in 0x80 0x00, is noted but the value is still returned.
  uint64_t varint(const char* field) {
    uint64_t value = 0;
    for (int shift = 0;; shift += 7) {
      if (position_ >= end_ || shift > 63) return fail(field);
      const auto byte = static_cast<uint8_t>(file_[position_++]);
      value |= static_cast<uint64_t>(byte & 0x7F) << shift;
      if (byte < 0x80) {
        if (byte == 0 && shift > 0) note(std::string(field) + " is not in its shortest form");
        return value;
      }
    }
  }

  uint64_t little(size_t bytes, const char* field) {
    if (end_ - position_ < bytes || position_ > end_) return fail(field);
    uint64_t value = 0;
    for (size_t i = 0; i < bytes; i++) value |= static_cast<uint64_t>(static_cast<uint8_t>(file_[position_ + i])) << (8 * i);
    position_ += bytes;
    return value;
  }

  // The count comes from the file and may be huge, so it is compared with the bytes left rather
  // than added to the position, where the sum could wrap.
  std::string bytes(uint64_t count, const char* field) {
    if (position_ > end_ || end_ - position_ < count) {
      fail(field);
      return "";
    }
    std::string value = file_.substr(position_, count);
    position_ += count;
    return value;
  }

  void expectEnd(const char* what) {
    if (!failed_ && position_ != end_) note(std::string(what) + " has " + std::to_string(end_ - position_) + " bytes left over");
  }

  size_t position() const { return position_; }
  bool failed() const { return failed_; }
  void note(const std::string& problem) { problems_.push_back(where_ + ": " + problem); }

 private:
  // Reports the first failure alone and moves to the end, so one short field does not bring a
  // chain of messages.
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

// The lead byte gives the length: 0xC3 >> 5 is 6, so C3 BC is two bytes long. A stray continuation
// byte such as 0x80 matches no pattern and gets length 0, which is refused before the loop could
// stand still.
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
  if (entry.type == 3) return;
  if (name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos) {
    reader.note("the name '" + name + "' has an empty component");
  }
  // Slashes at both ends let one search find a dot component anywhere: a/.. becomes /a/../ and
  // matches, while ..a becomes /..a/ and does not.
  const std::string padded = "/" + name + "/";
  if (padded.find("/./") != std::string::npos || padded.find("/../") != std::string::npos) {
    reader.note("the name '" + name + "' has a dot component");
  }
}

// Fills the entry from one record. The caller then reports bytes left unread, so an early return
// on an unknown type or hash can bring a second message.
void readExtraRecord(uint64_t type, FieldReader& record, CheckedEntry& entry) {
  switch (type) {
    case 2: {
      if (record.varint("hash type") != 0) return record.note("unknown hash type");
      const std::string digest = record.bytes(32, "BLAKE2sp digest");
      // A truncated digest comes back empty, so nothing is copied and the entry keeps its 32 zero
      // bytes for the comparison in checkData.
      std::memcpy(entry.blake2sp.data(), digest.data(), digest.size());
      entry.hasBlake2sp = true;
      break;
    }
    case 3: {
      const uint64_t flags = record.varint("time flags");
      if (flags & ~uint64_t{0x0F}) record.note("unknown time flags");
      entry.timesAreUnix = flags & 1;
      // Bit 0 sets the width for all times in the record; bits 1 to 3 say which ones follow, in
      // the order modified, created, accessed.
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
      entry.redirectionTarget = record.bytes(record.varint("target length"), "target");
      if (entry.redirectionType < 1 || entry.redirectionType > 5) record.note("unknown redirection type");
      if (entry.redirectionTarget.empty() || !validUtf8(entry.redirectionTarget)) {
        record.note("the redirection target is empty or not UTF-8");
      }
      break;
    case 6:
      entry.hasOwner = true;
      entry.ownerFlags = record.varint("owner flags");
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

// A record's size counts its type and data but not the size field: a BLAKE2sp record has 1 + 1 +
// 32 = 34. A size of 0 or one past the area ends the walk, since the next record cannot be found.
void readExtraArea(const std::string& file, size_t start, size_t end, CheckedEntry& entry,
                   std::vector<std::string>& problems, const std::string& where) {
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
    // Bounded to this record, so a bad field cannot read into the next one. The walk continues
    // from recordEnd whatever was consumed.
    FieldReader record(file, sizeReader.position(), recordEnd, problems, where + " extra record");
    const uint64_t type = record.varint("record type");
    if (type == 7) {
      entry.hasServiceData = true;
      entry.serviceData = file.substr(record.position(), recordEnd - record.position());
    } else {
      readExtraRecord(type, record, entry);
      record.expectEnd("the record");
    }
    position = recordEnd;
  }
}

// Must run after readExtraArea, which supplies the redirection and the BLAKE2sp digest. Bits 7 to
// 9 of the compression field hold the method: 0x180 gives 3 and is reported without looking at the
// data. checkArchive has already made sure that the data lies within the file.
void checkData(const std::string& file, CheckedEntry& entry, FieldReader& reader) {
  const bool stored = ((entry.compression >> 7) & 7) == 0;
  if (!stored) return reader.note("compressed data (method " + std::to_string((entry.compression >> 7) & 7) + ")");
  const bool carriesData = !entry.directory && !entry.hasRedirection;
  if (!carriesData) {
    if (entry.dataSize != 0) reader.note("a folder or link with data");
    if (entry.hasCrc || entry.hasBlake2sp) reader.note("a folder or link with a checksum");
    return;
  }
  if (entry.dataSize != entry.unpackedSize) reader.note("stored data size differs from the unpacked size");
  if (entry.hasCrc && crcOf(file, entry.dataOffset, entry.dataSize) != entry.crc) reader.note("data CRC32 mismatch");
  if (entry.hasBlake2sp) {
    Blake2spHasher hasher;
    hasher.begin();
    hasher.absorb(file.data() + entry.dataOffset, entry.dataSize);
    std::array<uint8_t, 32> digest;
    hasher.finish(digest.data());
    if (digest != entry.blake2sp) reader.note("data BLAKE2sp mismatch");
  }
}

// The reads follow the order of the fields in the header, and the two optional ones take up bytes
// only if flag 2 or 4 is set. After a failed read the remaining numbers become 0.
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

}  // namespace

std::vector<size_t> findSignatures(const std::string& file) {
  std::vector<size_t> found;
  // The length of 6 leaves out the bytes after 0x07, so a signature that continues differently is
  // found too.
  const std::string six(kSignature, 6);
  for (size_t at = file.find(six); at != std::string::npos; at = file.find(six, at + 1)) found.push_back(at);
  return found;
}

CheckedArchive checkArchive(const std::string& file, size_t start) {
  CheckedArchive archive;
  std::vector<std::string>& problems = archive.problems;
  // compare covers the seven bytes before the zero, which is tested by itself because a C string
  // ends there.
  if (file.size() < start + 8 || file.compare(start, 7, kSignature) != 0 || file[start + 7] != 0) {
    problems.push_back("no 5.0 signature at offset " + std::to_string(start));
    return archive;
  }
  size_t position = start + 8;
  bool ended = false;
  for (int index = 0; !ended; index++) {
    const std::string where = "header " + std::to_string(index) + " at " + std::to_string(position);
    if (position == file.size()) {
      problems.push_back("the archive ends without an end-of-archive header");
      break;
    }
    if (file.size() - position < 5) {
      problems.push_back(where + ": truncated");
      break;
    }
    // The range ending at position + 7 is what limits the size field to three bytes.
    FieldReader sizeField(file, position + 4, std::min(file.size(), position + 7), problems, where);
    const uint64_t size = sizeField.varint("header size (at most 3 bytes)");
    if (sizeField.failed()) break;
    if (size == 0) {
      problems.push_back(where + ": header size 0");
      break;
    }
    const size_t bodyStart = sizeField.position();
    if (size > file.size() - bodyStart) {
      problems.push_back(where + ": header size runs past the file");
      break;
    }
    const size_t headerEnd = bodyStart + size;
    // The checksum covers the size field through the extra area, not the data. With position 8 and
    // a one-byte size of 10, headerEnd is 23 and the range is offsets 12 to 22. After a mismatch
    // reading goes on, since the size still leads to the next header.
    if (crcOf(file, position + 4, headerEnd - position - 4) != littleU32(file, position)) {
      problems.push_back(where + ": header checksum mismatch");
    }
    FieldReader reader(file, bodyStart, headerEnd, problems, where);
    const uint64_t type = reader.varint("type");
    const uint64_t flags = reader.varint("flags");
    if (flags & ~uint64_t{0x7F}) reader.note("unknown common flags");
    uint64_t extraSize = 0;
    if (flags & 1) {
      extraSize = reader.varint("extra area size");
      if (extraSize == 0 || extraSize >= size) reader.note("impossible extra area size");
    }
    const uint64_t dataSize = (flags & 2) ? reader.varint("data size") : 0;
    if (reader.failed() || extraSize > headerEnd - reader.position()) {
      reader.note("fields run past the header");
      break;
    }
    const size_t fieldsEnd = headerEnd - extraSize;
    // A second range that ends before the extra area keeps the type fields from running into it.
    FieldReader fields(file, reader.position(), fieldsEnd, problems, where);
    // Tested before checkData reads the data and before position moves on, so position stays
    // within the file.
    if (dataSize > file.size() - headerEnd) {
      fields.note("data area runs past the file");
      break;
    }
    if (index == 0 && type != 1) fields.note("the first header is not the main header");
    if (index > 0 && type == 1) fields.note("a second main header");
    switch (type) {
      case 1:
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
        fields.expectEnd("the type fields");
        if (extraSize != 0) readExtraArea(file, fieldsEnd, headerEnd, entry, problems, where);
        checkName(entry, fields);
        checkData(file, entry, fields);
        archive.entries.push_back(std::move(entry));
        break;
      }
      case 5:
        if (fields.varint("end flags") != 0) fields.note("another volume follows");
        ended = true;
        break;
      default:
        fields.note("unexpected header type " + std::to_string(type));
        break;
    }
    if (type != 2 && type != 3) fields.expectEnd("the type fields");
    position = headerEnd + dataSize;
  }
  if (ended && position != file.size()) {
    problems.push_back(std::to_string(file.size() - position) + " bytes follow the end-of-archive header");
  }
  return archive;
}

}  // namespace vek

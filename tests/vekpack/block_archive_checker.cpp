#include <algorithm>

#include "archive_checker.h"
#include "base/utf8.h"
#include "crypt/crc32.h"
#include "local_time_inverse.h"
#include "unicode_name_decoder.h"

namespace vek {

namespace {

const char kBlockSignature[] = "Vek!\x1A\x07";  // and a zero byte
constexpr size_t kFrameSize = 7;
constexpr size_t kEntryFieldsSize = 25;

uint32_t crcOf(const std::string& bytes, size_t offset, size_t length) {
  return ~crc32Update(0xFFFFFFFF, bytes.data() + offset, length);
}

// Little-endian fields inside one block; a read past its end marks the
// reader failed and yields 0.
class BlockReader {
 public:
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

std::string utf8OfWide(std::u16string wide) {
  std::replace(wide.begin(), wide.end(), u'\\', u'/');
  std::string utf8(wide.size() * 3 + 1, '\0');
  utf8Encode(wide.c_str(), utf8.data(), utf8.size());
  utf8.resize(utf8.find('\0'));
  return utf8;
}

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
  const auto flags = static_cast<uint32_t>(reader.little(2));
  uint64_t* times[3] = {&entry.modified, &entry.created, &entry.accessed};
  for (int i = 0; i < 3; i++) {
    const uint32_t group = (flags >> (12 - 4 * i)) & 0xF;
    if ((group & 0x8) == 0) continue;
    LocalClock clock = clockFromDos(i == 0 ? entry.dosTime : static_cast<uint32_t>(reader.little(4)));
    if (group & 0x4) clock.second++;
    const int count = group & 0x3;
    for (int b = 0; b < count; b++) clock.remainder |= static_cast<uint32_t>(reader.little(1)) << (8 * (3 - count + b));
    if (clock.remainder >= 10000000) notes.push_back("a time's remainder is a second or more");
    *times[i] = utcFromLocal(clock);
  }
  if (flags & 0xF) notes.push_back("an archiving time");
}

void readEntry(const std::string& file, BlockReader& reader, CheckedEntry& entry, std::vector<std::string>& notes) {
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
  if (entry.type == 3 && reader.left() > 0 && (entry.blockFlags & 0x1000) == 0) {
    entry.hasServiceData = true;
    entry.serviceData = reader.bytes(reader.left());
  }
  if (entry.blockFlags & 0x1000) readExtendedTimes(reader, entry, notes);
  if (reader.left() != 0) notes.push_back(std::to_string(reader.left()) + " header bytes left over");
  if (reader.failed()) notes.push_back("fields run past the header");

  if (version != 29) notes.push_back("unpack version " + std::to_string(version));
  if (entry.compression != '0') return notes.push_back("method " + std::string(1, static_cast<char>(entry.compression)));
  entry.compression = 0;
  entry.directory = (entry.blockFlags & 0xE0) == 0xE0;
  if (entry.blockFlags & ~uint32_t{0x13F0}) notes.push_back("unexpected entry flags");
  if (entry.hostOs != 2 && entry.hostOs != 3) notes.push_back("host " + std::to_string(entry.hostOs));
  if (entry.directory && packed != 0) notes.push_back("a folder with data");
  if (packed != entry.unpackedSize) notes.push_back("stored data size differs from the unpacked size");
  if (packed > file.size() - entry.dataOffset) return notes.push_back("data runs past the file");
  if (!entry.directory && crcOf(file, entry.dataOffset, packed) != entry.crc) notes.push_back("data CRC32 mismatch");
  if (entry.hostOs == 3 && (entry.attributes & 0xF000) == 0xA000) {
    entry.hasRedirection = true;
    entry.redirectionType = 1;
    entry.redirectionTarget = file.substr(entry.dataOffset, packed);
  }
}

}  // namespace

CheckedArchive checkBlockArchive(const std::string& file, size_t start) {
  CheckedArchive archive;
  std::vector<std::string>& problems = archive.problems;
  if (file.size() < start + 7 || file.compare(start, 7, std::string(kBlockSignature, 7)) != 0) {
    problems.push_back("no block-format signature at offset " + std::to_string(start));
    return archive;
  }
  size_t position = start + 7;
  bool ended = false;
  for (int index = 0; !ended; index++) {
    const std::string where = "block " + std::to_string(index) + " at " + std::to_string(position);
    if (file.size() - position < kFrameSize) {
      problems.push_back(where + ": the archive ends without an end block");
      break;
    }
    BlockReader frame(file, position, position + kFrameSize);
    const auto checksum = static_cast<uint16_t>(frame.little(2));
    const auto type = static_cast<uint32_t>(frame.little(1));
    const auto flags = static_cast<uint32_t>(frame.little(2));
    const size_t size = frame.little(2);
    if (size < kFrameSize || size > file.size() - position) {
      problems.push_back(where + ": impossible block size " + std::to_string(size));
      break;
    }
    const size_t headerEnd = position + size;
    if (static_cast<uint16_t>(crcOf(file, position + 2, size - 2)) != checksum) {
      problems.push_back(where + ": block checksum mismatch");
    }
    if ((index == 0) != (type == 0x73)) problems.push_back(where + ": the main block must come first, and once");
    std::vector<std::string> notes;
    BlockReader reader(file, position + kFrameSize, headerEnd);
    size_t dataSize = 0;
    switch (type) {
      case 0x73:
        archive.archiveFlags = flags;
        if (flags & ~uint32_t{0x0008}) notes.push_back("unexpected main flags");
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
        readEntry(file, reader, entry, notes);
        dataSize = std::min<uint64_t>(entry.dataSize, file.size() - headerEnd);
        archive.entries.push_back(std::move(entry));
        break;
      }
      case 0x7B:
        if (flags != 0 || size != kFrameSize) notes.push_back("an end block with flags or fields");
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

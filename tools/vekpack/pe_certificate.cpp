#include "pe_certificate.h"

#include "pack_error.h"

namespace vek::pack {

namespace {

constexpr size_t kPeOffsetField = 0x3C;
constexpr size_t kCoffHeaderSize = 20;
constexpr uint16_t kMagicPe32 = 0x10B;
constexpr uint16_t kMagicPe32Plus = 0x20B;
constexpr size_t kChecksumInOptional = 64;
constexpr uint32_t kCertificateTableIndex = 4;
constexpr size_t kDirectoryEntrySize = 8;

uint32_t read16(const std::string& bytes, size_t at) {
  return static_cast<uint8_t>(bytes[at]) | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
}

uint32_t read32(const std::string& bytes, size_t at) { return read16(bytes, at) | read16(bytes, at + 2) << 16; }

void write32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; i++) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

}  // namespace

std::optional<PeSignatureFields> findSignatureFields(const std::string& image) {
  if (image.size() < kPeOffsetField + 4 || image.compare(0, 2, "MZ") != 0) return std::nullopt;
  const uint64_t pe = read32(image, kPeOffsetField);
  if (pe + 4 + kCoffHeaderSize + 2 > image.size() || image.compare(pe, 4, std::string("PE\0\0", 4)) != 0) {
    return std::nullopt;
  }
  const uint64_t optionalSize = read16(image, pe + 4 + 16);
  const uint64_t optional = pe + 4 + kCoffHeaderSize;
  const uint32_t magic = read16(image, optional);
  if (magic != kMagicPe32 && magic != kMagicPe32Plus) return std::nullopt;
  // The directory count and the directories follow the fields whose size
  // differs between the 32- and 64-bit layouts.
  const uint64_t countField = optional + (magic == kMagicPe32 ? 92 : 108);
  const uint64_t directories = countField + 4;
  const uint64_t entry = directories + kCertificateTableIndex * kDirectoryEntrySize;
  if (entry + kDirectoryEntrySize > optional + optionalSize || entry + kDirectoryEntrySize > image.size()) {
    return std::nullopt;
  }
  if (read32(image, countField) <= kCertificateTableIndex) return std::nullopt;
  PeSignatureFields fields;
  fields.checksumOffset = optional + kChecksumInOptional;
  fields.directoryOffset = entry;
  fields.tableOffset = read32(image, entry);
  fields.tableSize = read32(image, entry + 4);
  return fields;
}

std::string stripSignature(const std::string& image, const PeSignatureFields& fields, const std::string& path) {
  const uint64_t tableEnd = static_cast<uint64_t>(fields.tableOffset) + fields.tableSize;
  if (fields.tableOffset <= fields.directoryOffset || tableEnd != image.size()) {
    throw PackError("the signature of '" + path + "' is not at the end of the file; it cannot be stripped");
  }
  std::string stripped = image.substr(0, fields.tableOffset);
  write32(stripped, fields.directoryOffset, 0);
  write32(stripped, fields.directoryOffset + 4, 0);
  if (read32(stripped, fields.checksumOffset) != 0) {
    write32(stripped, fields.checksumOffset, imageChecksum(stripped, fields.checksumOffset));
  }
  return stripped;
}

uint32_t imageChecksum(const std::string& image, size_t checksumOffset) {
  auto byteAt = [&](size_t at) -> uint32_t {
    if (at >= image.size() || (at >= checksumOffset && at < checksumOffset + 4)) return 0;
    return static_cast<uint8_t>(image[at]);
  };
  uint64_t sum = 0;
  for (size_t at = 0; at < image.size(); at += 2) {
    sum += byteAt(at) | byteAt(at + 1) << 8;
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<uint32_t>(sum + image.size());
}

}  // namespace vek::pack

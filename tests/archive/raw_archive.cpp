/*
 * Assembles archive headers of two formats as byte strings. Number encoders feed the body
 * builders, whose results go into `header50` or `block15`; these put sizes and checksum in front,
 * and `archive50` and `archive15` add the signature and the closing header. Nothing checks that
 * flags, sizes and bodies agree, so a caller can build inconsistent headers and must keep the good
 * ones consistent itself.
 */
#include "raw_archive.h"

#include "crypt/crc32.h"

namespace vek {

// Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC 02,
// and 0 is a single zero byte.
std::string varint(uint64_t value) {
  std::string out;
  while (value >= 0x80) {
    out.push_back(static_cast<char>(0x80 | (value & 0x7F)));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
  return out;
}

// For example, 5 in three bytes is 85 80 00. Bits that do not fit into the width are dropped.
std::string paddedVarint(uint64_t value, size_t width) {
  std::string out;
  for (size_t i = 0; i + 1 < width; i++) {
    out.push_back(static_cast<char>(0x80 | (value & 0x7F)));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value & 0x7F));
  return out;
}

std::string le32(uint32_t value) {
  std::string out;
  for (int i = 0; i < 4; i++) out.push_back(static_cast<char>(value >> (8 * i)));
  return out;
}

std::string le64(uint64_t value) {
  return le32(static_cast<uint32_t>(value)) + le32(static_cast<uint32_t>(value >> 32));
}

// The explicit length keeps the final zero byte, which would otherwise end the literal.
std::string signature50() { return std::string("Vek!\x1A\x07\x01\x00", 8); }

std::string header50(uint64_t type, uint64_t flags, const std::string& body,
                     const std::string& extra, std::optional<uint64_t> dataSize,
                     size_t sizeWidth) {
  if (!extra.empty()) flags |= 0x01;
  if (dataSize) flags |= 0x02;
  std::string rest = varint(type) + varint(flags);
  if (!extra.empty()) rest += varint(extra.size());
  // Only the size is written here; the data itself is for the caller to append. A given size of 0
  // still sets the flag and writes the field.
  if (dataSize) rest += varint(*dataSize);
  rest += body + extra;
  // The size counts from the type onwards, while the CRC also covers the size field. An end header
  // with flags 0 has the rest 05 00 00, so its size is 3 and it takes 8 bytes.
  const std::string size = sizeWidth ? paddedVarint(rest.size(), sizeWidth) : varint(rest.size());
  const std::string checked = size + rest;
  const uint32_t crc = ~crc32Update(0xFFFFFFFFu, checked.data(), checked.size());
  return le32(crc) + checked;
}

std::string withBadCrc(std::string header) {
  header[0] = static_cast<char>(header[0] ^ 0x5A);
  return header;
}

std::string extraRecord(uint64_t type, const std::string& data) {
  // The record's size counts type and data but not itself: a one-byte type with 3 data bytes
  // states 4.
  const std::string typed = varint(type) + data;
  return varint(typed.size()) + typed;
}

std::string entryBody(const RawEntry& entry) {
  std::string body = varint(entry.fileFlags) + varint(entry.unpackedSize) + varint(entry.attributes);
  if (entry.fileFlags & 0x02) body += le32(entry.mtime);
  if (entry.fileFlags & 0x04) body += le32(entry.crc);
  body += varint(entry.compression) + varint(entry.hostOs) + varint(entry.name.size()) + entry.name;
  return body;
}

std::string mainHeader50(uint64_t archiveFlags, const std::string& extra) {
  return header50(1, 0, varint(archiveFlags), extra);
}

std::string endHeader50(uint64_t flags) { return header50(5, 0, varint(flags)); }

std::string archive50(const std::string& headers) {
  return signature50() + mainHeader50() + headers + endHeader50();
}

std::string le16(uint16_t value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string signature15() { return std::string("Vek!\x1A\x07\x00", 7); }

std::string block15(uint8_t type, uint16_t flags, const std::string& body, std::optional<uint16_t> statedSize,
                    std::optional<size_t> checked) {
  // The 7 bytes are checksum (2), type (1), flags (2) and size (2).
  const uint16_t size = statedSize ? *statedSize : static_cast<uint16_t>(7 + body.size());
  const std::string rest = std::string(1, static_cast<char>(type)) + le16(flags) + le16(size) + body;
  // `checked` counts from the start of the block, including the 2 checksum bytes that are not in
  // `rest`, so it must be at least 2 and not pass the block's end.
  const size_t covered = checked ? *checked - 2 : rest.size();
  const uint32_t crc = ~crc32Update(0xFFFFFFFFu, rest.data(), covered);
  // This format keeps only the low 16 bits of the CRC32.
  return le16(static_cast<uint16_t>(crc)) + rest;
}

std::string entryBlockBody(const RawBlockEntry& entry, uint16_t flags) {
  std::string body = le32(entry.packedSize) + le32(entry.unpackedSize) + std::string(1, static_cast<char>(entry.hostOs)) +
                     le32(entry.crc) + le32(entry.dosTime) + std::string(1, static_cast<char>(entry.unpackVersion)) +
                     std::string(1, entry.method) + le16(static_cast<uint16_t>(entry.name.size())) +
                     le32(entry.attributes);
  // The high halves appear only with this flag, so the same `flags` must also go to `block15`.
  if (flags & 0x0100) body += le32(entry.packedHigh) + le32(entry.unpackedHigh);
  return body + entry.name + entry.tail;
}

std::string archive15(const std::string& blocks, uint16_t mainFlags) {
  return signature15() + block15(0x73, mainFlags, std::string(6, '\0')) + blocks + block15(0x7B, 0, "");
}

}  // namespace vek

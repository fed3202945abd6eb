#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vek {

// Hand-built pieces of 5.0 archives, for headers that the writer would
// never make.

std::string varint(uint64_t value);
// `value` in exactly `width` varint bytes (padded with continuation bytes).
std::string paddedVarint(uint64_t value, size_t width);
std::string le32(uint32_t value);
std::string le64(uint64_t value);

std::string signature50();

// A complete header: CRC, size, type, flags (the extra-area and data-area
// flags are added from `extra` and `dataSize`), body, extra area.
// `sizeWidth` forces the width of the size varint.
std::string header50(uint64_t type, uint64_t flags, const std::string& body,
                     const std::string& extra = "", std::optional<uint64_t> dataSize = {},
                     size_t sizeWidth = 0);
// The header's CRC field made wrong.
std::string withBadCrc(std::string header);

// One extra record: size, type, data.
std::string extraRecord(uint64_t type, const std::string& data);

struct RawEntry {
  uint64_t fileFlags = 0;
  uint64_t unpackedSize = 0;
  uint64_t attributes = 0x20;
  uint32_t mtime = 0;     // with file flag 0x02
  uint32_t crc = 0;       // with file flag 0x04
  uint64_t compression = 0;
  uint64_t hostOs = 0;
  std::string name;
};
std::string entryBody(const RawEntry& entry);

std::string mainHeader50(uint64_t archiveFlags = 0, const std::string& extra = "");
std::string endHeader50(uint64_t flags = 0);
// Signature, main header, the given headers, end header.
std::string archive50(const std::string& headers);

// The older block format.
std::string le16(uint16_t value);
std::string signature15();
// A block: checksum (over the bytes after it up to the stated size, or
// over the first `checked` bytes when given), type, flags, size, body. The
// size is that of the block unless `statedSize` is given.
std::string block15(uint8_t type, uint16_t flags, const std::string& body,
                    std::optional<uint16_t> statedSize = {}, std::optional<size_t> checked = {});

struct RawBlockEntry {
  uint32_t packedSize = 0;
  uint32_t unpackedSize = 0;
  uint8_t hostOs = 2;
  uint32_t crc = 0;
  uint32_t dosTime = 0;
  uint8_t unpackVersion = 29;
  char method = '0';
  uint32_t attributes = 0x20;
  uint32_t packedHigh = 0;    // with flag 0x0100
  uint32_t unpackedHigh = 0;  // with flag 0x0100
  std::string name;           // narrow name, then a zero and the encoded one
  std::string tail;           // salt, extended times
};
std::string entryBlockBody(const RawBlockEntry& entry, uint16_t flags);
// Signature, a main block with `mainFlags`, the given blocks, an end block.
std::string archive15(const std::string& blocks, uint16_t mainFlags = 0);

}  // namespace vek

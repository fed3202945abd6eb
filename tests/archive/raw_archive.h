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

}  // namespace vek

#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace vek::pack {

// Where a Windows program keeps its Authenticode signature: the Certificate
// Table entry of the optional header's data directories, which points at
// the table (a file offset, not an address), and the image checksum that
// signing tools set.
struct PeSignatureFields {
  size_t checksumOffset = 0;
  size_t directoryOffset = 0;
  uint32_t tableOffset = 0;
  uint32_t tableSize = 0;

  bool isSigned() const { return tableOffset != 0 || tableSize != 0; }
};

// Nothing for bytes that are not a PE image with a Certificate Table entry
// (a Linux program, for one).
std::optional<PeSignatureFields> findSignatureFields(const std::string& image);

// The image without its signature: the table cut off the end, the entry
// zeroed and a set checksum computed anew. Throws PackError when the table
// is not the last thing in the file: cutting it would drop what follows.
std::string stripSignature(const std::string& image, const PeSignatureFields& fields, const std::string& path);

// The image checksum: 16-bit words summed with the carry folded back,
// the checksum field itself counted as zero, plus the file length.
uint32_t imageChecksum(const std::string& image, size_t checksumOffset);

}  // namespace vek::pack

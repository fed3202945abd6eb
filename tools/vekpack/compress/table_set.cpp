/*
 * Works on the four symbol tables as one flat array, cutting it into tables by walking `sizes`
 * with a running start. Counts become code lengths, lengths become codes, and the same index means
 * the same symbol in all three arrays.
 */
#include "compress/table_set.h"

#include "compress/huffman_code.h"
#include "format/alphabet50.h"

namespace vek::pack {

std::vector<uint8_t> tableSetLengths(const std::vector<uint32_t>& counts, std::span<const uint32_t> sizes) {
  std::vector<uint8_t> lengths;
  size_t start = 0;
  for (uint32_t size : sizes) {
    // The sizes must not add up to more than `counts` holds, since the slice is taken unchecked.
    const std::vector<uint32_t> part(counts.begin() + start, counts.begin() + start + size);
    const std::vector<uint8_t> partLengths = limitedCodeLengths(part, kMaxCodeBits);
    lengths.insert(lengths.end(), partLengths.begin(), partLengths.end());
    start += size;
  }
  return lengths;
}

std::vector<uint16_t> tableSetCodes(const std::vector<uint8_t>& lengths, std::span<const uint32_t> sizes) {
  std::vector<uint16_t> codes;
  size_t start = 0;
  for (uint32_t size : sizes) {
    const std::vector<uint8_t> part(lengths.begin() + start, lengths.begin() + start + size);
    const std::vector<uint16_t> partCodes = canonicalCodes(part);
    codes.insert(codes.end(), partCodes.begin(), partCodes.end());
    start += size;
  }
  return codes;
}

bool symbolBits(const std::vector<uint32_t>& counts, const std::vector<uint8_t>& lengths, uint64_t& bits) {
  bits = 0;
  for (size_t i = 0; i < counts.size(); i++) {
    if (counts[i] == 0) continue;
    // A length of 0 means no code, so lengths made for other counts may be unable to send this
    // symbol.
    if (lengths[i] == 0) return false;
    bits += uint64_t{counts[i]} * lengths[i];
  }
  return true;
}

}  // namespace vek::pack

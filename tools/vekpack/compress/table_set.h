#pragma once
#include <cstdint>
#include <span>
#include <vector>

namespace vek::pack {

// A method's four symbol tables side by side, as their code lengths are
// sent: `sizes` holds each table's symbol count, main table first.

// Limited-length code lengths, each table on its own, from symbol counts
// over all of them.
std::vector<uint8_t> tableSetLengths(const std::vector<uint32_t>& counts, std::span<const uint32_t> sizes);
// The canonical codes of each table.
std::vector<uint16_t> tableSetCodes(const std::vector<uint8_t>& lengths, std::span<const uint32_t> sizes);
// Bits the counted symbols cost with these lengths; false when a used
// symbol has no code.
bool symbolBits(const std::vector<uint32_t>& counts, const std::vector<uint8_t>& lengths, uint64_t& bits);

}  // namespace vek::pack

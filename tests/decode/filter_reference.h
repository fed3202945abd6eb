#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vek {

// The filters' inverse transforms as plain loops over 64-bit arithmetic,
// sharing no code with the decoder: what the decoder must produce for a
// block. `offset` is the block's position in the entry's output.
std::vector<uint8_t> referenceDelta(const std::vector<uint8_t>& in, uint32_t channels);
void referenceE8(std::vector<uint8_t>& data, uint32_t offset, bool alsoE9);
void referenceArm(std::vector<uint8_t>& data, uint32_t offset);

// Noise where call, jump and branch opcodes are common.
std::vector<uint8_t> codeLikeBytes(size_t count, uint32_t seed);

}  // namespace vek

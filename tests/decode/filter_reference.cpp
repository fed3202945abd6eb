/*
 * Undoes three filters and makes input for them. Delta reorders bytes, so it returns a new vector;
 * the E8 and ARM forms rewrite operands in place, turning absolute targets into relative ones.
 * They share no state.
 */
#include "filter_reference.h"

#include "decode_fixture.h"

namespace vek {

std::vector<uint8_t> referenceDelta(const std::vector<uint8_t>& in, uint32_t channels) {
  // Channel c holds the bytes of positions c, c + n, c + 2n ... as
  // negated differences, one channel after another.
  std::vector<uint8_t> out(in.size());
  std::vector<uint8_t> last(channels, 0);
  size_t source = 0;
  for (uint32_t channel = 0; channel < channels; channel++) {
    for (size_t pos = channel; pos < in.size(); pos += channels) {
      // With two channels, {1, 2, 3} gives 255 and 253 at positions 0 and 2, then 253 at position
      // 1.
      last[channel] = static_cast<uint8_t>(last[channel] - in[source++]);
      out[pos] = last[channel];
    }
  }
  return out;
}

void referenceE8(std::vector<uint8_t>& data, uint32_t offset, bool alsoE9) {
  const int64_t size = 1 << 24;
  size_t i = 0;
  while (i + 4 < data.size()) {
    const uint8_t opcode = data[i];
    i++;
    if (opcode != 0xE8 && !(alsoE9 && opcode == 0xE9)) continue;
    const int64_t here = (int64_t{offset} + static_cast<int64_t>(i)) % size;
    int64_t address = int64_t{data[i]} + (int64_t{data[i + 1]} << 8) + (int64_t{data[i + 2]} << 16) +
                      (int64_t{data[i + 3]} << 24);
    if (address >= (int64_t{1} << 31)) address -= int64_t{1} << 32;
    int64_t stored = address;
    // Both tests read address, not stored, so at most one applies. At here = 1, an address of -1
    // becomes 0xFFFFFF and 0x10 becomes 0x0F.
    if (address < 0 && address + here >= 0) stored = address + size;
    if (address >= 0 && address < size) stored = address - here;
    const uint32_t bits = static_cast<uint32_t>(stored);
    for (int k = 0; k < 4; k++) data[i + k] = static_cast<uint8_t>(bits >> (8 * k));
    // Skips the operand, so its bytes are not taken for opcodes.
    i += 4;
  }
}

void referenceArm(std::vector<uint8_t>& data, uint32_t offset) {
  for (size_t i = 0; i + 4 <= data.size(); i += 4) {
    if (data[i + 3] != 0xEB) continue;
    const uint32_t target = data[i] + data[i + 1] * 0x100u + data[i + 2] * 0x10000u;
    // Unsigned wraparound is harmless under the modulo: target 1 at byte 8 gives 1 - 2, stored as
    // 0xFFFFFF.
    const uint32_t v = (target - (offset + static_cast<uint32_t>(i)) / 4) % 0x1000000;
    data[i] = static_cast<uint8_t>(v % 0x100);
    data[i + 1] = static_cast<uint8_t>(v / 0x100 % 0x100);
    data[i + 2] = static_cast<uint8_t>(v / 0x10000);
  }
}

std::vector<uint8_t> codeLikeBytes(size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes = noiseBytes(count, seed);
  const uint8_t opcodes[] = {0xE8, 0xE9, 0xEB, 0x00, 0xFF};
  // The step reads the opcode just written, so gaps vary from 1 (0x00) to 5 (0xEB).
  for (size_t i = 0; i < count; i += 1 + bytes[i] % 7) bytes[i] = opcodes[bytes[i] % 5];
  return bytes;
}

}  // namespace vek

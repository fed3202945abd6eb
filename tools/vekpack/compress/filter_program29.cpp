#include "compress/filter_program29.h"

#include <stdexcept>

#include "crypt/crc32.h"

namespace vek::pack {

namespace {

// The 32 bits that the solver chooses: four bytes at `at`.
constexpr uint32_t kFreeBits = 32;

// The program's CRC with the free bits set, and the check byte with them.
uint32_t programCrc(std::vector<uint8_t>& program, size_t at, uint32_t freeBits, bool withCheckByte) {
  for (size_t i = 0; i < 4; i++) program[at + i] = static_cast<uint8_t>(freeBits >> (8 * i));
  if (withCheckByte) {
    uint8_t check = 0;
    for (size_t i = 1; i < program.size(); i++) check ^= program[i];
    program[0] = check;
  }
  return ~crc32Update(0xFFFFFFFF, program.data(), program.size());
}

// Finds the free bits that give `target`. With the first byte tied to the
// others by XOR the CRC is still affine in the free bits, so the columns
// (the change each bit makes) span the solution when they are independent.
bool solveFreeBits(std::vector<uint8_t>& program, size_t at, uint32_t target, bool withCheckByte) {
  const uint32_t base = programCrc(program, at, 0, withCheckByte);
  // Gauss-Jordan elimination over GF(2): each pivot row keeps the column
  // combination (as a mask of free bits) that produced it.
  uint32_t rows[kFreeBits];
  uint32_t combos[kFreeBits];
  for (uint32_t bit = 0; bit < kFreeBits; bit++) {
    rows[bit] = programCrc(program, at, 1u << bit, withCheckByte) ^ base;
    combos[bit] = 1u << bit;
  }
  uint32_t used = 0;
  for (uint32_t pivot = 0; pivot < kFreeBits; pivot++) {
    const uint32_t pivotBit = 1u << pivot;
    uint32_t found = kFreeBits;
    for (uint32_t r = 0; r < kFreeBits; r++) {
      if (!(used & (1u << r)) && (rows[r] & pivotBit)) {
        found = r;
        break;
      }
    }
    if (found == kFreeBits) return false;
    used |= 1u << found;
    for (uint32_t r = 0; r < kFreeBits; r++) {
      if (r != found && (rows[r] & pivotBit)) {
        rows[r] ^= rows[found];
        combos[r] ^= combos[found];
      }
    }
  }
  // Each row is now a single CRC bit; add the combinations of the bits the
  // target differs in.
  const uint32_t wanted = target ^ base;
  uint32_t freeBits = 0;
  for (uint32_t r = 0; r < kFreeBits; r++) {
    if (wanted & rows[r]) freeBits ^= combos[r];
  }
  return programCrc(program, at, freeBits, withCheckByte) == target;
}

}  // namespace

std::vector<uint8_t> bytesWithCrc29(uint32_t length, uint32_t crc, uint8_t marker, bool withCheckByte) {
  std::vector<uint8_t> bytes(length, 0);
  bytes[1] = marker;
  // Four bytes as far back as possible; should their columns be dependent,
  // the next four earlier are tried.
  for (size_t at = length - 4; at >= 2; at--) {
    if (solveFreeBits(bytes, at, crc, withCheckByte)) return bytes;
    for (size_t i = 0; i < 4; i++) bytes[at + i] = 0;
  }
  throw std::logic_error("no bytes with this CRC32");
}

std::vector<uint8_t> standardFilterProgram29(FilterKind29 kind) {
  for (const StandardProgram29& entry : kStandardPrograms29) {
    // The kind as a marker keeps the programs apart beyond their lengths.
    if (entry.kind == kind) return bytesWithCrc29(entry.length, entry.crc, kind, true);
  }
  throw std::logic_error("no standard filter program of this kind");
}

}  // namespace vek::pack

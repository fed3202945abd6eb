#include "compress/filter_program29.h"

#include <stdexcept>

#include "crypt/crc32.h"

namespace vek::pack {

namespace {

// The bytes the solver may choose: the last ones, at most eight.
constexpr size_t kMaxFreeBytes = 8;

// The CRC with the free bits (one per bit of the free bytes from `at`) set,
// and the check byte with them.
uint32_t crcWith(std::vector<uint8_t>& bytes, size_t at, uint64_t freeBits, bool withCheckByte) {
  for (size_t i = at; i < bytes.size(); i++) bytes[i] = static_cast<uint8_t>(freeBits >> (8 * (i - at)));
  if (withCheckByte) {
    uint8_t check = 0;
    for (size_t i = 1; i < bytes.size(); i++) check ^= bytes[i];
    bytes[0] = check;
  }
  return ~crc32Update(0xFFFFFFFF, bytes.data(), bytes.size());
}

// Finds free bits that give `target`. With the first byte tied to the
// others by XOR the CRC is still affine in the free bits, so it suffices to
// know the change each bit makes and combine those that span the target,
// by elimination over GF(2).
bool solveFreeBits(std::vector<uint8_t>& bytes, size_t at, uint32_t target, bool withCheckByte) {
  const uint32_t base = crcWith(bytes, at, 0, withCheckByte);
  // basis[b]: a change whose highest set bit is b, and the free bits that
  // make it.
  uint32_t basis[32] = {};
  uint64_t combos[32] = {};
  const size_t freeBits = 8 * (bytes.size() - at);
  for (size_t bit = 0; bit < freeBits; bit++) {
    uint32_t change = crcWith(bytes, at, uint64_t{1} << bit, withCheckByte) ^ base;
    uint64_t combo = uint64_t{1} << bit;
    for (int b = 31; b >= 0 && change != 0; b--) {
      if (!(change >> b & 1)) continue;
      if (basis[b] == 0) {
        basis[b] = change;
        combos[b] = combo;
        change = 0;
      } else {
        change ^= basis[b];
        combo ^= combos[b];
      }
    }
  }
  uint32_t wanted = target ^ base;
  uint64_t solution = 0;
  for (int b = 31; b >= 0; b--) {
    if (!(wanted >> b & 1)) continue;
    if (basis[b] == 0) return false;
    wanted ^= basis[b];
    solution ^= combos[b];
  }
  return crcWith(bytes, at, solution, withCheckByte) == target;
}

}  // namespace

std::vector<uint8_t> bytesWithCrc29(uint32_t length, uint32_t crc, uint8_t marker, bool withCheckByte) {
  std::vector<uint8_t> bytes(length, 0);
  bytes[1] = marker;
  const size_t at = length > kMaxFreeBytes + 2 ? length - kMaxFreeBytes : 2;
  if (!solveFreeBits(bytes, at, crc, withCheckByte)) throw std::logic_error("no bytes with this CRC32");
  return bytes;
}

std::vector<uint8_t> standardFilterProgram29(FilterKind29 kind) {
  for (const StandardProgram29& entry : kStandardPrograms29) {
    // The kind as a marker keeps the programs apart beyond their lengths.
    if (entry.kind == kind) return bytesWithCrc29(entry.length, entry.crc, kind, true);
  }
  throw std::logic_error("no standard filter program of this kind");
}

}  // namespace vek::pack

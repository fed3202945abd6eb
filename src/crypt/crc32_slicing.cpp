#include "crypt/crc32.h"

namespace vek {

namespace {

constexpr uint32_t kPolynomial = 0xEDB88320;

// Table 0 advances the register over one byte; table k over that byte
// followed by k zero bytes, so that eight lookups advance it over eight
// bytes at once. Built at start-up rather than stored: 8 KiB of constants
// would weigh on the module's size budget.
uint32_t crcTables[8][256];

struct Crc32Tables {
  Crc32Tables() {
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t crc = i;
      for (int bit = 0; bit < 8; bit++) crc = (crc >> 1) ^ ((crc & 1) ? kPolynomial : 0);
      crcTables[0][i] = crc;
    }
    for (int k = 1; k < 8; k++) {
      for (uint32_t i = 0; i < 256; i++) {
        const uint32_t previous = crcTables[k - 1][i];
        crcTables[k][i] = (previous >> 8) ^ crcTables[0][previous & 0xFF];
      }
    }
  }
};
const Crc32Tables buildTablesBeforeMain;

uint32_t crcByte(uint32_t crc, uint8_t byte) {
  return crcTables[0][(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

uint32_t readLittleEndian32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

uint32_t crc32UpdateSlicing(uint32_t crc, const void* data, size_t length) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  // Bytes up to an 8-byte boundary first, so the main loop reads whole
  // aligned words.
  for (; length > 0 && reinterpret_cast<uintptr_t>(p) % 8 != 0; length--) crc = crcByte(crc, *p++);
  for (; length >= 8; length -= 8, p += 8) {
    const uint32_t first = crc ^ readLittleEndian32(p);
    const uint32_t second = readLittleEndian32(p + 4);
    crc = crcTables[7][first & 0xFF] ^ crcTables[6][(first >> 8) & 0xFF] ^
          crcTables[5][(first >> 16) & 0xFF] ^ crcTables[4][first >> 24] ^
          crcTables[3][second & 0xFF] ^ crcTables[2][(second >> 8) & 0xFF] ^
          crcTables[1][(second >> 16) & 0xFF] ^ crcTables[0][second >> 24];
  }
  for (; length > 0; length--) crc = crcByte(crc, *p++);
  return crc;
}

}  // namespace vek

/*
 * Converts between CompressionInfo and its packed header field, storing the dictionary as a
 * power-of-two exponent.
 */
#include "format/compression_info.h"

namespace vek {

namespace {

constexpr uint32_t kSolid = 0x40;
constexpr unsigned kMethodShift = 7;
constexpr uint64_t kMethodMask = 7;
constexpr unsigned kDictionaryShift = 10;
constexpr uint64_t kDictionaryMask = 15;
constexpr uint64_t kVersionMask = 0x3F;

}  // namespace

uint32_t packCompressionInfo(const CompressionInfo& info) {
  // 300 KiB gives exponent 2, read back as 512 KiB; 128 KiB or less gives 0.
  uint32_t exponent = 0;
  while ((kSmallestDictionary << exponent) < info.dictionary) exponent++;
  return (info.version - kFirstAlgorithmVersion) | (info.solid ? kSolid : 0) |
         info.method << kMethodShift | exponent << kDictionaryShift;
}

CompressionInfo unpackCompressionInfo(uint64_t field) {
  CompressionInfo info;
  info.version = static_cast<uint32_t>(field & kVersionMask) + kFirstAlgorithmVersion;
  info.solid = (field & kSolid) != 0;
  info.method = static_cast<uint32_t>((field >> kMethodShift) & kMethodMask);
  // The mask limits the shift to 15, so the largest result is 4 GiB, which needs the 64-bit type.
  info.dictionary = kSmallestDictionary << ((field >> kDictionaryShift) & kDictionaryMask);
  return info;
}

}  // namespace vek

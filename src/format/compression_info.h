#pragma once
#include <cstdint>

namespace vek {

// The compression information of file and service headers: bits 0-5 the
// algorithm version, counted from 50; bit 6 solid (the entry continues the
// previous one's state); bits 7-9 the method, 0 stored, 1 to 5 compressed;
// bits 10-13 the dictionary as 128 KiB shifted left.

inline constexpr uint32_t kFirstAlgorithmVersion = 50;
inline constexpr uint64_t kSmallestDictionary = 128u << 10;

struct CompressionInfo {
  uint32_t version = kFirstAlgorithmVersion;
  bool solid = false;
  uint32_t method = 0;
  uint64_t dictionary = kSmallestDictionary;  // a power of two
};

// The field for `info`; a dictionary that is no power of two is rounded up
// to the next one.
uint32_t packCompressionInfo(const CompressionInfo& info);
CompressionInfo unpackCompressionInfo(uint64_t field);

}  // namespace vek

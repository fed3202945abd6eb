#pragma once
#include <cstdint>

// Dictionaries go from 128 KiB in powers of two.
inline constexpr uint64_t kSmallestDictionary = 128u << 10;

// The compression information of a file header: algorithm version 0, the
// solid flag, the method (1 to 5) and the dictionary as a power of two
// above 128 KiB.
uint32_t compressionInfo(uint32_t method, uint64_t dictionary, bool solid);

// The smallest power-of-two dictionary, not below 128 KiB and not above
// `limit`, that holds `size` bytes: a small file asks little of the reader.
uint64_t dictionaryFor(uint64_t size, uint64_t limit);

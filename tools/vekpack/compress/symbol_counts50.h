#pragma once
#include <cstdint>
#include <vector>

#include "compress/lz_token.h"
#include "format/alphabet50.h"

namespace vek::pack {

// Where each of the four tables starts among the 430 code lengths.
inline constexpr unsigned kDistanceBase = kMainSymbols;
inline constexpr unsigned kLowDistanceBase = kDistanceBase + kDistanceSymbols;
inline constexpr unsigned kRepeatLengthBase = kLowDistanceBase + kLowDistanceSymbols;
inline constexpr uint32_t kTableSizes50[] = {kMainSymbols, kDistanceSymbols, kLowDistanceSymbols,
                                             kRepeatLengthSymbols};

// Adds the symbols the token is sent with to counts over all 430 symbols,
// in table order.
void countSymbols50(const Token& token, std::vector<uint32_t>& counts);

}  // namespace vek::pack

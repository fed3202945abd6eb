#pragma once
#include <cstdint>

namespace vek::pack {

// What a method's stream allows the parser and what its tokens roughly
// cost: the longest length any token may have, the shortest new match
// worth sending at a distance, and the bits a token saves against
// literals, good enough to rank the candidates of one position.
struct LzRules {
  uint32_t maxLength;
  uint32_t (*shortestMatch)(uint32_t distance);
  int (*matchGain)(uint32_t length, uint32_t distance);
  int (*repeatGain)(uint32_t length, unsigned index);
};

// The rough price of a literal byte, shared by both methods' estimates.
inline constexpr int kLiteralBits = 7;

extern const LzRules kLzRules50;
extern const LzRules kLzRules29;

}  // namespace vek::pack

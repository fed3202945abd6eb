#pragma once
#include <cstdint>
#include <vector>

#include "format/alphabet50.h"

namespace vek::pack {

// What each token would cost in bits with the tables that the given symbol
// counts would give: the parser's guess of the block writer's tables.
class PriceTable50 {
 public:
  PriceTable50();

  // Every symbol is counted once more than given, so that an unseen one
  // costs much but can still be chosen.
  void build(const std::vector<uint32_t>& counts);

  uint32_t literal(uint8_t byte) const { return lengths_[byte]; }
  uint32_t lastLength() const { return lengths_[kSymbolLastLength]; }
  uint32_t repeat(unsigned index, uint32_t length) const {
    return lengths_[kSymbolRepeat0 + index] + repeatLength_[length];
  }
  uint32_t distance(uint32_t distance) const;
  // A new match's length part, for the length as sent (its distance's
  // bonus taken off).
  uint32_t matchLength(uint32_t sentLength) const { return matchLength_[sentLength]; }

 private:
  std::vector<uint8_t> lengths_;
  std::vector<uint32_t> matchLength_;   // by sent length, kMinCodedLength to kMaxCodedLength
  std::vector<uint32_t> repeatLength_;  // the same for repeated distances
};

}  // namespace vek::pack

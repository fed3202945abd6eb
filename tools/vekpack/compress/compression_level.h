#pragma once
#include <cstddef>

#include "compress/match_finder.h"

namespace vek::pack {

// What each of the levels 1 to 5 spends on searching.
struct CompressionLevel {
  MatchFinder::Settings finder;
  // 0 takes the first good match; 1 or 2 look that many bytes ahead for a
  // better one first.
  unsigned lazySteps;
  // A match this long is taken without looking ahead.
  uint32_t lazyLength;
  // Whether the positions inside a match are hashed for later searches.
  bool hashInsideMatches;
  size_t tokensPerBlock;
};

const CompressionLevel& compressionLevel(unsigned level);

}  // namespace vek::pack

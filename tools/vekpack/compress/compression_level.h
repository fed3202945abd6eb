#pragma once
#include <cstddef>

#include "compress/match_finder.h"
#include "compress/optimal_parser.h"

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
  // For the 5.0 stream, when smallestBlock is not 0: this many tokens are
  // gathered instead and cut into blocks of at least smallestBlock where
  // tables of their own pay.
  size_t gatheredTokens;
  size_t smallestBlock;
  // For the 5.0 stream: parse by prices instead of the above when passes
  // is not 0.
  OptimalParser::Settings optimal;
};

const CompressionLevel& compressionLevel(unsigned level);

}  // namespace vek::pack

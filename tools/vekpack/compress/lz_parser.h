#pragma once
#include <cstdint>

#include "compress/compression_level.h"
#include "compress/lz_rules.h"
#include "compress/lz_token.h"
#include "compress/match_finder.h"
#include "compress/stream_parser.h"

namespace vek::pack {

// Turns bytes into literals and matches: new distances from the match
// finder, the four recent distances, and the last length at the last
// distance, picked by an estimate of the bits each saves. Keeps the recent
// distances exactly as the decoder will.
class LzParser final : public StreamParser {
 public:
  LzParser(MatchFinder& finder, TokenSink& blocks, const CompressionLevel& level, const LzRules& rules)
      : finder_(finder), blocks_(blocks), level_(level), rules_(rules) {}

  void reset() override;
  uint64_t parse(uint64_t position, uint64_t stop, uint64_t limit) override;

 private:
  struct Choice {
    TokenKind kind = TokenKind::Literal;
    uint8_t index = 0;
    uint32_t length = 1;
    uint32_t distance = 0;
    int gain = 0;  // estimated bits saved against literals
  };
  Choice evaluate(uint64_t position, uint32_t room);
  void take(const Choice& choice, uint64_t position);
  void literal(uint64_t position);

  MatchFinder& finder_;
  TokenSink& blocks_;
  const CompressionLevel& level_;
  const LzRules& rules_;
  uint32_t distances_[4] = {};
  uint32_t lastLength_ = 0;
};

}  // namespace vek::pack

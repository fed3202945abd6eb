#pragma once
#include <cstdint>
#include <vector>

#include "compress/lz_token.h"
#include "compress/match_finder.h"
#include "compress/match_tree.h"
#include "compress/price_table50.h"
#include "compress/stream_parser.h"

namespace vek::pack {

// The thorough parse of the 5.0 stream: for a chunk of bytes it gathers
// every useful match, then finds the cheapest run of tokens through it by
// dynamic programming over the positions, pricing each token with the code
// lengths the recent symbols would give. The recent distances and the last
// length travel with each position's cheapest path, so repeated distances
// are priced as the decoder will see them. Each chunk is parsed once with
// the prices of what came before and again with prices of its own.
class OptimalParser final : public StreamParser {
 public:
  struct Settings {
    MatchTree::Settings tree;
    unsigned passes;  // parses per chunk, the last one sent
  };
  OptimalParser(MatchFinder& finder, uint32_t windowSize, TokenSink& blocks, const Settings& settings);

  void reset() override;
  uint64_t parse(uint64_t position, uint64_t stop, uint64_t limit) override;

 private:
  struct State {
    uint32_t distances[4];
    uint32_t lastLength;
  };
  struct Node {
    uint32_t cost;  // bits from the start of the stretch
    Token token;    // the one that arrives here
    State state;    // after it
    // A copy, one literal and the copy's distance again arrive as one:
    // then `first` and `literal` come before `token`.
    bool threeTokens;
    uint8_t literal;
    Token first;
  };
  static void advance(State& state, const Token& token);

  void findMatches(uint64_t from, uint64_t end, uint64_t limit);
  // Cheapest tokens from `from` to `end` into tokens_, from `state` on,
  // which ends as the last token leaves it. Returns where the tokens end:
  // `end`, or beyond it when a match long enough to take at once crosses it.
  uint64_t solve(uint64_t from, uint64_t end, uint64_t limit, State& state);
  // Cheapest tokens of one stretch, up to the first position that starts a
  // very long match (then in longMatch_); returns that position, or `end`.
  uint64_t solveStretch(uint64_t from, uint64_t end, uint64_t limit, State& state);
  void relax(size_t at, uint32_t cost, const Token& token, const State& from);
  // After a copy that ends at a mismatch, one literal and the same
  // distance again: the shape that the cheapest path to each position
  // alone would not find, as it keeps one set of recent distances.
  void relaxThenRepeat(size_t at, uint64_t position, uint32_t cost, const Token& copy, uint64_t end,
                       uint64_t limit, const State& from);
  uint32_t room(uint64_t position, uint64_t limit) const;
  // Prices from the tokens just parsed; `sent` when they go out.
  void reprice(bool sent);

  MatchFinder& finder_;
  MatchTree tree_;
  TokenSink& blocks_;
  Settings settings_;
  PriceTable50 prices_;
  State state_{};
  std::vector<uint32_t> history_;  // symbol counts of the chunks sent, a quarter kept per chunk
  // The matches of the chunk's positions: those of position i are
  // matches_[firstMatch_[i]] up to matches_[firstMatch_[i + 1]].
  std::vector<uint32_t> firstMatch_;
  std::vector<MatchCandidate> matches_;
  uint64_t chunkStart_ = 0;
  std::vector<Node> nodes_;
  size_t ready_ = 0;  // nodes_ up to here are set up for the stretch
  Token longMatch_{};
  std::vector<Token> tokens_;
};

}  // namespace vek::pack

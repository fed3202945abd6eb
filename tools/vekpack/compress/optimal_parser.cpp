/*
 * Picks the cheapest token sequence by dynamic programming over byte positions, one chunk at a
 * time. parse() gathers the matches of a chunk once, then has solve() run several passes over
 * them, with reprice() turning the tokens of each pass into the prices of the next; only the last
 * pass reaches the sink. solve() joins stretches from solveStretch(), which end at the chunk's end
 * or before a match long enough to take unconditionally. Every node carries the decoder state of
 * its path, since repeat tokens depend on it.
 */
#include "compress/optimal_parser.h"

#include <algorithm>

#include "compress/symbol_counts50.h"
#include "format/alphabet50.h"

namespace vek::pack {

namespace {

// Bytes whose matches are gathered and parsed together; the prices follow
// the data from one chunk to the next.
constexpr uint64_t kChunk = 1u << 15;
// Marks a node no path has reached yet; any real cost beats it. It is never added to, because the
// literal step from node i - 1 reaches node i before the loop gets there.
constexpr uint32_t kUnreached = UINT32_MAX;

}  // namespace

OptimalParser::OptimalParser(MatchFinder& finder, uint32_t windowSize, TokenSink& blocks, const Settings& settings)
    : finder_(finder),
      tree_(finder, windowSize, settings.tree),
      blocks_(blocks),
      settings_(settings),
      history_(kAllCodeLengths, 0) {}

// Only the distances and last length start afresh; the symbol history and prices carry over.
void OptimalParser::reset() { state_ = {}; }

uint32_t OptimalParser::room(uint64_t position, uint64_t limit) const {
  return static_cast<uint32_t>(std::min<uint64_t>(limit - position, kMaxCodedLength));
}

// The recent distances and last length as the decoder keeps them.
void OptimalParser::advance(State& state, const Token& token) {
  switch (token.kind) {
    case TokenKind::Match:
      std::copy_backward(state.distances, state.distances + 3, state.distances + 4);
      state.distances[0] = token.distance;
      state.lastLength = token.length;
      break;
    case TokenKind::Repeat:
      // Index 2 turns A, B, C, D into C, A, B, D; index 0 moves nothing.
      std::copy_backward(state.distances, state.distances + token.index, state.distances + token.index + 1);
      state.distances[0] = token.distance;
      state.lastLength = token.length;
      break;
    default:
      break;
  }
}

uint64_t OptimalParser::parse(uint64_t position, uint64_t stop, uint64_t limit) {
  while (position < stop) {
    const uint64_t end = std::min(stop, position + kChunk);
    findMatches(position, end, limit);
    const State start = state_;
    uint64_t reached = position;
    // Each pass starts from the same state, because solve() advances state_. At least one pass is
    // required: without it `reached` stays at `position` and the outer loop never ends.
    for (unsigned pass = 1; pass <= settings_.passes; pass++) {
      state_ = start;
      tokens_.clear();
      reached = solve(position, end, limit, state_);
      reprice(pass == settings_.passes);
    }
    for (const Token& token : tokens_) blocks_.add(token);
    position = reached;
  }
  return position;
}

// Runs once per chunk, since the tree returns nothing for a position it has already entered. The
// matches of byte i are firstMatch_[i] up to firstMatch_[i + 1]: counts of 2, 0 and 3 give 0, 2,
// 2, 5, the extra entry closing the last range.
void OptimalParser::findMatches(uint64_t from, uint64_t end, uint64_t limit) {
  chunkStart_ = from;
  const size_t count = static_cast<size_t>(end - from);
  firstMatch_.resize(count + 1);
  matches_.clear();
  for (size_t i = 0; i < count; i++) {
    firstMatch_[i] = static_cast<uint32_t>(matches_.size());
    tree_.find(from + i, room(from + i, limit), matches_);
  }
  firstMatch_[count] = static_cast<uint32_t>(matches_.size());
}

uint64_t OptimalParser::solve(uint64_t from, uint64_t end, uint64_t limit, State& state) {
  uint64_t position = from;
  while (position < end) {
    position = solveStretch(position, end, limit, state);
    // Stopping short of `end` means longMatch_ was set for this position. It may reach past `end`,
    // so the next chunk can start later than planned.
    if (position < end) {
      tokens_.push_back(longMatch_);
      advance(state, longMatch_);
      position += longMatch_.length;
    }
  }
  return position;
}

void OptimalParser::relax(size_t at, uint32_t cost, const Token& token, const State& from) {
  Node& node = nodes_[at];
  if (cost >= node.cost) return;
  node.cost = cost;
  node.token = token;
  node.state = from;
  // A dearer three-token path may have set this before; left on, the walk back would insert tokens
  // that are not on the path.
  node.threeTokens = false;
  advance(node.state, token);
}

// Tries a copy, one literal and a repeat of the same distance as one step. A node keeps only its
// cheapest path, so this combination would be lost if another path won the node after the copy. A
// copy of 8, the literal and a repeat of 5 lead from node 0 to node 14. The repeat has index 0
// because the copy has just put its distance in front.
void OptimalParser::relaxThenRepeat(size_t at, uint64_t position, uint32_t cost, const Token& copy, uint64_t end,
                                    uint64_t limit, const State& from) {
  const uint64_t next = position + copy.length + 1;
  if (next >= end) return;
  const auto space = static_cast<uint32_t>(std::min<uint64_t>(room(next, limit), end - next));
  if (space < kMinCodedLength) return;
  const uint32_t length = finder_.matchLength(next, copy.distance, space);
  if (length < kMinCodedLength) return;
  const uint8_t literal = *finder_.at(position + copy.length);
  const Token repeat = {TokenKind::Repeat, 0, 0, length, copy.distance};
  const size_t target = at + copy.length + 1 + length;
  // Nodes beyond ready_ still hold costs from earlier stretches and must be cleared before they
  // are compared.
  for (; ready_ < target; ready_++) nodes_[ready_ + 1].cost = kUnreached;
  const uint32_t total = cost + prices_.literal(literal) + prices_.repeat(0, length);
  Node& node = nodes_[target];
  if (total >= node.cost) return;
  node.cost = total;
  node.token = repeat;
  node.state = from;
  advance(node.state, copy);
  advance(node.state, repeat);
  node.threeTokens = true;
  node.literal = literal;
  node.first = copy;
}

uint64_t OptimalParser::solveStretch(uint64_t from, uint64_t end, uint64_t limit, State& state) {
  const size_t count = static_cast<size_t>(end - from);
  nodes_.resize(std::max(nodes_.size(), count + 1));
  nodes_[0].cost = 0;
  nodes_[0].state = state;
  ready_ = 0;
  const uint32_t nice = settings_.tree.niceLength;
  size_t i = 0;
  for (; i < count; i++) {
    const uint64_t position = from + i;
    const uint32_t fullRoom = room(position, limit);
    const auto span = static_cast<uint32_t>(std::min<uint64_t>(fullRoom, end - position));
    for (; ready_ < i + span; ready_++) nodes_[ready_ + 1].cost = kUnreached;
    const Node& node = nodes_[i];
    const State& here = node.state;

    const uint32_t reach = finder_.maxDistance(position);
    uint32_t repeatLength[4] = {};
    unsigned longestRepeat = 0;
    for (unsigned r = 0; r < 4; r++) {
      const uint32_t distance = here.distances[r];
      if (distance == 0 || distance > reach || fullRoom < kMinCodedLength) continue;
      // A distance already seen under a lower index would only offer the same copies again.
      if (std::find(here.distances, here.distances + r, distance) != here.distances + r) continue;
      repeatLength[r] = finder_.matchLength(position, distance, fullRoom);
      if (repeatLength[r] > repeatLength[longestRepeat]) longestRepeat = r;
    }
    const MatchCandidate* first = matches_.data() + firstMatch_[position - chunkStart_];
    const MatchCandidate* last = matches_.data() + firstMatch_[position - chunkStart_ + 1];
    // Candidates grow in length, so the last is the longest.
    const uint32_t longest = first == last ? 0 : last[-1].length;

    // A very long match is taken as it is: the parse ends before it.
    if (repeatLength[longestRepeat] >= nice || longest >= nice) {
      if (repeatLength[longestRepeat] >= longest) {
        longMatch_ = {TokenKind::Repeat, static_cast<uint8_t>(longestRepeat), 0, repeatLength[longestRepeat],
                      here.distances[longestRepeat]};
      } else {
        longMatch_ = {TokenKind::Match, 0, 0, longest, last[-1].distance};
      }
      break;
    }

    const uint8_t byte = *finder_.at(position);
    relax(i + 1, node.cost + prices_.literal(byte), {TokenKind::Literal, 0, 0, byte, 0}, here);
    const uint32_t lastLength = here.lastLength;
    // This token has no choice of length: all of lastLength must match at the newest distance and
    // fit before `end`.
    if (lastLength >= kMinCodedLength && lastLength <= span && repeatLength[0] >= lastLength) {
      relax(i + lastLength, node.cost + prices_.lastLength(),
            {TokenKind::LastLength, 0, 0, lastLength, here.distances[0]}, here);
    }
    for (unsigned r = 0; r < 4; r++) {
      const uint32_t top = std::min(repeatLength[r], span);
      // Shorter lengths are tried too, as ending a copy early may lead to a cheaper continuation.
      for (uint32_t length = kMinCodedLength; length <= top; length++) {
        relax(i + length, node.cost + prices_.repeat(r, length),
              {TokenKind::Repeat, static_cast<uint8_t>(r), 0, length, here.distances[r]}, here);
      }
      if (top >= kMinCodedLength && top == repeatLength[r]) {
        relaxThenRepeat(i, position, node.cost + prices_.repeat(r, top),
                        {TokenKind::Repeat, static_cast<uint8_t>(r), 0, top, here.distances[r]}, end, limit, here);
      }
    }
    // Each candidate is the nearest for the lengths above the one before.
    uint32_t shorter = 1;
    for (const MatchCandidate* match = first; match != last; match++) {
      const uint32_t bonus = lengthBonus(match->distance);
      const uint32_t top = std::min(match->length, span);
      const uint32_t base = node.cost + prices_.distance(match->distance);
      // After a candidate of length 3, one of length 7 covers 4 to 7, as the nearer one serves the
      // shorter lengths. The bonus for its distance is subtracted before sending and may raise the
      // first usable length.
      for (uint32_t length = std::max(shorter + 1, kMinCodedLength + bonus); length <= top; length++) {
        relax(i + length, base + prices_.matchLength(length - bonus),
              {TokenKind::Match, 0, 0, length, match->distance}, here);
      }
      if (top == match->length && top >= kMinCodedLength + bonus) {
        relaxThenRepeat(i, position, base + prices_.matchLength(top - bonus),
                        {TokenKind::Match, 0, 0, top, match->distance}, end, limit, here);
      }
      shorter = match->length;
    }
  }

  const size_t firstToken = tokens_.size();
  // Walks back from the last node, so tokens come out in reverse, three-token steps included, and
  // are turned round afterwards. From node 14 in a step of 8 + 1 + 5, the repeat leads to 9, then
  // literal and copy to 0. A literal counts as 1 because its length field holds the byte.
  for (size_t at = i; at > 0;) {
    const Node& node = nodes_[at];
    tokens_.push_back(node.token);
    at -= node.token.kind == TokenKind::Literal ? 1 : node.token.length;
    if (node.threeTokens) {
      tokens_.push_back({TokenKind::Literal, 0, 0, node.literal, 0});
      tokens_.push_back(node.first);
      at -= 1 + node.first.length;
    }
  }
  std::reverse(tokens_.begin() + static_cast<std::ptrdiff_t>(firstToken), tokens_.end());
  state = nodes_[i].state;
  return from + i;
}

void OptimalParser::reprice(bool sent) {
  std::vector<uint32_t> counts(kAllCodeLengths, 0);
  for (const Token& token : tokens_) countSymbols50(token, counts);
  // Earlier chunks fade by a factor of four each time: a symbol with history 100 that is used 8
  // times now counts 33. Only the final pass updates the history, so trial passes do not count
  // twice.
  for (size_t s = 0; s < counts.size(); s++) counts[s] += history_[s] / 4;
  if (sent) history_ = counts;
  prices_.build(counts);
}

}  // namespace vek::pack

/*
 * Parses greedily with look-ahead: parse() asks evaluate() for the best saving at a position,
 * checks whether a slightly later start saves clearly more, and sends tokens through literal() or
 * take(). The recent distances and last length change only in take() and reset(), so trial
 * evaluations leave them untouched. A match may run past `stop` as far as `limit`, so the returned
 * position can lie beyond `stop`.
 */
#include "compress/lz_parser.h"

#include "format/alphabet50.h"

namespace vek::pack {

namespace {

// Rough price of sending the last length again.
constexpr int kLastLengthBits = 6;
// Look-ahead takes a later match only when it saves this much more.
constexpr int kLazyMargin = 2;

}  // namespace

void LzParser::reset() {
  for (uint32_t& distance : distances_) distance = 0;
  lastLength_ = 0;
}

// Starts from a literal with gain 0, so a candidate must save something to win. Ties stay with the
// one considered first: last length, then repeats by index, then a new match.
LzParser::Choice LzParser::evaluate(uint64_t position, uint32_t room) {
  Choice best;
  if (room < kMinCodedLength) return best;
  const uint32_t reach = finder_.maxDistance(position);
  auto consider = [&](TokenKind kind, uint8_t index, uint32_t length, uint32_t distance, int gain) {
    if (gain > best.gain) best = {kind, index, length, distance, gain};
  };

  const uint32_t first = distances_[0];
  if (lastLength_ >= kMinCodedLength && lastLength_ <= room && first != 0 && first <= reach &&
      finder_.matchLength(position, first, lastLength_) == lastLength_) {
    consider(TokenKind::LastLength, 0, lastLength_, first, static_cast<int>(lastLength_) * kLiteralBits - kLastLengthBits);
  }
  for (uint8_t i = 0; i < 4; i++) {
    const uint32_t distance = distances_[i];
    if (distance == 0 || distance > reach) continue;
    const uint32_t length = finder_.matchLength(position, distance, room);
    if (length >= kMinCodedLength) consider(TokenKind::Repeat, i, length, distance, rules_.repeatGain(length, i));
  }
  uint32_t distance = 0;
  const uint32_t length = finder_.longestMatch(position, room, distance);
  if (length >= rules_.shortestMatch(distance)) {
    consider(TokenKind::Match, 0, length, distance, rules_.matchGain(length, distance));
  }
  return best;
}

void LzParser::literal(uint64_t position) {
  blocks_.add({TokenKind::Literal, 0, 0, *finder_.at(position), 0});
}

void LzParser::take(const Choice& choice, uint64_t position) {
  switch (choice.kind) {
    case TokenKind::Literal:
      literal(position);
      return;
    case TokenKind::Match:
      distances_[3] = distances_[2];
      distances_[2] = distances_[1];
      distances_[1] = distances_[0];
      distances_[0] = choice.distance;
      lastLength_ = choice.length;
      break;
    case TokenKind::Repeat:
      // Moves the used distance to the front: index 2 turns A, B, C, D into C, A, B, D.
      for (unsigned i = choice.index; i > 0; i--) distances_[i] = distances_[i - 1];
      distances_[0] = choice.distance;
      lastLength_ = choice.length;
      break;
    default:
      // A last-length token reuses distances_[0] and lastLength_, so neither changes.
      break;
  }
  blocks_.add({choice.kind, choice.index, 0, choice.length, choice.distance});
  if (!level_.hashInsideMatches) finder_.skipTo(position + choice.length);
}

uint64_t LzParser::parse(uint64_t position, uint64_t stop, uint64_t limit) {
  auto roomAt = [&](uint64_t at) {
    const uint64_t room = limit - at;
    return room < rules_.maxLength ? static_cast<uint32_t>(room) : rules_.maxLength;
  };
  while (position < stop) {
    Choice current = evaluate(position, roomAt(position));
    // A later start may find a longer or cheaper match: then this byte
    // goes out as a literal.
    while (current.gain > 0 && current.length < level_.lazyLength) {
      unsigned step = 1;
      Choice later;
      for (; step <= level_.lazySteps && position + step < stop; step++) {
        later = evaluate(position + step, roomAt(position + step));
        // Each byte of delay raises the bar by 2: against a gain of 20, a start two bytes later
        // needs at least 25.
        if (later.gain > current.gain + kLazyMargin * static_cast<int>(step)) break;
      }
      // The look-ahead ended without a better start. Otherwise the loop runs again from the later
      // start, which may itself be put off.
      if (step > level_.lazySteps || position + step >= stop) break;
      for (unsigned i = 0; i < step; i++) literal(position + i);
      position += step;
      current = later;
    }
    if (current.gain <= 0) {
      literal(position);
      position++;
      continue;
    }
    take(current, position);
    position += current.length;
  }
  return position;
}

}  // namespace vek::pack

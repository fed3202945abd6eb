/*
 * Finds earlier occurrences of the bytes at a position within a sliding buffer. The caller writes
 * into appendSpace, confirms with appended, then asks longestMatch at rising positions. Each
 * search first hashes the positions up to its own, then follows the chain from the newest
 * candidate to older ones. nextInsert_ marks the first position not yet hashed or skipped, and
 * tells a first visit from a repeated one.
 */
#include "compress/match_finder.h"

#include <cstring>

namespace vek::pack {

namespace {

constexpr unsigned kTripleBits = 14;
// 3-byte matches further away than this cost more than their literals.
constexpr uint32_t kMaxTripleDistance = 0x2000;

uint32_t load32(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, 4);
  return value;
}

uint64_t load64(const uint8_t* p) {
  uint64_t value;
  std::memcpy(&value, p, 8);
  return value;
}

}  // namespace

// windowSize must be a power of two for the mask to work. The chain and triple tables shrink to
// almost nothing when the settings do not use them.
MatchFinder::MatchFinder(uint32_t windowSize, const Settings& settings)
    : windowSize_(windowSize),
      windowMask_(windowSize - 1),
      settings_(settings),
      buffer_(size_t{windowSize} * 2 + 2 * kMaxAppend),
      heads_(size_t{1} << settings.hashBits, 0),
      chain_(settings.chainDepth > 1 ? windowSize : 1, 0),
      triples_(settings.nearTriples ? size_t{1} << kTripleBits : 0, 0) {}

// Moves the kept bytes to the front only when the new ones would not fit, so earlier pointers from
// at() may go stale. With base_ 0, a window of 131072 and keepFrom 300000, the first 168928 bytes
// are dropped. end_ does not move until appended is called.
uint8_t* MatchFinder::appendSpace(size_t size, uint64_t keepFrom) {
  if (end_ - base_ + size > buffer_.size()) {
    const uint64_t keep = keepFrom > base_ + windowSize_ ? keepFrom - windowSize_ : base_;
    const size_t drop = static_cast<size_t>(keep - base_);
    std::memmove(buffer_.data(), buffer_.data() + drop, static_cast<size_t>(end_ - keep));
    base_ = keep;
  }
  return buffer_.data() + (end_ - base_);
}

// The tables are not cleared: older entries remain, and the limit from maxDistance keeps matches
// from reaching back past this point.
void MatchFinder::startHistory(uint64_t position) {
  historyStart_ = position;
  nextInsert_ = position;
}

uint32_t MatchFinder::hash4(const uint8_t* p) const {
  return (load32(p) * 2654435761u) >> (32 - settings_.hashBits);
}

uint32_t MatchFinder::hash3(const uint8_t* p) const {
  // On a little-endian machine the shift pushes out the fourth byte, so only the first three
  // decide the hash.
  return ((load32(p) << 8) * 2654435761u) >> (32 - kTripleBits);
}

uint32_t MatchFinder::maxDistance(uint64_t position) const {
  const uint64_t history = position - historyStart_;
  // One less than the window, because a position exactly windowSize_ back shares its chain slot
  // with the current one.
  return history < windowSize_ ? static_cast<uint32_t>(history) : windowSize_ - 1;
}

uint32_t MatchFinder::matchLength(uint64_t position, uint32_t distance, uint32_t limit) {
  const uint8_t* p = at(position);
  const uint8_t* q = p - distance;
  uint32_t length = 0;
  while (length + 8 <= limit) {
    const uint64_t difference = load64(p + length) ^ load64(q + length);
    // On a little-endian machine the lowest set bit lies in the first differing byte: a lowest set
    // bit of 16 means two more equal bytes.
    if (difference != 0) return length + static_cast<uint32_t>(__builtin_ctzll(difference) / 8);
    length += 8;
  }
  while (length < limit && p[length] == q[length]) length++;
  return length;
}

void MatchFinder::insertUpTo(uint64_t position) {
  // Hashing reads 4 bytes, so the last 3 positions wait until more data arrives: with end_ at 100,
  // position 96 is the last to go in.
  if (position + 4 > end_) position = end_ < 4 ? 0 : end_ - 3;
  const bool chained = settings_.chainDepth > 1;
  for (; nextInsert_ < position; nextInsert_++) {
    const uint8_t* p = at(nextInsert_);
    uint32_t& head = heads_[hash4(p)];
    // Save the old head before it is overwritten; it is the link to the previous position with
    // this hash.
    if (chained) chain_[nextInsert_ & windowMask_] = head;
    head = static_cast<uint32_t>(nextInsert_);
    if (settings_.nearTriples) triples_[hash3(p)] = static_cast<uint32_t>(nextInsert_);
  }
}

void MatchFinder::skipTo(uint64_t position) {
  if (nextInsert_ < position) nextInsert_ = position;
}

uint32_t MatchFinder::longestMatch(uint64_t position, uint32_t limit, uint32_t& distance) {
  distance = 0;
  if (limit < 4 || position + 4 > end_) return 0;
  // The candidates of this position are what the tables held before it.
  uint32_t candidate;
  uint32_t tripleCandidate = 0;
  if (nextInsert_ <= position) {
    insertUpTo(position);
    const uint8_t* p = at(position);
    uint32_t& head = heads_[hash4(p)];
    candidate = head;
    if (settings_.chainDepth > 1) chain_[position & windowMask_] = head;
    head = static_cast<uint32_t>(position);
    if (settings_.nearTriples) {
      uint32_t& triple = triples_[hash3(p)];
      tripleCandidate = triple;
      triple = static_cast<uint32_t>(position);
    }
    nextInsert_ = position + 1;
  } else {
    // This position was already entered, for instance by look-ahead, so the head may now be the
    // position itself. Its chain slot still holds the candidate it had then.
    candidate = settings_.chainDepth > 1 ? chain_[position & windowMask_] : 0;
  }

  const uint32_t current = static_cast<uint32_t>(position);
  const uint32_t reach = maxDistance(position);
  uint32_t best = 0;
  if (settings_.nearTriples) {
    // Unsigned subtraction stays right when the low 32 bits wrap: 5 - 0xFFFFFFFB is 10.
    const uint32_t d = current - tripleCandidate;
    if (d != 0 && d <= reach && d <= kMaxTripleDistance) {
      const uint32_t length = matchLength(position, d, limit);
      if (length >= 3) {
        best = length;
        distance = d;
      }
    }
  }
  const uint8_t* p = at(position);
  uint32_t previous = 0;
  unsigned depth = settings_.chainDepth;
  if (best >= settings_.goodLength) depth >>= 2;
  for (; depth > 0; depth--) {
    const uint32_t d = current - candidate;
    // Distances must grow along the chain. One that does not comes from an overwritten slot or a
    // stale entry, and stopping there also rules out distance 0.
    if (d <= previous || d > reach) break;
    previous = d;
    // A longer match has to agree at offset best, so one byte compare spares most full comparisons
    // that could not win.
    if (best < limit && p[best] == (p - d)[best]) {
      const uint32_t length = matchLength(position, d, limit);
      if (length > best) {
        // The extra 1 makes up for the loop's own decrement: depth 32 becomes 9, then 8. Testing
        // the old best makes this happen once per search.
        if (best < settings_.goodLength && length >= settings_.goodLength) depth = (depth >> 2) + 1;
        best = length;
        distance = d;
        if (length >= settings_.niceLength || length == limit) break;
      }
    }
    // Without chains chain_ has a single element and must not be indexed by position.
    if (settings_.chainDepth == 1) break;
    candidate = chain_[(position - d) & windowMask_];
  }
  // Different prefixes can share a hash, so a candidate may agree in only one or two bytes.
  if (best < 3) {
    distance = 0;
    return 0;
  }
  return best;
}

}  // namespace vek::pack

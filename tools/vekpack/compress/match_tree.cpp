/*
 * Finds matches by keeping, for each 4-byte hash, a binary tree with the newest position at its
 * root. find() first lets catchUp() enter skipped positions without collecting matches, then
 * insert() searches and inserts in a single descent that splits the old tree around the new
 * position. The links live in a cyclic array of span_ slots, so a node that far back has been
 * overwritten.
 */
#include "compress/match_tree.h"

#include <algorithm>
#include <cstring>

namespace vek::pack {

namespace {

constexpr unsigned kTripleBits = 16;
// 2-byte matches are sent only this close.
constexpr uint32_t kMaxPairDistance = 0x100;
// 3-byte matches further away are sent as shorter lengths that do not exist.
constexpr uint32_t kMaxTripleDistance = 0x2000;
// Two nodes of 4 bytes per position: beyond this the memory is not worth
// the rare distant match.
constexpr uint32_t kMaxSpan = 1u << 26;

uint32_t load32(const uint8_t* p) {
  uint32_t value;
  std::memcpy(&value, p, 4);
  return value;
}

}  // namespace

// Slots are picked with span_ - 1 as a mask, so a windowSize below the cap must be a power of two.
// At the cap the links take 2^26 * 2 * 4 bytes, 512 MiB.
MatchTree::MatchTree(MatchFinder& bytes, uint32_t windowSize, const Settings& settings)
    : bytes_(bytes),
      span_(std::min(windowSize, kMaxSpan)),
      settings_(settings),
      heads_(size_t{1} << settings.hashBits, 0),
      pairs_(size_t{1} << 16, 0),
      triples_(size_t{1} << kTripleBits, 0),
      children_(size_t{span_} * 2, 0) {}

void MatchTree::find(uint64_t position, uint32_t limit, std::vector<MatchCandidate>& out) {
  catchUp(position);
  // A position already entered, or lying before the history start, yields no candidates.
  if (position < next_) return;
  insert(position, limit, &out);
  next_ = position + 1;
}

void MatchTree::catchUp(uint64_t position) {
  next_ = std::max(next_, bytes_.historyStart());
  for (; next_ < position; next_++) {
    const uint64_t known = bytes_.end() - next_;
    insert(next_, static_cast<uint32_t>(std::min<uint64_t>(known, settings_.niceLength)), nullptr);
  }
}

void MatchTree::insert(uint64_t position, uint32_t limit, std::vector<MatchCandidate>* out) {
  if (position + 4 > bytes_.end()) return;
  const uint8_t* p = bytes_.at(position);
  // At distance span_ the slot would be this position's own, hence one less.
  const uint32_t reach = std::min(bytes_.maxDistance(position), span_ - 1);
  const uint32_t self = static_cast<uint32_t>(position) + 1;
  const uint32_t word = load32(p);
  uint32_t best = 1;

  uint32_t& pair = pairs_[word & 0xFFFF];
  // Unsigned wrap-around keeps the distance right when positions pass 2^32.
  const uint32_t pairDistance = self - pair;
  if (out != nullptr && pair != 0 && pairDistance != 0 && pairDistance <= reach && pairDistance <= kMaxPairDistance) {
    const uint32_t length = bytes_.matchLength(position, pairDistance, limit);
    if (length >= 2) {
      out->push_back({length, pairDistance});
      best = length;
    }
  }
  pair = self;

  // The shift drops the fourth byte of a little-endian load, so only the first three bytes decide
  // the slot.
  uint32_t& triple = triples_[((word << 8) * 2654435761u) >> (32 - kTripleBits)];
  const uint32_t tripleDistance = self - triple;
  if (out != nullptr && triple != 0 && tripleDistance != 0 && tripleDistance <= reach &&
      tripleDistance <= kMaxTripleDistance) {
    const uint32_t length = bytes_.matchLength(position, tripleDistance, limit);
    if (length >= 3 && length > best) {
      out->push_back({length, tripleDistance});
      best = length;
    }
  }
  triple = self;

  uint32_t& head = heads_[(word * 2654435761u) >> (32 - settings_.hashBits)];
  uint32_t candidate = head;
  head = self;
  const uint32_t mask = span_ - 1;
  // Where the next node smaller (or larger) than this position hangs.
  uint32_t* smaller = &children_[2 * (position & mask)];
  uint32_t* larger = smaller + 1;
  const uint32_t cap = std::min(limit, settings_.niceLength);
  for (unsigned depth = settings_.depth;; depth--) {
    const uint32_t distance = self - candidate;
    // Stopping clears both open links, which cuts off whatever older nodes were still to be
    // sorted.
    if (candidate == 0 || distance == 0 || distance > reach || depth == 0) {
      *smaller = 0;
      *larger = 0;
      return;
    }
    uint32_t* node = &children_[2 * ((position - distance) & mask)];
    const uint32_t length = bytes_.matchLength(position, distance, cap);
    if (out != nullptr && length > best) {
      out->push_back({length, distance});
      best = length;
    }
    if (length == cap) {
      // Equal as far as we look: this position takes the node's place.
      *smaller = node[0];
      *larger = node[1];
      return;
    }
    // Here length < cap, so these two bytes differ and give the order. A smaller candidate keeps
    // its smaller subtree; only its larger child can still fall on either side, so the descent
    // goes there.
    if (p[length] > (p - distance)[length]) {
      *smaller = candidate;
      smaller = node + 1;
      candidate = node[1];
    } else {
      *larger = candidate;
      larger = node;
      candidate = node[0];
    }
  }
}

}  // namespace vek::pack

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vek::pack {

// The history the compressor searches: a buffer holding the last
// `windowSize` bytes before the parse position and the bytes still to be
// parsed, with hash chains over 4-byte prefixes and a table of the latest
// 3-byte prefix. Positions are absolute byte counts of the whole stream;
// the tables keep their low 32 bits, and every candidate is checked against
// the buffer before it counts, so a stale entry costs time, not correctness.
class MatchFinder {
 public:
  struct Settings {
    unsigned hashBits;
    unsigned chainDepth;
    uint32_t goodLength;  // once a match is this long, search a quarter as deep
    uint32_t niceLength;  // a match this long ends the search
    bool nearTriples;  // look for 3-byte matches at short distances
  };
  MatchFinder(uint32_t windowSize, const Settings& settings);
  MatchFinder(const MatchFinder&) = delete;
  MatchFinder& operator=(const MatchFinder&) = delete;

  // Room for `size` more bytes (at most kMaxAppend) at the end; returns
  // where to put them. Bytes more than a window before `keepFrom` may go.
  uint8_t* appendSpace(size_t size, uint64_t keepFrom);
  void appended(size_t size) { end_ += size; }
  static constexpr size_t kMaxAppend = 2u << 20;

  uint64_t end() const { return end_; }
  uint8_t* at(uint64_t position) { return buffer_.data() + (position - base_); }
  // Matches start no earlier than here (the start of a stream that does not
  // continue the previous one).
  void startHistory(uint64_t position);
  uint64_t historyStart() const { return historyStart_; }

  // Bytes equal at `position` and `distance` before it, up to `limit`.
  uint32_t matchLength(uint64_t position, uint32_t distance, uint32_t limit);
  uint32_t maxDistance(uint64_t position) const;
  // The longest match at `position` of at most `limit` bytes (0 when none
  // of at least 3), nearest first among equals. Hashes every position up
  // to this one first.
  uint32_t longestMatch(uint64_t position, uint32_t limit, uint32_t& distance);
  // Positions before `position` need no hashing.
  void skipTo(uint64_t position);

 private:
  uint32_t hash4(const uint8_t* p) const;
  uint32_t hash3(const uint8_t* p) const;
  void insertUpTo(uint64_t position);

  uint32_t windowSize_;
  uint32_t windowMask_;
  Settings settings_;
  std::vector<uint8_t> buffer_;
  uint64_t base_ = 0;  // position of buffer_[0]
  uint64_t end_ = 0;
  uint64_t historyStart_ = 0;
  uint64_t nextInsert_ = 0;
  std::vector<uint32_t> heads_;
  std::vector<uint32_t> chain_;
  std::vector<uint32_t> triples_;
};

}  // namespace vek::pack

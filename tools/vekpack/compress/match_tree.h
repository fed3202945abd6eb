#pragma once
#include <cstdint>
#include <vector>

#include "compress/match_finder.h"

namespace vek::pack {

struct MatchCandidate {
  uint32_t length;
  uint32_t distance;
};

// A second index over a MatchFinder's bytes for the thorough level: binary
// trees of the positions sharing a 4-byte hash, ordered by the bytes that
// follow, plus the latest position of each 2-byte and 3-byte prefix. A search walks
// from the newest position to older ones, so it yields every length worth
// knowing with the nearest distance for it. Lengths are always counted on
// the bytes themselves; the tables only choose where to look.
class MatchTree {
 public:
  struct Settings {
    unsigned hashBits;
    unsigned depth;       // tree nodes visited per search
    uint32_t niceLength;  // a match this long ends the search
  };
  MatchTree(MatchFinder& bytes, uint32_t windowSize, const Settings& settings);
  MatchTree(const MatchTree&) = delete;
  MatchTree& operator=(const MatchTree&) = delete;

  // The matches at `position` of at most `limit` bytes, longer one after
  // another and each at the nearest distance giving that length, appended
  // to `out`. Enters the position (and any skipped before it) into the
  // tables. Positions are searched in increasing order.
  void find(uint64_t position, uint32_t limit, std::vector<MatchCandidate>& out);

 private:
  void catchUp(uint64_t position);
  void insert(uint64_t position, uint32_t limit, std::vector<MatchCandidate>* out);

  MatchFinder& bytes_;
  uint32_t span_;
  Settings settings_;
  uint64_t next_ = 0;  // first position not yet entered
  // Node values are positions plus one, 0 for none.
  std::vector<uint32_t> heads_;
  std::vector<uint32_t> pairs_;
  std::vector<uint32_t> triples_;
  std::vector<uint32_t> children_;  // smaller, larger: two per position, cyclic
};

}  // namespace vek::pack

#pragma once
#include <cstdint>

namespace vek::pack {

// Turns the bytes of a MatchFinder into tokens for a block writer.
class StreamParser {
 public:
  virtual ~StreamParser() = default;
  // A stream that does not continue the previous one starts with no recent
  // distances.
  virtual void reset() = 0;
  // Tokens for the bytes from `position`, starting none at or after `stop`;
  // matches end at `limit` at the latest. Returns where parsing stopped.
  virtual uint64_t parse(uint64_t position, uint64_t stop, uint64_t limit) = 0;
};

}  // namespace vek::pack

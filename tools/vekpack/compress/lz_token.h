#pragma once
#include <cstdint>

namespace vek::pack {

// One step of the parsed stream, as the decoder will replay it.
enum class TokenKind : uint8_t {
  Literal,     // length holds the byte
  Match,       // a new distance: length and distance as the bytes are copied
  Repeat,      // index 0-3 into the recent distances, with a length
  LastLength,  // the most recent length again at the most recent distance
  Filter,      // a filter record: index holds the kind, channels, distance the
               // block start (offset from here), length the block length
};

struct Token {
  TokenKind kind;
  uint8_t index;
  uint8_t channels;
  uint32_t length;
  uint32_t distance;
};

// Where a parser's tokens go: the block writer of one method.
class TokenSink {
 public:
  virtual void add(const Token& token) = 0;

 protected:
  ~TokenSink() = default;
};

}  // namespace vek::pack

#pragma once
#include <cstdint>
#include <vector>

#include "compress/ppm_context_model.h"
#include "compress/ppm_range_encoder.h"

namespace vek::pack {

// Codes bytes with the context model of the PPMd blocks of method 2.9.
// The escape byte in force starts at 2, as the decoder's does at the start
// of a stream that is not solid: use one encoder per such stream.
class PpmEncoder {
 public:
  PpmEncoder();
  ~PpmEncoder();
  PpmEncoder(const PpmEncoder&) = delete;
  PpmEncoder& operator=(const PpmEncoder&) = delete;

  // Appends a block header to `out` (the caller has ended the bit stream at
  // a byte boundary) and starts range coding into `out`. With `newModel`
  // the model restarts with `order` (2 to 64, rounded up to an order the
  // header can express) and `memoryMiB` (1 to 256); without it the current
  // model goes on (a model must have been started before). The header
  // carries `escape` when it differs from the escape byte in force.
  void beginBlock(std::vector<uint8_t>& out, bool newModel, unsigned order, unsigned memoryMiB, uint8_t escape);
  // One byte of data; the escape byte's own value goes out as escape, 1.
  void encodeByte(uint8_t byte) {
    model_.encode(byte, coder_);
    if (byte == escape_) model_.encode(kLiteralEscape, coder_);
  }
  // Ends the block with escape, `code` (0: a table set or block header
  // follows; 2: the entry's data ends) and flushes the range coder so that
  // the decoder's byte position is right after the bytes written: the next
  // block starts at the next byte of `out`.
  void endBlock(uint8_t code);
  // The order actually used by the last new model (after rounding).
  unsigned order() const { return order_; }

 private:
  static constexpr uint8_t kLiteralEscape = 1;

  PpmContextModel model_;
  PpmRangeEncoder coder_;
  uint8_t escape_ = 2;
  unsigned order_ = 0;
};

}  // namespace vek::pack

#pragma once
#include <cstdint>
#include <vector>

#include "compress/bit_writer.h"
#include "format/filter_program29.h"

namespace vek::pack {

// One filter to run on a block, with the registers it reads: channels for
// delta and audio; for RGB the row width in bytes plus 3, then the position
// of red in a pixel.
struct FilterStage29 {
  FilterKind29 kind = StdNone;
  uint32_t r0 = 0;
  uint32_t r1 = 0;
};

// The variable-length numbers of filter code: 4, 8, 16 or 32 bits behind a
// two-bit tag.
void writeFilterNumber(BitWriter& out, uint32_t value);

// Makes the filter code that asks the decoder to run a stage on the block
// that starts where the decoder is. Mirrors the decoder's definitions: a
// kind is defined once with its program and later invoked by number, and a
// block length equal to the definition's last one is not sent again.
class FilterCodeWriter29 {
 public:
  // A stream that does not continue the previous one: the decoder starts
  // without definitions.
  void reset();
  // The bytes that follow the filter symbol (or the PPMd escape code): the
  // first byte, the code length, the code.
  std::vector<uint8_t> callCode(const FilterStage29& stage, uint32_t blockLength);

 private:
  struct Definition {
    FilterKind29 kind;
    uint32_t oldLength;
  };
  std::vector<Definition> definitions_;
  uint32_t lastFilter_ = 0;
};

}  // namespace vek::pack

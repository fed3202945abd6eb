/*
 * Wraps the model's output in blocks: beginBlock() writes the header ahead of the range coder's
 * bytes in the same vector, and endBlock() codes its end mark through the model before flushing.
 */
#include "compress/ppm_encoder.h"

#include <algorithm>
#include <stdexcept>

#include "compress/ppm_block_header.h"

namespace vek::pack {

PpmEncoder::PpmEncoder() = default;
PpmEncoder::~PpmEncoder() = default;

void PpmEncoder::beginBlock(std::vector<uint8_t>& out, bool newModel, unsigned order, unsigned memoryMiB,
                            uint8_t escape) {
  if (!newModel && !model_.started()) throw std::logic_error("a PPMd block continues no model");
  PpmBlockHeader header{newModel, newModel ? ppmHeaderOrder(order) : order_, std::clamp(memoryMiB, 1u, 256u),
                        escape != escape_, escape};
  // escape_ changes only after the header has compared it with the new value.
  appendPpmBlockHeader(out, header);
  escape_ = escape;
  coder_.start(out);
  if (newModel) {
    order_ = header.order;
    model_.start(order_, header.memoryMiB << 20);
  }
}

void PpmEncoder::endBlock(uint8_t code) {
  model_.encode(escape_, coder_);
  model_.encode(code, coder_);
  coder_.flush();
}

}  // namespace vek::pack

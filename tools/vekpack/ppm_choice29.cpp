#include "ppm_choice29.h"

namespace vek::pack {

namespace {

struct ModelSettings {
  unsigned order;
  unsigned memoryMiB;
};

// Higher levels look at longer contexts with more memory; the reader needs
// as much memory as the writer.
constexpr ModelSettings kModelByLevel[] = {{4, 8}, {5, 16}, {6, 32}, {8, 48}, {12, 64}};

// A run of text this short is better left to LZ, which has nothing to learn.
constexpr size_t kShortestText = 256;

bool isTextByte(uint8_t byte) {
  // Tab, line feed, form feed, carriage return and escape appear in text;
  // other control codes hardly ever do.
  if (byte >= 0x20) return byte != 0x7F;
  return byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r' || byte == 0x1B;
}

}  // namespace

bool looksLikeText(const uint8_t* head, size_t size) {
  if (size < kShortestText) return false;
  for (size_t i = 0; i < size; i++) {
    if (!isTextByte(head[i])) return false;
  }
  return true;
}

PpmPlan29 choosePpm29(const PackOptions& options, const uint8_t* head, size_t headSize) {
  const bool wanted = options.ppm == PpmMode::Always || (options.ppm == PpmMode::Auto && looksLikeText(head, headSize));
  if (!wanted || options.method == 0) return {};
  const ModelSettings& model = kModelByLevel[options.method - 1];
  return {true, model.order, model.memoryMiB, options.solid};
}

}  // namespace vek::pack

/*
 * Stands in for the unpacker around the filter code: bytes go straight into the decoder's window
 * at the masked write position, and a write-out is caught in a temporary sink.
 */
#include "filter29_fixture.h"

#include "compress/filter_program29.h"
#include "memory_source.h"

namespace vek {

Filter29Test::Filter29Test() {
  decoder.prepareWindow(kWindowSize, false);
  // With no real size limit, a write-out is cut short only in a test that lowers this.
  decoder.expectedSize = UINT64_MAX;
}

bool Filter29Test::add(const FilterCode& code) { return addRaw(code.first(), code.bytes()); }

bool Filter29Test::addRaw(uint8_t first, const std::vector<uint8_t>& bytes) {
  return decoder.addFilterCode29(first, bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void Filter29Test::put(const std::vector<uint8_t>& bytes) {
  for (uint8_t b : bytes) {
    decoder.windowByte(decoder.writePos_) = b;
    decoder.writePos_ = (decoder.writePos_ + 1) & decoder.windowMask_;
  }
}

void Filter29Test::startAt(uint32_t pos) {
  decoder.writePos_ = pos;
  decoder.flushedPos_ = pos;
}

std::vector<uint8_t> Filter29Test::flush() {
  VectorSink sink;
  decoder.sink_ = &sink;
  decoder.flushWindow29();
  // The sink is a local, so the decoder must not keep its address past this call.
  decoder.sink_ = nullptr;
  return sink.bytes;
}

std::vector<FilterCall29> Filter29Test::pendingCalls() const {
  std::vector<FilterCall29> calls;
  for (size_t i = 0; i < decoder.filterCalls29_.size(); i++) {
    if (decoder.filterCalls29_[i].used) calls.push_back(decoder.filterCalls29_[i]);
  }
  return calls;
}

FilterCode standardCall(FilterKind29 kind, uint32_t start, uint32_t length) {
  FilterCode code;
  code.blockStart = start;
  code.hasLength = true;
  code.blockLength = length;
  // No flag announces a program, so the code's number, if set, must be one past the last
  // definition.
  code.program = pack::standardFilterProgram29(kind);
  return code;
}

}  // namespace vek

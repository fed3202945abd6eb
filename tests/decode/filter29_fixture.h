#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "decode/decoder.h"
#include "filter_code_writer.h"

namespace vek {

// Drives a decoder's method-2.9 filter machinery directly: filter code goes
// in as hand-built bytes, decoded data is put into the window as it is.
class Filter29Test : public ::testing::Test {
 protected:
  static constexpr uint32_t kWindowSize = 0x40000;

  Filter29Test();

  bool add(const FilterCode& code);
  bool addRaw(uint8_t first, const std::vector<uint8_t>& bytes);
  // Appends bytes at the write position, as decoding would.
  void put(const std::vector<uint8_t>& bytes);
  // Moves both the write and the flushed position, for a window that
  // starts empty elsewhere.
  void startAt(uint32_t pos);
  // One write-out; returns what went to the sink.
  std::vector<uint8_t> flush();
  void reset(bool solid) { decoder.resetFilters29(solid); }

  size_t definitions() const { return decoder.filterDefs29_.size(); }
  const FilterDef29& definition(size_t number) const { return decoder.filterDefs29_[number]; }
  // The pending calls in list order, free slots left out.
  std::vector<FilterCall29> pendingCalls() const;
  uint32_t writePos() const { return decoder.writePos_; }
  uint64_t produced() const { return decoder.producedSize_; }
  const uint8_t* filterMemory() const { return decoder.filterMemory_.get(); }

  Decoder decoder;
};

// A new definition of a standard kind, on `length` bytes at `start` ahead
// of the write position.
FilterCode standardCall(FilterKind29 kind, uint32_t start, uint32_t length);

}  // namespace vek

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "compress/block_encoder29.h"
#include "compress/compression_level.h"
#include "compress/filter_code29.h"
#include "compress/lz_parser.h"
#include "compress/match_finder.h"
#include "compress/ppm_encoder.h"

namespace vek::pack {

// The filters for the blocks of one entry.
struct FilterPlan29 {
  // Empty: no filter. Otherwise the decoder runs them in this order on
  // each block, so the data goes through them backwards first.
  std::vector<FilterStage29> stages;
  // Where the first block starts in the entry (after a file header, say);
  // blocks follow each other from there to the entry's end.
  uint64_t start = 0;
  // Small enough for the decoder's filter memory and its window.
  uint32_t blockSize = 0;
};

// An entry coded by the context model in a PPMd block instead of LZ.
struct PpmPlan29 {
  bool enabled = false;
  unsigned order = 0;
  unsigned memoryMiB = 0;
  // A later entry may continue the stream: the block then ends so that a
  // table set of the next entry can follow.
  bool solid = false;
};

// The method-2.9 packed data of a run's entries, one after another. An
// entry either continues the previous one's history, recent distances,
// table lengths and filter definitions (solid) or starts afresh; the
// window is allocated once for the whole run.
class StreamCompressor29 {
 public:
  StreamCompressor29(unsigned level, uint32_t windowSize);
  StreamCompressor29(const StreamCompressor29&) = delete;
  StreamCompressor29& operator=(const StreamCompressor29&) = delete;

  // `size` bytes follow through write(); size must not be 0. With `ppm`
  // enabled the filter is not used.
  void beginEntry(uint64_t size, bool continuing, const FilterPlan29& filter, const PpmPlan29& ppm = {});
  void write(const void* data, size_t size);
  // All the entry's bytes were written: sends what is pending and the end.
  void finishEntry();
  // Packed bytes ready so far; the caller takes them away.
  std::vector<uint8_t>& output() { return blocks_.output(); }

 private:
  bool filtering() const { return !filter_.stages.empty(); }
  void beginPpmBlock(bool continuing, const PpmPlan29& ppm);
  void finishPpmBlock();
  void transformReady(bool final);
  void transformBlock(uint64_t position, size_t size);
  void parseReady(bool final);
  void emitFilterCode();

  const CompressionLevel& level_;
  MatchFinder finder_;
  BlockEncoder29 blocks_;
  LzParser parser_;
  FilterCodeWriter29 filterCodes_;
  FilterPlan29 filter_;
  uint64_t entryStart_ = 0;
  uint64_t entryEnd_ = 0;
  uint64_t parsed_ = 0;
  uint64_t transformed_ = 0;
  uint64_t nextFilter_ = 0;
  std::vector<uint8_t> filterBuffer_;
  // The model goes on from entry to entry of a solid stream, as the
  // decoder's does.
  PpmEncoder ppm_;
  PpmPlan29 ppmPlan_;
  bool ppmStarted_ = false;
};

}  // namespace vek::pack

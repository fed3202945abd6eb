#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "compress/block_encoder.h"
#include "compress/compression_level.h"
#include "compress/lz_parser.h"
#include "compress/lz_token.h"
#include "compress/match_finder.h"
#include "compress/stream_parser.h"
#include "format/filter_kind.h"

namespace vek::pack {

// A filter for the blocks of one entry.
struct FilterPlan {
  bool enabled = false;
  FilterKind kind = KindE8E9;
  uint8_t channels = 0;  // delta only: 1 to 32
  // Bytes per filtered block; blocks follow each other from the entry's
  // start. Small enough that a block always fits the decoder's window.
  uint32_t blockSize = 0;
};

// The packed data of a run's entries, one after another. An entry either
// continues the previous one's history, recent distances and tables (solid)
// or starts afresh; the window is allocated once for the whole run.
class StreamCompressor {
 public:
  StreamCompressor(unsigned level, uint32_t windowSize);
  StreamCompressor(const StreamCompressor&) = delete;
  StreamCompressor& operator=(const StreamCompressor&) = delete;

  // `size` bytes follow through write(); size must not be 0.
  void beginEntry(uint64_t size, bool continuing, const FilterPlan& filter);
  void write(const void* data, size_t size);
  // All the entry's bytes were written: sends what is pending as the last
  // block.
  void finishEntry();
  // Packed bytes ready so far; the caller takes them away.
  std::vector<uint8_t>& output() { return blocks_.output(); }

 private:
  void transformReady(bool final);
  void parseReady(bool final);
  void emitFilterRecord();

  const CompressionLevel& level_;
  MatchFinder finder_;
  BlockEncoder blocks_;
  std::unique_ptr<StreamParser> parser_;
  FilterPlan filter_;
  uint64_t entryStart_ = 0;
  uint64_t entryEnd_ = 0;
  uint64_t parsed_ = 0;
  uint64_t transformed_ = 0;
  uint64_t nextFilter_ = 0;
  std::vector<uint8_t> deltaBuffer_;
};

}  // namespace vek::pack

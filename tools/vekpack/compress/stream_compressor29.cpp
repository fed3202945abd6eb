#include "compress/stream_compressor29.h"

#include <algorithm>
#include <cstring>

#include "compress/filter_transform.h"
#include "compress/filter_transform29.h"
#include "compress/lz_rules.h"

namespace vek::pack {

namespace {

// Input goes into the window in pieces of at most this size.
constexpr size_t kPiece = 1u << 20;
// Parsing stays this far behind the data that is known, so that matches
// are not cut short where the next piece will continue them.
constexpr uint64_t kLookahead = 257 + 8;
// Shorter blocks (an entry's tail) go unfiltered: the filter code would
// cost more than the filter could save.
constexpr uint64_t kSmallestFilteredBlock = 16;
// Escape codes of a PPMd block, and the escape byte of a fresh stream.
constexpr uint8_t kPpmTablesFollow = 0;
constexpr uint8_t kPpmEntryEnds = 2;
constexpr uint8_t kPpmEscape = 2;

}  // namespace

StreamCompressor29::StreamCompressor29(unsigned level, uint32_t windowSize)
    : level_(compressionLevel(level)),
      finder_(windowSize, level_.finder),
      blocks_(level_.tokensPerBlock),
      parser_(finder_, blocks_, level_, kLzRules29) {}

void StreamCompressor29::beginEntry(uint64_t size, bool continuing, const FilterPlan29& filter,
                                    const PpmPlan29& ppm) {
  entryStart_ = finder_.end();
  entryEnd_ = entryStart_ + size;
  parsed_ = transformed_ = entryStart_;
  filter_ = ppm.enabled ? FilterPlan29{} : filter;
  nextFilter_ = entryStart_ + filter.start;
  if (!continuing) {
    finder_.startHistory(entryStart_);
    parser_.reset();
    blocks_.forgetTables();
    filterCodes_.reset();
  }
  if (ppm.enabled) beginPpmBlock(continuing, ppm);
  ppmPlan_ = ppm;
}

void StreamCompressor29::beginPpmBlock(bool continuing, const PpmPlan29& ppm) {
  // A stream that does not continue starts a model of its own; so does one
  // whose model was made with other settings.
  const bool newModel = !continuing || !ppmStarted_ || ppm.order != ppmPlan_.order ||
                        ppm.memoryMiB != ppmPlan_.memoryMiB;
  BitWriter& bits = blocks_.bits();
  bits.alignToByte();
  // The escape byte stays the one a stream starts with.
  ppm_.beginBlock(bits.bytes(), newModel, ppm.order, ppm.memoryMiB, kPpmEscape);
  ppmStarted_ = true;
}

void StreamCompressor29::finishPpmBlock() {
  if (ppmPlan_.solid) {
    // Tables follow, which end the entry and announce new ones for the next.
    ppm_.endBlock(kPpmTablesFollow);
    blocks_.finishEntry();
  } else {
    ppm_.endBlock(kPpmEntryEnds);
  }
}

void StreamCompressor29::write(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const size_t piece = std::min(size, kPiece);
    std::memcpy(finder_.appendSpace(piece, parsed_), bytes, piece);
    finder_.appended(piece);
    if (ppmPlan_.enabled) {
      for (size_t i = 0; i < piece; i++) ppm_.encodeByte(bytes[i]);
      // Later LZ entries may refer back to these bytes; nothing parses them.
      // Hashing them waits for the next LZ entry, but never reaches back
      // beyond the window, whose older bytes the finder lets go.
      parsed_ = transformed_ = finder_.end();
      finder_.skipTo(parsed_ - finder_.maxDistance(parsed_));
    }
    bytes += piece;
    size -= piece;
    transformReady(false);
    parseReady(false);
  }
}

void StreamCompressor29::finishEntry() {
  if (ppmPlan_.enabled) {
    finishPpmBlock();
    return;
  }
  transformReady(true);
  parseReady(true);
  blocks_.finishEntry();
}

void StreamCompressor29::transformBlock(uint64_t position, size_t size) {
  uint8_t* block = finder_.at(position);
  const auto offset = static_cast<uint32_t>(position - entryStart_);
  filterBuffer_.resize(size);
  // The decoder undoes the first stage last.
  for (auto stage = filter_.stages.rbegin(); stage != filter_.stages.rend(); ++stage) {
    switch (stage->kind) {
      case StdE8:
      case StdE8E9:
        forwardE8Std29(block, size, offset, stage->kind == StdE8E9);
        continue;
      case StdItanium:
        forwardItanium29(block, size, offset);
        continue;
      case StdDelta:
        forwardDelta(block, filterBuffer_.data(), size, stage->r0);
        break;
      case StdRgb:
        forwardRgb29(block, filterBuffer_.data(), size, stage->r0 - 3, stage->r1);
        break;
      case StdAudio:
        forwardAudio29(block, filterBuffer_.data(), size, stage->r0);
        break;
      case StdNone:
        continue;
    }
    std::memcpy(block, filterBuffer_.data(), size);
  }
}

void StreamCompressor29::transformReady(bool final) {
  const uint64_t end = finder_.end();
  if (!filtering()) {
    transformed_ = end;
    return;
  }
  const uint64_t firstBlock = entryStart_ + filter_.start;
  while (transformed_ < end) {
    if (transformed_ < firstBlock) {
      transformed_ = std::min(firstBlock, end);
      continue;
    }
    const uint64_t length = std::min<uint64_t>(filter_.blockSize, entryEnd_ - transformed_);
    if (transformed_ + length > end && !final) break;
    if (length >= kSmallestFilteredBlock) transformBlock(transformed_, static_cast<size_t>(length));
    transformed_ += length;
  }
}

void StreamCompressor29::emitFilterCode() {
  const uint64_t length = std::min<uint64_t>(filter_.blockSize, entryEnd_ - parsed_);
  if (length >= kSmallestFilteredBlock) {
    for (const FilterStage29& stage : filter_.stages) {
      blocks_.addFilterCode(filterCodes_.callCode(stage, static_cast<uint32_t>(length)));
    }
  }
  nextFilter_ += filter_.blockSize;
}

void StreamCompressor29::parseReady(bool final) {
  const uint64_t known = std::min(transformed_, entryEnd_);
  const uint64_t stopAt = final ? known : (known > parsed_ + kLookahead ? known - kLookahead : parsed_);
  while (parsed_ < stopAt) {
    if (filtering() && parsed_ == nextFilter_) emitFilterCode();
    const uint64_t segmentEnd = filtering() ? std::min(nextFilter_, entryEnd_) : entryEnd_;
    const uint64_t limit = std::min(segmentEnd, known);
    parsed_ = parser_.parse(parsed_, std::min(stopAt, segmentEnd), limit);
  }
}

}  // namespace vek::pack

/*
 * Copies an entry's bytes into the window piece by piece, filters them there in place, and has a
 * parser turn them into tokens for the block encoder. Three positions chase each other: the
 * finder's end, transformed_ and parsed_, and none may overtake the one before it. An entry runs
 * through beginEntry, any number of writes and then finishEntry, which drains what the lookahead
 * and an incomplete filter block held back.
 */
#include "compress/stream_compressor.h"

#include <algorithm>
#include <cstring>

#include "compress/filter_transform.h"
#include "compress/optimal_parser.h"
#include "format/alphabet50.h"

namespace vek::pack {

namespace {

// Input goes into the window in pieces of at most this size.
constexpr size_t kPiece = 1u << 20;
// Parsing stays this far behind the data that is known, so that matches
// are not cut short where the next piece will continue them.
constexpr uint64_t kLookahead = kMaxCodedLength + 8;

uint32_t smallestFilteredBlock(FilterKind kind) {
  switch (kind) {
    case KindE8:
    case KindE8E9:
      return 5;
    case KindArm:
      return 4;
    default:
      return 1;
  }
}

// The priced parse searches a tree of its own: the finder only holds the
// bytes.
constexpr MatchFinder::Settings kBytesOnly = {8, 1, 0, 0, false};

std::unique_ptr<StreamParser> makeParser(MatchFinder& finder, uint32_t windowSize, BlockEncoder& blocks,
                                         const CompressionLevel& level) {
  if (level.optimal.passes != 0) return std::make_unique<OptimalParser>(finder, windowSize, blocks, level.optimal);
  return std::make_unique<LzParser>(finder, blocks, level, kLzRules50);
}

}  // namespace

// The members are initialised in the order the class declares them, which matters here: finder_
// and blocks_ read level_, and the parser is built on both.
StreamCompressor::StreamCompressor(unsigned level, uint32_t windowSize)
    : level_(compressionLevel(level)),
      finder_(windowSize, level_.optimal.passes != 0 ? kBytesOnly : level_.finder),
      blocks_(level_.smallestBlock != 0 ? level_.gatheredTokens : level_.tokensPerBlock, level_.smallestBlock),
      parser_(makeParser(finder_, windowSize, blocks_, level_)) {}

void StreamCompressor::beginEntry(uint64_t size, bool continuing, const FilterPlan& filter) {
  entryStart_ = finder_.end();
  entryEnd_ = entryStart_ + size;
  parsed_ = transformed_ = nextFilter_ = entryStart_;
  filter_ = filter;
  if (!continuing) {
    finder_.startHistory(entryStart_);
    parser_->reset();
    blocks_.forgetTables();
  }
}

void StreamCompressor::write(const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const size_t piece = std::min(size, kPiece);
    std::memcpy(finder_.appendSpace(piece, parsed_), bytes, piece);
    finder_.appended(piece);
    bytes += piece;
    size -= piece;
    // Filtering comes first because it overwrites the window: matches have to be found in the
    // filtered bytes, which are the ones that get coded.
    transformReady(false);
    parseReady(false);
  }
}

void StreamCompressor::finishEntry() {
  transformReady(true);
  parseReady(true);
  blocks_.finishEntry();
}

void StreamCompressor::transformReady(bool final) {
  const uint64_t end = finder_.end();
  if (!filter_.enabled) {
    transformed_ = end;
    return;
  }
  while (transformed_ < end) {
    const uint64_t length = std::min<uint64_t>(filter_.blockSize, entryEnd_ - transformed_);
    // A block is filtered only once it is whole. With blocks of 1000 bytes and 2500 of 5000 known,
    // two are done and the third waits for more input.
    if (transformed_ + length > end && !final) break;
    uint8_t* block = finder_.at(transformed_);
    const size_t size = static_cast<size_t>(std::min(length, end - transformed_));
    const auto offset = static_cast<uint32_t>(transformed_ - entryStart_);
    switch (filter_.kind) {
      case KindE8:
      case KindE8E9:
        forwardE8(block, size, offset, filter_.kind == KindE8E9);
        break;
      case KindArm:
        forwardArm(block, size, offset);
        break;
      case KindDelta:
        deltaBuffer_.resize(size);
        forwardDelta(block, deltaBuffer_.data(), size, filter_.channels);
        std::memcpy(block, deltaBuffer_.data(), size);
        break;
    }
    transformed_ += size;
  }
}

void StreamCompressor::emitFilterRecord() {
  const uint64_t length = std::min<uint64_t>(filter_.blockSize, entryEnd_ - parsed_);
  if (length >= smallestFilteredBlock(filter_.kind)) {
    blocks_.add({TokenKind::Filter, filter_.kind, filter_.channels, static_cast<uint32_t>(length), 0});
  }
  // This advances by a full block even for a short tail, so it can pass the entry's end;
  // parseReady therefore caps the segment at entryEnd_.
  nextFilter_ += filter_.blockSize;
}

void StreamCompressor::parseReady(bool final) {
  const uint64_t known = std::min(transformed_, entryEnd_);
  // Comparing by addition keeps the unsigned subtraction from wrapping; with too little data
  // ahead, stopAt equals parsed_ and nothing is parsed yet.
  const uint64_t stopAt = final ? known : (known > parsed_ + kLookahead ? known - kLookahead : parsed_);
  while (parsed_ < stopAt) {
    // The record has to precede its block's tokens. The equality test needs parsed_ to land
    // exactly on each block start, so both bounds given to the parser stop at segmentEnd.
    if (filter_.enabled && parsed_ == nextFilter_) emitFilterRecord();
    const uint64_t segmentEnd = filter_.enabled ? std::min(nextFilter_, entryEnd_) : entryEnd_;
    const uint64_t limit = std::min(segmentEnd, known);
    parsed_ = parser_->parse(parsed_, std::min(stopAt, segmentEnd), limit);
  }
}

}  // namespace vek::pack

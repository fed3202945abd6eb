#pragma once
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/grow_array.h"
#include "decode/bit_reader.h"
#include "decode/block_header50.h"
#include "decode/byte_stream.h"
#include "decode/filter29.h"
#include "decode/filter50.h"
#include "decode/huff_table.h"
#include "decode/ppm_model.h"
#include "decode/slots29.h"
#include "decode/split_window.h"

namespace vek {

class ThreadPool;
struct BlockSlot50;
struct BlockPass50;
struct DecodedItem;
struct MtCursor50;

// Turns the packed data of one entry back into its bytes. One decoder serves
// a whole run, so that the window and the tables of a solid archive carry
// over from entry to entry. The text model of method 2.9 reads its bytes
// from the decoder's input buffer.
class Decoder : private PpmByteSource {
 public:
  // The longest match, and so the room kept free before unwritten data.
  static constexpr uint32_t kMaxMatch = 4100;
  // Output goes out in pieces of at most this size.
  static constexpr uint32_t kWriteOutSize = 4u << 20;

  Decoder();
  ~Decoder();
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;

  // Makes the window at least `size` bytes (a power of two); it only grows.
  // With `keepContents` the bytes before the write position keep their
  // distance to it. Throws std::bad_alloc when no window can be had.
  void prepareWindow(uint32_t size, bool keepContents);
  // Decodes one entry from `input` to `output`; damaged data ends early or
  // decodes to wrong bytes, which the caller's checksum finds.
  void decode(ByteSource& input, ByteSink& output, uint32_t methodVersion, bool solid);

  uint32_t windowSize() const { return windowSize_; }
  // Whether the last method-5.0 decode ended with every block, the last
  // one too, ending exactly where its header said, inside the data. Damaged
  // data may decode differently by one thread and by several (a symbol
  // that runs past its block reads bits that are not the block's); such
  // data always can be told by this.
  bool endedInPlace() const { return endedInPlace_; }
  bool isSplit() const { return isSplit_; }
  // Fragments of a split window (for their sizes).
  const SplitWindow& splitWindow() const { return split_; }

  uint64_t expectedSize = 0;  // the entry's unpacked size, set before each decode
  uint32_t threadCount = 1;
  // Method 5.0 entries smaller than this decode on one thread even when
  // more may be used: their few blocks cost more to hand out and replay
  // than other threads save. Tests lower it to reach the threaded path.
  static constexpr uint64_t kThreadedMinSize = 2u << 20;
  uint64_t threadedMinSize = kThreadedMinSize;
  // Where window memory comes from; tests make it fail to get fragments.
  WindowAllocator allocateWindow = allocateZeroedWindow;

 private:
  // Drives the method-2.9 filter machinery directly.
  friend class Filter29Test;

  static constexpr int32_t kInputSize = 0x8000;
  // Method 2.9 writes the window out once less than this is free before
  // the unwritten data: more than its longest match (260 bytes in an LZ
  // block, 287 in a PPMd block), so that no match can reach the unwritten
  // data and make the full window look empty.
  static constexpr uint32_t kWriteOutMargin29 = 288;

  // Core.
  void resetState(bool solid);
  bool refillInput();
  uint8_t& windowByte(uint32_t pos) { return isSplit_ ? split_.at(pos) : window_[pos]; }
  // Each copies a match to window position `to` and returns the position after it.
  uint32_t copyMatch(uint32_t to, uint32_t length, uint32_t distance);
  // The same for a window known to be contiguous.
  uint32_t copyMatchInWindow(uint32_t to, uint32_t length, uint32_t distance);
  uint32_t copyMatchMasked(uint32_t to, uint32_t length, uint32_t distance);
  void growWindowKeeping(uint8_t* grown, uint32_t size);
  uint8_t* windowPiece(uint32_t pos, uint32_t length, uint32_t& pieceLength);
  void writeRange(uint32_t from, uint32_t to);
  void emitOutput(const uint8_t* bytes, size_t count);

  // Method 5.0.
  void decodeMethod50(bool solid);
  template <bool Split>
  void decodeSymbols50(bool solid);
  // The write-out check before each step: false when the entry's output
  // is complete.
  bool flushIfFull(uint32_t pos, uint32_t& flushLimit);
  uint32_t runEnd50(uint32_t pos, uint32_t flushLimit) const;
  bool readBlockHeader();
  bool readTables50();
  bool readFilterRecord(FilterRecord& record);
  void queueFilter(FilterRecord record);
  void flushWindow();
  // Copies `length` window bytes from `start` on, across the window's end.
  void copyWindowBytes(uint32_t start, uint32_t length, uint8_t* destination);
  void copyBlockOut(uint32_t start, uint32_t length);

  // Method 5.0 on several threads.
  void decodeMethod50Mt(bool solid);
  void prepareSlots();
  bool readChunk(MtCursor50& at);
  bool switchChunk(MtCursor50& at);
  void handOut(BlockPass50& pass, MtCursor50& at);
  // Starts the pool on the pass's blocks.
  void startPass(BlockPass50& pass);
  // How replaying a pass ended: go on with the next pass, read more data
  // for an incomplete block first, or end the entry.
  enum class PassEnd { Next, Incomplete, Done };
  // The pass the workers go on with, while the owner works through the
  // one before.
  struct NextPass {
    BlockPass50* pass;
    MtCursor50* at;
    bool allowed;  // its data is ready, or can be read into the other chunk
    bool started = false;
    bool ended = false;  // no more data could be read
  };
  PassEnd replayPass(BlockPass50& pass, BlockSlot50*& incomplete, bool& blocksInPlace, NextPass& nextPass);
  void startEarly(NextPass& nextPass);
  bool moveIncomplete(BlockSlot50& slot, BlockPass50& next, MtCursor50& at);
  bool refill(BlockSlot50* incomplete, BlockPass50& next, MtCursor50& at);
  bool applyItems(const BlockSlot50& slot);
  bool applyItemsAsDecoded(const BlockSlot50& slot);
  // Replays items; `literals` moves past the literals they held.
  bool applyItems(const DecodedItem* item, const DecodedItem* end, const uint8_t*& literals);
  void prefetchMatch(const DecodedItem* item, uint32_t pos) const;
  // Writes a run of literals with the write-out check before each; false
  // when the entry's output is complete.
  bool applyLiterals(const uint8_t* literals, uint32_t count, uint32_t& pos, uint32_t& flushLimit);
  bool decodeLargeBlock(BlockSlot50& slot);

  // Method 2.9.
  enum BlockKind29 : uint32_t { BlockLz = 0, BlockPpm = 1 };
  // How the decoding of one kind of block came to an end.
  enum class BlockRun29 {
    Switched,  // a block of the other kind follows
    Ended,     // the entry's data ends here (or cannot be read further)
    Full,      // the entry's output is complete
  };
  void decodeMethod29(bool solid);
  BlockRun29 decodeLzBlocks29();
  BlockRun29 decodePpmBlocks29();
  // The model's next byte, or -1 after a model error, which also resets
  // the model and makes the next block an LZ block.
  int decodePpmByte29();
  uint8_t nextByte() override;
  bool readFilterCodePpm();
  bool readTables29();
  bool readCodeLengths29();
  bool endOfBlock29();
  bool readFilterCode29();

  // Method 2.9 filters. Where a call's filtered data lies in filter memory.
  struct FilterResult29 {
    uint32_t offset;
    uint32_t size;
  };
  // Parses one filter code (first byte and code bytes) into a pending call;
  // false for code that cannot be right, which ends the entry.
  bool addFilterCode29(uint8_t first, const uint8_t* code, uint32_t length);
  FilterCall29* freeFilterCallSlot();
  void flushWindow29();
  void copyBlockToFilterMemory(uint32_t start, uint32_t length);
  // Runs a call on the block at the filter memory's start and frees its slot.
  FilterResult29 runFilterCall29(FilterCall29& call);
  void resetFilters29(bool solid);

  // Set for the length of one decode call.
  ByteSource* source_ = nullptr;
  ByteSink* sink_ = nullptr;
  ThreadPool* pool_;
  std::unique_ptr<uint8_t[]> inputBuffer_;
  BitReader input_;
  int32_t dataEnd_ = 0;
  int32_t safeLimit_ = 0;

  uint8_t* window_ = nullptr;  // the contiguous window; null when split
  SplitWindow split_;
  bool isSplit_ = false;
  uint32_t windowSize_ = 0;
  uint32_t windowMask_ = 0;
  uint32_t writePos_ = 0;
  uint32_t flushedPos_ = 0;
  uint32_t flushLimit_ = 0;
  uint64_t producedSize_ = 0;

  uint32_t repDist_[4] = {};
  uint32_t lastLength_ = 0;
  HuffTableSet tables_;

  BlockHeader50 block_;
  bool endedInPlace_ = false;
  GrowArray<FilterRecord> filters_;
  GrowArray<uint8_t> filterInput_;
  GrowArray<uint8_t> deltaOutput_;

  // Method 5.0 on several threads: the packed data in two chunks (blocks
  // are handed out from one while those from the other are still decoded),
  // and the slots its blocks are decoded in. Made on first use.
  std::unique_ptr<uint8_t[]> chunks_[2];
  std::unique_ptr<BlockSlot50[]> slots_;
  uint32_t slotCount_ = 0;
  uint32_t workerCount_ = 0;  // pool tasks per pass
  // The pass after the one being replayed, for the checks inside a block.
  NextPass* nextPass_ = nullptr;

  // Method 2.9: what a solid entry takes over from the previous one.
  uint32_t blockKind_ = BlockLz;
  bool tablesRead_ = false;
  uint8_t oldLengths29_[kAllCodeLengths29] = {};
  uint32_t ppmEscape_ = 2;
  uint32_t prevLowDist_ = 0;
  int32_t lowDistRepeat_ = 0;
  PpmModel ppm_;

  // Definitions persist across the entries of a solid archive; calls never
  // outlive an entry. Both memories are allocated on first use.
  GrowArray<FilterDef29> filterDefs29_;
  GrowArray<FilterCall29> filterCalls29_;
  uint32_t lastFilter29_ = 0;
  std::unique_ptr<uint8_t[]> filterMemory_;
  std::unique_ptr<uint8_t[]> filterCode_;
  GrowArray<uint8_t> filterProgram_;
  // Filter code as read from the stream, before it is parsed.
  GrowArray<uint8_t> filterCodeIn_;
};

// Copies `length` bytes (one to two pieces' worth) by the first and the
// last piece, which may cover each other; both are loaded before either is
// stored, so `in` and `out` must not overlap.
template <typename Piece>
inline void copyFirstAndLast(uint8_t* out, const uint8_t* in, uint32_t length) {
  Piece first;
  Piece last;
  std::memcpy(&first, in, sizeof first);
  std::memcpy(&last, in + length - sizeof last, sizeof last);
  std::memcpy(out, &first, sizeof first);
  std::memcpy(out + length - sizeof last, &last, sizeof last);
}

// The longest match must not reach the unwritten data: the output goes
// out once the room before it is no more than that. The limit equal to the
// position means nothing is waiting.
inline bool Decoder::flushIfFull(uint32_t pos, uint32_t& flushLimit) {
  if (((flushLimit - pos) & windowMask_) > kMaxMatch || flushLimit == pos) return true;
  writePos_ = pos;
  flushWindow();
  flushLimit = flushLimit_;
  return static_cast<int64_t>(producedSize_) <= static_cast<int64_t>(expectedSize);
}

// Where a run of symbols from `pos` on must stop for the write-out check
// and the window's end: a match begun before it ends before both. Near
// either, it is 0, and symbols are checked one at a time (a match may
// wrap to a position below any other bound).
inline uint32_t Decoder::runEnd50(uint32_t pos, uint32_t flushLimit) const {
  const uint32_t ahead = flushLimit == pos ? windowSize_ : (flushLimit - pos) & windowMask_;
  if (ahead <= kMaxMatch || windowSize_ <= kMaxMatch) return 0;
  const uint32_t beforeFlush = pos + (ahead - kMaxMatch);
  const uint32_t beforeEnd = windowSize_ - kMaxMatch;
  const uint32_t end = beforeFlush < beforeEnd ? beforeFlush : beforeEnd;
  return end > pos ? end : 0;
}

// Each output byte equals the one `distance` bytes before it. Away from the
// window's end the copy works on the memory directly.
inline uint32_t Decoder::copyMatch(uint32_t to, uint32_t length, uint32_t distance) {
  return isSplit_ ? copyMatchMasked(to, length, distance) : copyMatchInWindow(to, length, distance);
}

inline uint32_t Decoder::copyMatchInWindow(uint32_t to, uint32_t length, uint32_t distance) {
  // Copies in whole pieces may touch a piece's worth past the match.
  const uint32_t fastLimit = windowSize_ - kMaxMatch - 16;
  if (to >= fastLimit) return copyMatchMasked(to, length, distance);
  uint8_t* out = window_ + to;
  if (distance - 16 <= windowSize_ - 16) {
    // Whole 16-byte pieces, without a test of the length for most matches.
    // The source lies at least a piece before `out` or, when the window
    // has wrapped since, after it, where each piece reads its bytes before
    // any is written. The last piece may run past the match, over bytes
    // that may still be read or written out: they are held and put back.
    const uint32_t source = (to - distance) & windowMask_;
    if (source >= fastLimit) return copyMatchMasked(to, length, distance);
    const uint8_t* in = window_ + source;
    uint8_t after[16];
    std::memcpy(after, out + length, sizeof after);
    uint32_t i = 0;
    do {
      uint8_t piece[16];
      std::memcpy(piece, in + i, sizeof piece);
      std::memcpy(out + i, piece, sizeof piece);
      i += 16;
    } while (i < length);
    std::memcpy(out + length, after, sizeof after);
    return to + length;
  }
  const uint32_t source = to - distance;
  if (source >= fastLimit) return copyMatchMasked(to, length, distance);
  const uint8_t* in = window_ + source;
  if (distance < 8) {
    if (distance == 1) {
      // A run of one byte: whole words of it, the last ending with the match.
      const uint64_t word = *in * 0x0101010101010101ull;
      if (length >= 8) {
        for (uint32_t i = 0; i + 8 <= length; i += 8) std::memcpy(out + i, &word, 8);
        std::memcpy(out + length - 8, &word, 8);
      } else if (length >= 4) {
        std::memcpy(out, &word, 4);
        std::memcpy(out + length - 4, &word, 4);
      } else {
        std::memcpy(out, &word, 2);
        std::memcpy(out + length - 2, &word, 2);
      }
      return to + length;
    }
    // Overlapping: bytes written by the match are read again.
    for (uint32_t i = 0; i < length; i++) out[i] = in[i];
    return to + length;
  }
  // Most matches are short; every match is at least 2 bytes long.
  if (length < 8) {
    if (length >= 4) {
      copyFirstAndLast<uint32_t>(out, in, length);
    } else {
      copyFirstAndLast<uint16_t>(out, in, length);
    }
    return to + length;
  }
  // Eight bytes at a time are safe: each group reads bytes at least eight
  // back, which are written already. The last group ends with the match;
  // the bytes it writes again get the values they have.
  uint32_t i = 0;
  for (; i + 8 <= length; i += 8) copyFirstAndLast<uint64_t>(out + i, in + i, 8);
  if (i < length) copyFirstAndLast<uint64_t>(out + length - 8, in + length - 8, 8);
  return to + length;
}

}  // namespace vek

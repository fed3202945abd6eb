#include <algorithm>
#include <cstring>

#include "base/thread_pool.h"
#include "decode/block_slot50.h"
#include "decode/decoder.h"
#include "decode/symbols50.h"

namespace vek {

namespace {

// Packed data is read in chunks of this size, a multiple of the decryption
// block size; the spare room behind it lets readers look past the data.
constexpr int32_t kChunkSize = 0x400000;
constexpr size_t kChunkAllocation = kChunkSize + 0x400;
constexpr int32_t kDecryptionBlock = 16;
// A block is handed out only with this much data from its start: its
// header and tables are shorter, so only its symbols can run past the data.
constexpr int32_t kMinHandOut = 1024;
// Larger blocks are decoded straight into the window: their items would
// take more memory than they save time.
constexpr int32_t kLargeBlock = 0x60000;
// How often the owner looks whether the workers are done with their pass,
// in items replayed or bytes decoded in place: a block takes long enough
// for a worker to sit idle through much of it.
constexpr uintptr_t kStartCheckItems = 2048;
constexpr uint32_t kStartCheckBytes = 16384;
// The fewest blocks a pass holds, whatever the number of threads.
constexpr uint32_t kMinPassBlocks = 16;

void decodeTask(void* pass) { decodeUntaken(*static_cast<BlockPass50*>(pass)); }

}  // namespace

void Decoder::prepareSlots() {
  for (auto& chunk : chunks_) {
    if (!chunk) chunk.reset(new uint8_t[kChunkAllocation]());
  }
  const uint32_t threads = std::min(threadCount, pool_->maxThreads());
  workerCount_ = std::max(threads - 1, 1u);
  // Two passes of four blocks per thread, and at least sixteen: workers
  // decode one while the owner replays the other, and with few threads a
  // longer pass lets a worker get further ahead of an owner that decodes
  // blocks in place.
  const uint32_t slots = 2 * std::max(4 * threads, kMinPassBlocks);
  if (slotCount_ != slots) {
    slots_.reset(new BlockSlot50[slots]());
    slotCount_ = slots;
  }
}

// Reads until at least kMinHandOut bytes are there or the data ends;
// false when nothing is left to decode.
bool Decoder::readChunk(MtCursor50& at) {
  for (;;) {
    const int32_t wanted = (kChunkSize - at.data) & ~(kDecryptionBlock - 1);
    at.lastRead = source_->readPacked(at.chunk + at.data, static_cast<size_t>(wanted));
    if (at.lastRead < 0) return false;
    at.data += static_cast<int32_t>(at.lastRead);
    if (at.data == 0) return false;
    if (at.lastRead > 0 && at.data < kMinHandOut) continue;
    if (at.start < at.data) return true;
    if (at.lastRead == 0) return false;
  }
}

namespace {

// Whether a block ending at `end` is decoded to its end from the data in
// the chunk: decoding stops short of the data's end while more may come.
bool endsInData(int32_t end, const MtCursor50& at) { return end <= at.data - kSlotDataMargin; }

// Whether the block at `at.start` should wait for more data before it is
// handed out: a small block that the data does not hold to its end, while
// more data may come. A large one is decoded in place, as far as the data
// goes.
bool waitsForData(const BlockHeader50& header, const MtCursor50& at) {
  const int32_t end = at.start + header.blockStart + header.blockSize;
  return at.lastRead != 0 && header.blockSize <= kLargeBlock && !endsInData(end, at);
}

// The same for the block after those handed out, whose header is not read
// yet; one that cannot be read is left to the next hand-out.
bool nextBlockWaits(const MtCursor50& at) {
  BitReader reader{at.chunk + at.start, 0, 0};
  BlockHeader50 header;
  return readBlockHeader50(reader, header) && waitsForData(header, at);
}

}  // namespace

// Reads more data into the other chunk, behind what is left of this one:
// the blocks still decoded from this chunk keep their data. The caller
// makes sure that no block still to be decoded reads the other chunk.
bool Decoder::switchChunk(MtCursor50& at) {
  uint8_t* const other = at.chunk == chunks_[0].get() ? chunks_[1].get() : chunks_[0].get();
  const int32_t left = at.data - at.start;
  if (left > 0) std::memcpy(other, at.chunk + at.start, static_cast<size_t>(left));
  at.chunk = other;
  at.start = 0;
  at.data = std::max(left, 0);
  at.needsRead = false;
  return readChunk(at);
}

void Decoder::handOut(BlockPass50& pass, MtCursor50& at) {
  uint8_t* const chunk = at.chunk;
  pass.count = 0;
  pass.headerFailed = false;
  pass.lastBlock = false;
  pass.runsPastData = false;
  at.needsRead = false;
  for (uint32_t i = 0; i < pass.size; i++) {
    BlockSlot50& slot = pass.slots[i];
    if (slot.incomplete) {
      slot.dataSize = at.data;
    } else {
      slot.reader = BitReader{chunk + at.start, 0, 0};
      slot.dataSize = at.data - at.start;
      if (slot.dataSize == 0) break;
      slot.damaged = false;
      slot.headerRead = false;
      slot.tablesDone = false;
    }
    slot.incomplete = false;
    slot.noDataLeft = at.lastRead == 0;
    slot.ownerDecodes = false;
    slot.itemsReady.store(false, std::memory_order_relaxed);
    slot.itemsShown.store(0, std::memory_order_relaxed);
    if (!slot.headerRead) {
      if (!readBlockHeader50(slot.reader, slot.header)) {
        pass.headerFailed = true;
        break;
      }
      slot.headerRead = true;
      // Such a block waits for the next pass, which can read the rest into
      // the other chunk without waiting for this one to be done.
      if (pass.count != 0 && waitsForData(slot.header, at)) {
        slot.headerRead = false;
        at.needsRead = true;
        break;
      }
      if (!slot.header.hasTables && at.previous != &slot) {
        readSlotTables(*at.previous);
        std::memcpy(&slot.tables, &at.previous->tables, sizeof slot.tables);
      }
    }
    at.previous = &slot;
    slot.large = slot.header.blockSize > kLargeBlock;
    at.start += slot.header.blockStart + slot.header.blockSize;
    pass.runsPastData = pass.runsPastData || !endsInData(at.start, at);
    pass.count++;
    pass.lastBlock = slot.header.isLastBlock;
    if ((at.data >= at.start && slot.header.isLastBlock) || at.data - at.start < kMinHandOut) {
      at.needsRead = at.data - at.start < kMinHandOut;
      return;
    }
  }
  if (pass.count == pass.size) at.needsRead = nextBlockWaits(at);
}

void Decoder::startPass(BlockPass50& pass) {
  pass.taken.store(0, std::memory_order_relaxed);
  uint32_t small = 0;
  for (uint32_t i = 0; i < pass.count; i++) small += pass.slots[i].large ? 0 : 1;
  // A pass of one block is decoded in place by the owner.
  if (small == 0 || pass.count == 1) return;
  // The owner replays and decodes in place beside the workers: one worker
  // fewer leaves it a whole processor.
  const uint32_t tasks = std::min(small, workerCount_);
  for (uint32_t i = 0; i < tasks; i++) pool_->addTask(decodeTask, &pass);
  pool_->start();
}

// Hands out and starts the next pass once the workers have finished this
// one, if it may go ahead.
void Decoder::startEarly(NextPass& nextPass) {
  if (!nextPass.allowed || nextPass.started) return;
  // The data is read while the workers still decode, so that they need
  // not wait for it.
  if (nextPass.at->needsRead && !switchChunk(*nextPass.at)) {
    nextPass.allowed = false;
    nextPass.ended = true;
    return;
  }
  if (!pool_->batchFinished()) return;
  // Raises what a task raised.
  pool_->waitAll();
  handOut(*nextPass.pass, *nextPass.at);
  startPass(*nextPass.pass);
  nextPass.started = true;
}

// The owner goes through the pass in order while the workers decode it.
// A block no worker has taken yet is decoded in place. When a worker is
// still at the block, the owner replays its items as they come, and takes
// the block after it for itself, as the worker would take it next and the
// owner would wait for that one too.
Decoder::PassEnd Decoder::replayPass(BlockPass50& pass, BlockSlot50*& incomplete, bool& blocksInPlace,
                                     NextPass& nextPass) {
  nextPass_ = &nextPass;
  for (uint32_t i = 0; i < pass.count; i++) {
    BlockSlot50& slot = pass.slots[i];
    const bool inPlace = slot.large || slot.ownerDecodes || takeForOwner(pass, i);
    bool more;
    if (inPlace) {
      more = decodeLargeBlock(slot);
    } else if (slot.itemsReady.load(std::memory_order_acquire)) {
      more = applyItems(slot);
    } else {
      if (i + 1 < pass.count && takeForOwner(pass, i + 1)) pass.slots[i + 1].ownerDecodes = true;
      more = applyItemsAsDecoded(slot);
    }
    if (!more || slot.damaged) return PassEnd::Done;
    startEarly(nextPass);
    if (slot.incomplete) {
      incomplete = &slot;
      return PassEnd::Incomplete;
    }
    if (slot.header.isLastBlock) {
      endedInPlace_ = blocksInPlace && blockEndsHere50(slot.reader, slot.header) &&
                      readerWithin(slot.reader, slot.dataSize);
      return PassEnd::Done;
    }
    blocksInPlace = blocksInPlace && blockEndsHere50(slot.reader, slot.header);
  }
  return pass.headerFailed ? PassEnd::Done : PassEnd::Next;
}

// The rest of an incomplete block moves to the chunk's start and into the
// first slot of the next pass, to be finished after the next read; false
// when nothing of it is left. The slot keeps its items and its flag until
// it is replayed.
bool Decoder::moveIncomplete(BlockSlot50& slot, BlockPass50& next, MtCursor50& at) {
  uint8_t* const chunk = at.chunk;
  const int32_t from = static_cast<int32_t>(slot.reader.buffer - chunk) + slot.reader.pos;
  if (at.data <= from) return false;
  std::memmove(chunk, chunk + from, static_cast<size_t>(at.data - from));
  slot.header.blockSize += slot.header.blockStart - slot.reader.pos;
  slot.header.blockStart = 0;
  slot.reader.buffer = chunk;
  slot.reader.pos = 0;
  moveBlock(next.slots[0], slot);
  at.previous = &next.slots[0];
  at.start = 0;
  at.data -= from;
  return true;
}

namespace {

// Lets no batch outlive the decode call that started it, also when an
// error unwinds through it.
class BatchGuard {
 public:
  explicit BatchGuard(ThreadPool& pool) : pool_(pool) {}
  ~BatchGuard() { pool_.finishQuietly(); }
  BatchGuard(const BatchGuard&) = delete;
  BatchGuard& operator=(const BatchGuard&) = delete;

 private:
  ThreadPool& pool_;
};

}  // namespace

// Makes the data for the next pass ready: an incomplete block's rest, or
// too little data for a block, moves to the chunk's start before the next
// read. False when the entry ends.
bool Decoder::refill(BlockSlot50* incomplete, BlockPass50& next, MtCursor50& at) {
  if (incomplete != nullptr) return moveIncomplete(*incomplete, next, at) && readChunk(at);
  const int32_t left = at.data - at.start;
  if (left < 0) return false;
  if (left >= kMinHandOut && !at.needsRead) return true;
  return switchChunk(at);
}

void Decoder::decodeMethod50Mt(bool solid) {
  prepareSlots();
  resetState(solid);
  endedInPlace_ = false;
  BlockSlot50* const slots = slots_.get();
  for (uint32_t i = 0; i < slotCount_; i++) {
    slots[i].large = false;
    slots[i].incomplete = false;
  }
  // A solid entry's first block may go on with the previous entry's tables.
  std::memcpy(&slots[0].tables, &tables_, sizeof tables_);
  const uint32_t perPass = slotCount_ / 2;
  BlockPass50 passes[2] = {{slots, perPass}, {slots + perPass, perPass}};
  BlockPass50* current = &passes[0];
  BlockPass50* next = &passes[1];
  MtCursor50 at{chunks_[0].get(), 0, 0, 0, &slots[0]};
  bool blocksInPlace = true;
  BatchGuard guard(*pool_);

  if (readChunk(at)) {
    handOut(*current, at);
    startPass(*current);
    for (;;) {
      BlockSlot50* const last = at.previous;
      // Workers go on with the next pass once they are done with this
      // one, while the owner still works through it, when its data is in
      // the chunk or can be read into the other one. A block of this pass
      // that cannot be finished before the next read has its rest moved
      // once it is done, in this chunk.
      const bool readable = !at.needsRead || (at.lastRead != 0 && !current->runsPastData);
      NextPass nextPass{next, &at, !current->headerFailed && !current->lastBlock && readable};
      BlockSlot50* incomplete = nullptr;
      const PassEnd end = replayPass(*current, incomplete, blocksInPlace, nextPass);
      if (end == PassEnd::Done) {
        // The blocks handed out after this pass are not wanted.
        at.previous = last;
        break;
      }
      if (nextPass.ended) break;
      if (!nextPass.started) {
        pool_->waitAll();
        if (!refill(incomplete, *next, at)) break;
        handOut(*next, at);
        startPass(*next);
      }
      if (incomplete != nullptr) incomplete->incomplete = false;
      std::swap(current, next);
    }
  }
  pool_->finishQuietly();
  flushWindow();
  // A following solid entry goes on with the last block's tables.
  std::memcpy(&tables_, &at.previous->tables, sizeof tables_);
}

bool Decoder::applyLiterals(const uint8_t* literals, uint32_t count, uint32_t& pos, uint32_t& flushLimit) {
  for (uint32_t n = 0; n < count; n++) {
    pos &= windowMask_;
    if (!flushIfFull(pos, flushLimit)) return false;
    window_[pos++] = literals[n];
  }
  return true;
}

namespace {

// Most runs are short: they are copied without a library call, by their
// first and last piece, and never past their end, where the window may
// still hold bytes that a long match reads.
inline void copyRun(uint8_t* out, const uint8_t* in, uint32_t count) {
  if (count >= 16) {
    std::memcpy(out, in, count);
  } else if (count >= 8) {
    copyFirstAndLast<uint64_t>(out, in, count);
  } else if (count >= 4) {
    copyFirstAndLast<uint32_t>(out, in, count);
  } else if (count >= 2) {
    copyFirstAndLast<uint16_t>(out, in, count);
  } else {
    *out = *in;
  }
}

}  // namespace

// A match's source is mostly far back in the window and not in the cache;
// replaying leaves nothing to do while it loads, so the source of the match
// two items on is fetched early. Its position is guessed from the lengths
// before it.
inline void Decoder::prefetchMatch(const DecodedItem* item, uint32_t pos) const {
  const DecodedItem& ahead = item[2];
  if (ahead.kind != DecodedItem::Match) return;
  const auto length = [this](const DecodedItem& step) {
    return step.kind == DecodedItem::RepeatLast ? lastLength_ : step.length;
  };
  const uint32_t at = pos + item->literals + length(*item) + item[1].literals + length(item[1]) + ahead.literals;
  __builtin_prefetch(window_ + ((at - ahead.value) & windowMask_));
}

bool Decoder::applyItems(const DecodedItem* item, const DecodedItem* const end, const uint8_t*& literalsAt) {
  uint32_t pos = writePos_;
  uint32_t flushLimit = flushLimit_;
  const uint32_t mask = windowMask_;
  const uint8_t* literals = literalsAt;
  for (; item != end; item++) {
    // Workers that ran out of blocks get the next pass without waiting
    // for the end of this block.
    if ((reinterpret_cast<uintptr_t>(item) & (kStartCheckItems * sizeof *item - 1)) == 0) startEarly(*nextPass_);
    if (end - item > 2) prefetchMatch(item, pos);
    const uint32_t run = item->literals;
    if (run != 0) {
      // Away from the window's end and the write-out limit no check before
      // a literal can fire, and the run goes in one piece.
      if (((flushLimit - pos) & mask) >= kMaxMatch + run && pos + run <= windowSize_) {
        copyRun(window_ + pos, literals, run);
        pos += run;
      } else if (!applyLiterals(literals, run, pos, flushLimit)) {
        return false;
      }
      literals += run;
    }
    if (item->kind == DecodedItem::Literals) continue;
    pos &= mask;
    if (!flushIfFull(pos, flushLimit)) return false;
    switch (item->kind) {
      case DecodedItem::Match:
        repDist_[3] = repDist_[2];
        repDist_[2] = repDist_[1];
        repDist_[1] = repDist_[0];
        repDist_[0] = item->value;
        lastLength_ = item->length;
        pos = copyMatchInWindow(pos, item->length, item->value);
        break;
      case DecodedItem::RepeatLast:
        if (lastLength_ != 0) pos = copyMatchInWindow(pos, lastLength_, repDist_[0]);
        break;
      case DecodedItem::RepeatDist: {
        const uint32_t index = item->value;
        const uint32_t distance = repDist_[index];
        for (uint32_t i = index; i > 0; i--) repDist_[i] = repDist_[i - 1];
        repDist_[0] = distance;
        lastLength_ = item->length;
        pos = copyMatchInWindow(pos, item->length, distance);
        break;
      }
      case DecodedItem::Filter: {
        const DecodedItem& rest = item[1];
        FilterRecord record;
        record.kind = static_cast<uint8_t>(item->length);
        record.blockStart = item->value;
        record.channels = static_cast<uint8_t>(rest.length);
        record.blockLength = rest.value;
        record.nextWindow = false;
        item++;
        writePos_ = pos;
        queueFilter(record);
        flushLimit = flushLimit_;
        break;
      }
      case DecodedItem::Literals:
      case DecodedItem::FilterRest:
        break;  // a run alone is written above; a filter's rest with its start
    }
  }
  writePos_ = pos;
  literalsAt = literals;
  return true;
}

bool Decoder::applyItems(const BlockSlot50& slot) {
  const uint8_t* literals = slot.items.literals();
  return applyItems(slot.items.begin(), slot.items.end(), literals);
}

// Replays the items of a block that a worker is still decoding as far as
// they are shown, so that the replay is done soon after the decoding.
bool Decoder::applyItemsAsDecoded(const BlockSlot50& slot) {
  uint32_t done = 0;
  size_t literalsDone = 0;
  for (;;) {
    if (slot.itemsReady.load(std::memory_order_acquire)) {
      const uint8_t* literals = slot.items.literals() + literalsDone;
      return applyItems(slot.items.begin() + done, slot.items.end(), literals);
    }
    const uint32_t shown = slot.itemsShown.load(std::memory_order_acquire);
    if (shown > done) {
      const uint8_t* literals = slot.shownLiterals + literalsDone;
      if (!applyItems(slot.shownItems + done, slot.shownItems + shown, literals)) return false;
      literalsDone = static_cast<size_t>(literals - slot.shownLiterals);
      done = shown;
    } else if (pool_->batchFinished()) {
      // Raises what the task that held the block raised.
      pool_->waitAll();
    } else {
      ThreadPool::yieldProcessor();
    }
  }
}

bool Decoder::decodeLargeBlock(BlockSlot50& slot) {
  if (!readSlotTables(slot)) return false;
  const BlockHeader50& header = slot.header;
  if (slot.reader.pos > header.blockStart + header.blockSize) {
    slot.damaged = true;
    return false;
  }
  const int32_t blockEnd = header.blockStart + header.blockSize - 1;
  const int32_t dataLimit = slot.dataSize - kSlotDataMargin;
  const int32_t limit = std::min(blockEnd, dataLimit);
  const HuffTableSet& tables = slot.tables;
  CachedBitReader in(slot.reader);
  uint32_t pos = writePos_;
  uint32_t flushLimit = flushLimit_;
  const uint32_t mask = windowMask_;
  uint8_t* const window = window_;
  bool more = true;
  for (;;) {
    pos &= mask;
    if (in.pos() >= limit) {
      const BitReader at = in.reader();
      if (blockFinished50(at, header)) break;
      if ((at.pos >= dataLimit && !slot.noDataLeft) || at.pos > slot.dataSize) {
        slot.incomplete = true;
        break;
      }
    }
    if (!flushIfFull(pos, flushLimit)) {
      more = false;
      break;
    }
    const uint32_t runEnd = std::min(runEnd50(pos, flushLimit), pos + kStartCheckBytes);
    // Not before each symbol near the window's end or the write-out limit.
    if (runEnd != 0) startEarly(*nextPass_);
    do {
      in.ensure(kMainStepBits);
      uint32_t lengthBits = 0;
      const uint32_t symbol = decodeMainStep50(in, tables.main, lengthBits);
      if (symbol < 256) {
        window[pos++] = static_cast<uint8_t>(symbol);
      } else if (symbol >= kSymbolMatch0) {
        uint32_t length = lengthFromSlot(symbol - kSymbolMatch0, lengthBits);
        in.ensure(kDistanceBits);
        const uint32_t distance = readDistance(in, tables.dist, tables.lowDist);
        length += lengthBonus(distance);
        repDist_[3] = repDist_[2];
        repDist_[2] = repDist_[1];
        repDist_[1] = repDist_[0];
        repDist_[0] = distance;
        lastLength_ = length;
        pos = copyMatchInWindow(pos, length, distance);
      } else if (symbol >= kSymbolRepeat0) {
        const uint32_t index = symbol - kSymbolRepeat0;
        const uint32_t distance = repDist_[index];
        for (uint32_t i = index; i > 0; i--) repDist_[i] = repDist_[i - 1];
        repDist_[0] = distance;
        in.ensure(kMaxCodeBits + kLengthExtraBits);
        const uint32_t length = readRepeatLength(in, tables.repLen);
        lastLength_ = length;
        pos = copyMatchInWindow(pos, length, distance);
      } else if (symbol == kSymbolLastLength) {
        if (lastLength_ != 0) pos = copyMatchInWindow(pos, lastLength_, repDist_[0]);
      } else {
        BitReader at = in.reader();
        FilterRecord record;
        readFilterRecord50(at, record);
        in = CachedBitReader(at);
        writePos_ = pos;
        queueFilter(record);
        flushLimit = flushLimit_;
        break;
      }
    } while (pos < runEnd && in.pos() < limit);
  }
  slot.reader = in.reader();
  writePos_ = pos;
  return more;
}

}  // namespace vek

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
// Larger blocks are decoded straight into the window, and so is every block
// after them: their items would take more memory than they save time.
constexpr int32_t kLargeBlock = 0x20000;

// The slots that one pool task decodes, in stream order.
struct SlotGroup {
  BlockSlot50* first;
  uint32_t count;
};

void decodeGroup(void* argument) {
  const auto* group = static_cast<const SlotGroup*>(argument);
  for (uint32_t i = 0; i < group->count; i++) decodeBlockItems(group->first[i]);
}

}  // namespace

void Decoder::prepareSlots() {
  if (!chunk_) chunk_.reset(new uint8_t[kChunkAllocation]());
  const uint32_t threads = std::min(threadCount, pool_->maxThreads());
  if (slotCount_ != 2 * threads) {
    slots_.reset(new BlockSlot50[2 * threads]());
    slotCount_ = 2 * threads;
  }
}

// Reads until at least kMinHandOut bytes are there or the data ends;
// false when nothing is left to decode.
bool Decoder::readChunk(int32_t& data, int32_t start, int64_t& lastRead) {
  for (;;) {
    const int32_t wanted = (kChunkSize - data) & ~(kDecryptionBlock - 1);
    lastRead = source_->readPacked(chunk_.get() + data, static_cast<size_t>(wanted));
    if (lastRead < 0) return false;
    data += static_cast<int32_t>(lastRead);
    if (data == 0) return false;
    if (lastRead > 0 && data < kMinHandOut) continue;
    if (start < data) return true;
    if (lastRead == 0) return false;
  }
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
  uint8_t* const chunk = chunk_.get();
  const uint32_t threads = slotCount_ / 2;
  SlotGroup groups[ThreadPool::kMaxThreads];

  int32_t data = 0;
  int32_t start = 0;
  int64_t lastRead = 0;
  bool done = false;
  bool largeMode = false;
  bool blocksInPlace = true;
  // The slot that holds the block before the next one handed out: a block
  // without tables decodes with that block's tables.
  BlockSlot50* previous = &slots[0];
  bool read = true;
  while (!done) {
    if (read && !readChunk(data, start, lastRead)) break;
    read = false;

    uint32_t count = 0;
    uint32_t mtCount = 0;
    for (uint32_t i = 0; i < slotCount_; i++) {
      BlockSlot50& slot = slots[i];
      if (slot.incomplete) {
        slot.dataSize = data;
      } else {
        slot.reader = BitReader{chunk + start, 0, 0};
        slot.dataSize = data - start;
        if (slot.dataSize == 0) break;
        slot.damaged = false;
        slot.headerRead = false;
        slot.tablesDone = false;
      }
      slot.incomplete = false;
      slot.noDataLeft = lastRead == 0;
      if (!slot.headerRead) {
        if (!readBlockHeader50(slot.reader, slot.header)) {
          done = true;
          break;
        }
        slot.headerRead = true;
        if (!slot.header.hasTables && previous != &slot) {
          readSlotTables(*previous);
          std::memcpy(&slot.tables, &previous->tables, sizeof slot.tables);
        }
      }
      previous = &slot;
      // Set afresh for every block: a slot keeps its flag from its last use.
      slot.large = largeMode || slot.header.blockSize > kLargeBlock;
      largeMode = slot.large;
      if (!slot.large) mtCount++;
      start += slot.header.blockStart + slot.header.blockSize;
      count++;
      if ((data >= start && slot.header.isLastBlock) || data - start < kMinHandOut) break;
    }

    if (count == 1 && mtCount == 1) {
      decodeBlockItems(slots[0]);
    } else if (mtCount > 0) {
      const uint32_t per = (mtCount + threads - 1) / threads;
      uint32_t groupCount = 0;
      for (uint32_t first = 0; first < mtCount; first += per) {
        groups[groupCount] = {&slots[first], std::min(per, mtCount - first)};
        pool_->addTask(decodeGroup, &groups[groupCount]);
        groupCount++;
      }
      pool_->waitAll();
    }

    for (uint32_t i = 0; i < count; i++) {
      BlockSlot50& slot = slots[i];
      const bool more = slot.large ? decodeLargeBlock(slot) : applyItems(slot);
      if (!more || slot.damaged) {
        done = true;
        break;
      }
      if (slot.incomplete) {
        const int32_t at = static_cast<int32_t>(slot.reader.buffer - chunk) + slot.reader.pos;
        if (data <= at) {
          done = true;
          break;
        }
        // The block's rest moves to the chunk's start, to be finished after
        // the next read.
        std::memmove(chunk, chunk + at, static_cast<size_t>(data - at));
        slot.header.blockSize += slot.header.blockStart - slot.reader.pos;
        slot.header.blockStart = 0;
        slot.reader.buffer = chunk;
        slot.reader.pos = 0;
        if (i != 0) {
          moveBlock(slots[0], slot);
          slot.incomplete = false;
        }
        previous = &slots[0];
        start = 0;
        data -= at;
        read = true;
        break;
      }
      if (slot.header.isLastBlock) {
        endedInPlace_ = blocksInPlace && slot.reader.pos <= slot.dataSize;
        done = true;
        break;
      }
      blocksInPlace = blocksInPlace && blockEndsHere50(slot.reader, slot.header);
    }
    if (done || read) continue;

    const int32_t left = data - start;
    if (left < 0) break;
    if (left < kMinHandOut) {
      std::memmove(chunk, chunk + start, static_cast<size_t>(left));
      start = 0;
      data = left;
      read = true;
    }
  }
  flushWindow();
  // A following solid entry goes on with the last block's tables.
  std::memcpy(&tables_, &previous->tables, sizeof tables_);
}

bool Decoder::flushIfFull(uint32_t pos, uint32_t& flushLimit) {
  if (((flushLimit - pos) & windowMask_) >= kMaxMatch || flushLimit == pos) return true;
  writePos_ = pos;
  flushWindow();
  flushLimit = flushLimit_;
  return static_cast<int64_t>(producedSize_) <= static_cast<int64_t>(expectedSize);
}

bool Decoder::applyItems(const BlockSlot50& slot) {
  uint32_t pos = writePos_;
  uint32_t flushLimit = flushLimit_;
  const uint32_t mask = windowMask_;
  uint8_t* const window = window_;
  const DecodedItem* const end = slot.items.end();
  for (const DecodedItem* item = slot.items.begin(); item != end; item++) {
    pos &= mask;
    if (!flushIfFull(pos, flushLimit)) return false;
    switch (item->kind) {
      case DecodedItem::Literals: {
        const uint32_t count = item->length + 1u;
        // Each literal has its own write-out check, as when decoding
        // directly; away from the limit none of them can fire.
        const bool clear = ((flushLimit - pos) & mask) >= kMaxMatch + 4 && pos + 4 <= windowSize_;
        if (clear && count == 4) {
          for (uint32_t n = 0; n < 4; n++) window[pos + n] = static_cast<uint8_t>(item->value >> (8 * n));
          pos += 4;
          break;
        }
        for (uint32_t n = 0; n < count; n++) {
          if (n > 0 && !clear) {
            pos &= mask;
            if (!flushIfFull(pos, flushLimit)) return false;
          }
          window[pos++] = static_cast<uint8_t>(item->value >> (8 * n));
        }
        break;
      }
      case DecodedItem::Match:
        repDist_[3] = repDist_[2];
        repDist_[2] = repDist_[1];
        repDist_[1] = repDist_[0];
        repDist_[0] = item->value;
        lastLength_ = item->length;
        pos = copyMatch(pos, item->length, item->value);
        break;
      case DecodedItem::RepeatLast:
        if (lastLength_ != 0) pos = copyMatch(pos, lastLength_, repDist_[0]);
        break;
      case DecodedItem::RepeatDist: {
        const uint32_t index = item->value;
        const uint32_t distance = repDist_[index];
        for (uint32_t i = index; i > 0; i--) repDist_[i] = repDist_[i - 1];
        repDist_[0] = distance;
        lastLength_ = item->length;
        pos = copyMatch(pos, item->length, distance);
        break;
      }
      case DecodedItem::Filter: {
        const DecodedItem& second = item[1];
        FilterRecord record;
        record.kind = static_cast<uint8_t>(item->length);
        record.blockStart = item->value;
        record.channels = static_cast<uint8_t>(second.length);
        record.blockLength = second.value;
        record.nextWindow = false;
        item++;
        writePos_ = pos;
        queueFilter(record);
        flushLimit = flushLimit_;
        break;
      }
    }
  }
  writePos_ = pos;
  return true;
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
      if ((at.pos >= dataLimit && !slot.noDataLeft) || at.pos >= slot.dataSize) {
        slot.incomplete = true;
        break;
      }
    }
    if (!flushIfFull(pos, flushLimit)) {
      more = false;
      break;
    }
    in.ensure(kMainSymbolBits);
    const uint32_t symbol = decodeMainSymbol50(in, tables.main);
    if (symbol < 256) {
      window[pos++] = static_cast<uint8_t>(symbol);
    } else if (symbol >= kSymbolMatch0) {
      uint32_t length = lengthFromSlot(in, symbol - kSymbolMatch0);
      in.ensure(kDistanceBits);
      const uint32_t distance = readDistance(in, decodeSymbol(in, tables.dist), tables.lowDist);
      length += lengthBonus(distance);
      repDist_[3] = repDist_[2];
      repDist_[2] = repDist_[1];
      repDist_[1] = repDist_[0];
      repDist_[0] = distance;
      lastLength_ = length;
      pos = copyMatch(pos, length, distance);
    } else if (symbol >= kSymbolRepeat0) {
      const uint32_t index = symbol - kSymbolRepeat0;
      const uint32_t distance = repDist_[index];
      for (uint32_t i = index; i > 0; i--) repDist_[i] = repDist_[i - 1];
      repDist_[0] = distance;
      const uint32_t length = lengthFromSlot(in, decodeSymbol(in, tables.repLen));
      lastLength_ = length;
      pos = copyMatch(pos, length, distance);
    } else if (symbol == kSymbolLastLength) {
      if (lastLength_ != 0) pos = copyMatch(pos, lastLength_, repDist_[0]);
    } else {
      BitReader at = in.reader();
      FilterRecord record;
      readFilterRecord50(at, record);
      in = CachedBitReader(at);
      writePos_ = pos;
      queueFilter(record);
      flushLimit = flushLimit_;
    }
  }
  slot.reader = in.reader();
  writePos_ = pos;
  return more;
}

}  // namespace vek

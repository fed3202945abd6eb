#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "decode/bit_reader.h"
#include "decode/block_header50.h"
#include "decode/huff_table.h"

namespace vek {

// One decoded step of a block, replayed onto the window later, with the
// run of literals that comes before it. The literals themselves lie in the
// block's literal buffer, in order, so a run is copied in one piece. Items
// are kept to eight bytes: replay reads them from another core's writes.
struct DecodedItem {
  enum Kind : uint8_t {
    Literals,    // the run alone: the block's data ends after it, or the
                 // run is as long as an item can hold
    Match,       // length: with the distance bonus; value: the distance
    RepeatLast,  // main symbol 257
    RepeatDist,  // length; value: the repDist index 0 to 3
    Filter,      // length: kind; value: block start offset; the next item,
    FilterRest,  // without literals: length: channels; value: block length
  };
  static constexpr uint32_t kMaxRun = 0xFFFF;
  uint16_t literals;
  uint16_t kind : 3;
  uint16_t length : 13;  // a match is at most 4100 bytes long
  uint32_t value;
};
static_assert(sizeof(DecodedItem) == 8);

// A block's decoded items and literals. Both grow by doubling; a failed
// allocation throws std::bad_alloc, which the thread pool hands to its
// owner. The buffers a block started in are kept when it outgrows them,
// until the next block: the owner may still read the items shown there.
class ItemList {
 public:
  static constexpr size_t kInitialItems = 16640;
  static constexpr size_t kInitialLiterals = 65536;

  DecodedItem* begin() const { return items_.get(); }
  DecodedItem* end() const { return items_.get() + size_; }
  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  uint8_t* literals() const { return literals_.get(); }
  size_t literalCapacity() const { return literalCapacity_; }
  void setSize(size_t size) { size_ = size; }
  // Double their capacities, keeping the contents up to the given sizes.
  void growItems();
  void growLiterals(size_t kept);
  // Empties the list for the next block and frees the kept buffers.
  void restart();

 private:
  std::unique_ptr<DecodedItem[]> items_;
  size_t size_ = 0;
  size_t capacity_ = 0;
  std::unique_ptr<uint8_t[]> literals_;
  size_t literalCapacity_ = 0;
  std::unique_ptr<DecodedItem[]> outgrownItems_;
  std::unique_ptr<uint8_t[]> outgrownLiterals_;
};

// One code block of a pass: where it is in the chunk, how far it was
// decoded, and its tables and items. A worker touches only its own slots.
struct BlockSlot50 {
  BitReader reader;  // over the chunk buffer, from the block's first byte
  BlockHeader50 header;  // block start and size count from the reader's buffer
  int32_t dataSize = 0;  // valid bytes from the reader's buffer to the chunk's end
  bool headerRead = false;
  bool tablesDone = false;
  bool damaged = false;     // decoding of the entry ends after this block
  bool large = false;       // decoded by the owner directly into the window
  bool noDataLeft = false;  // no packed data follows the chunk
  bool incomplete = false;  // the block goes on past the data read so far
  // Owner only: taken ahead by the owner, to be decoded in place.
  bool ownerDecodes = false;
  // Set by the worker that decoded the block's items, when they are done.
  std::atomic<bool> itemsReady{false};
  // While the worker decodes: how many items the owner may replay already,
  // with their literals, from the buffers below. These are set before the
  // first count is shown and stay valid until the next block.
  std::atomic<uint32_t> itemsShown{0};
  const DecodedItem* shownItems = nullptr;
  const uint8_t* shownLiterals = nullptr;
  HuffTableSet tables;
  ItemList items;
};

// The blocks handed out together. Pool tasks, and the owner when it would
// otherwise wait, take them one at a time in stream order.
struct BlockPass50 {
  BlockSlot50* slots;
  uint32_t size;       // slots the pass may fill
  uint32_t count = 0;  // slots handed out
  bool headerFailed = false;  // nothing is decoded after this pass
  bool lastBlock = false;     // its last slot holds the entry's last block
  bool runsPastData = false;  // a block is finished only after the next read
  // Slots taken for decoding, in order: by workers, which decode them to
  // items, or by the owner, which decodes them in place.
  std::atomic<uint32_t> taken{0};
};

// Decodes the pass's blocks that no one has taken yet, except the large
// ones, which the owner decodes in place.
void decodeUntaken(BlockPass50& pass);

// Takes the pass's block `index` for the owner when no one has taken it
// yet, and no block after it either.
inline bool takeForOwner(BlockPass50& pass, uint32_t index) {
  uint32_t expected = index;
  return pass.taken.compare_exchange_strong(expected, index + 1, std::memory_order_relaxed);
}

// Where hand-out stands in the chunk buffer.
struct MtCursor50 {
  uint8_t* chunk;    // the buffer blocks are handed out from
  int32_t data;      // valid bytes in the chunk
  int32_t start;     // where the next block to hand out begins
  int64_t lastRead;  // the result of the last read; 0 when the data ended
  // The slot of the block before the next one handed out: a block without
  // tables decodes with that block's tables.
  BlockSlot50* previous;
  // The data from `start` on holds no whole block to hand out.
  bool needsRead = false;
};

// Takes over another slot's block with its state and tables, but not its
// items.
void moveBlock(BlockSlot50& to, const BlockSlot50& from);

// Reads the block's tables once; a block without tables keeps those the
// slot holds. False and `damaged` when they run past the data.
bool readSlotTables(BlockSlot50& slot);

// Decodes the slot's block into items, from where its reader stands to the
// block's end or to the end of the data; runs on a worker.
void decodeBlockItems(BlockSlot50& slot);

// Decoding stops this far before the end of a slot's data, unless no more
// data follows: a filter record, the longest step, fits in it.
inline constexpr int32_t kSlotDataMargin = 16;

}  // namespace vek

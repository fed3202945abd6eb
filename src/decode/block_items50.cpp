/*
 * Turns a block's bits into items and literals that can be replayed onto the window later. Threads
 * take slots through the pass's shared counter; for each one the tables are read first, then the
 * symbols, and a writer appends the results. Progress is published through itemsShown and
 * completion through itemsReady. Repeated distances and lengths are stored unresolved, because
 * they may refer to matches of an earlier block that is decoded elsewhere.
 */
#include <algorithm>
#include <cstring>

#include "decode/block_slot50.h"
#include "decode/filter50.h"
#include "decode/symbols50.h"

namespace vek {

void ItemList::growItems() {
  const size_t capacity = capacity_ == 0 ? kInitialItems : capacity_ * 2;
  std::unique_ptr<DecodedItem[]> grown(new DecodedItem[capacity]);
  if (size_ != 0) std::memcpy(grown.get(), items_.get(), size_ * sizeof(DecodedItem));
  // Only the first buffer is kept, since that is the one shown to the owner. Later ones were never
  // shown and are freed by the move below.
  if (!outgrownItems_) outgrownItems_ = std::move(items_);
  items_ = std::move(grown);
  capacity_ = capacity;
}

void ItemList::growLiterals(size_t kept) {
  const size_t capacity = literalCapacity_ == 0 ? kInitialLiterals : literalCapacity_ * 2;
  std::unique_ptr<uint8_t[]> grown(new uint8_t[capacity]);
  if (kept != 0) std::memcpy(grown.get(), literals_.get(), kept);
  if (!outgrownLiterals_) outgrownLiterals_ = std::move(literals_);
  literals_ = std::move(grown);
  literalCapacity_ = capacity;
}

// The current buffers and their capacities stay for reuse. The owner must be done with the
// previous block's items by now.
void ItemList::restart() {
  size_ = 0;
  outgrownItems_.reset();
  outgrownLiterals_.reset();
}

void moveBlock(BlockSlot50& to, const BlockSlot50& from) {
  to.reader = from.reader;
  to.header = from.header;
  to.dataSize = from.dataSize;
  to.headerRead = from.headerRead;
  to.tablesDone = from.tablesDone;
  to.damaged = from.damaged;
  to.large = from.large;
  to.noDataLeft = from.noDataLeft;
  to.incomplete = from.incomplete;
  std::memcpy(&to.tables, &from.tables, sizeof to.tables);
}

bool readSlotTables(BlockSlot50& slot) {
  // The reader has already moved past the tables, so a second call only repeats the first one's
  // result.
  if (slot.tablesDone) return !slot.damaged;
  slot.tablesDone = true;
  // No refill can come: the tables must lie inside the slot's data.
  const auto inside = [&slot](int32_t) { return slot.reader.pos <= slot.dataSize; };
  if (slot.header.hasTables && !readTableSet50(slot.reader, slot.tables, inside)) {
    slot.damaged = true;
    return false;
  }
  return true;
}

namespace {

// Appends to a slot's items and literals. The length of the open literal
// run lives in the writer, in a register, until a step closes the run.
class ItemWriter {
 public:
  // Writing starts at the front of the buffers, so the list must have been restarted. The shown
  // pointers are set before the first release store in show, which publishes them along with the
  // count.
  explicit ItemWriter(BlockSlot50& slot) : slot_(slot), list_(slot.items) {
    if (list_.capacity() < kRoom) list_.growItems();
    if (list_.literalCapacity() < kRoom) list_.growLiterals(0);
    out_ = list_.begin();
    literal_ = list_.literals();
    slot_.shownItems = out_;
    slot_.shownLiterals = literal_;
    showAt_ = out_ + kShowEvery;
    setRoomEnds();
  }
  // Makes room for the items and the literal of one step.
  void reserve() {
    // The size is stored first because growItems copies only that many items. With 16640 items of
    // capacity, growth comes once more than 16632 are written, so a step always finds eight free.
    if (out_ > roomEnd_) {
      list_.setSize(static_cast<size_t>(out_ - list_.begin()));
      list_.growItems();
      out_ = list_.end();
      outgrown();
    }
    if (literal_ > literalRoomEnd_) {
      const size_t kept = static_cast<size_t>(literal_ - list_.literals());
      list_.growLiterals(kept);
      literal_ = list_.literals() + kept;
      outgrown();
    }
  }
  // Now and then shows the owner how far the items are, so that it can
  // replay them while the rest is decoded.
  void show() {
    if (out_ < showAt_) return;
    // The release order makes the counted items and their literals visible before the count.
    // Literals of a run still open belong to no counted item yet.
    slot_.itemsShown.store(static_cast<uint32_t>(out_ - list_.begin()), std::memory_order_release);
    showAt_ = out_ + kShowEvery;
  }
  void literal(uint32_t byte) {
    *literal_++ = static_cast<uint8_t>(byte);
    // Closed at 65535, the most the 16-bit count can hold; the next literal starts a new run.
    if (++run_ == DecodedItem::kMaxRun) item(DecodedItem::Literals, 0, 0);
  }
  // Takes the open run with it: two literals and then a match become one item whose literals field
  // is 2.
  void item(DecodedItem::Kind kind, uint32_t length, uint32_t value) {
    *out_++ = {static_cast<uint16_t>(run_), kind, static_cast<uint16_t>(length), value};
    run_ = 0;
  }
  void finish() {
    // Literals after the last match would otherwise belong to no item.
    if (run_ != 0) item(DecodedItem::Literals, 0, 0);
    list_.setSize(static_cast<size_t>(out_ - list_.begin()));
  }

 private:
  // One step writes at most two items (a filter, or a literal that fills
  // its run) and one literal.
  static constexpr size_t kRoom = 8;
  static constexpr size_t kShowEvery = 1024;

  void setRoomEnds() {
    roomEnd_ = list_.begin() + list_.capacity() - kRoom;
    literalRoomEnd_ = list_.literals() + list_.literalCapacity() - kRoom;
  }
  // The buffers shown were outgrown: nothing more of this block is shown,
  // and the owner replays the rest once the block is done.
  void outgrown() {
    setRoomEnds();
    // reserve keeps out_ below this point, so show does not fire again for this block.
    showAt_ = list_.begin() + list_.capacity();
  }

  BlockSlot50& slot_;
  ItemList& list_;
  DecodedItem* out_;
  DecodedItem* roomEnd_;
  uint8_t* literal_;
  uint8_t* literalRoomEnd_;
  DecodedItem* showAt_;
  uint32_t run_ = 0;
};

}  // namespace

void decodeBlockItems(BlockSlot50& slot) {
  slot.items.restart();
  if (!readSlotTables(slot)) return;
  const BlockHeader50& header = slot.header;
  // The tables were read without regard to the block's size, so they may have run past its end.
  if (slot.reader.pos > header.blockStart + header.blockSize) {
    slot.damaged = true;
    return;
  }
  const int32_t blockEnd = header.blockStart + header.blockSize - 1;
  const int32_t dataLimit = slot.dataSize - kSlotDataMargin;
  const int32_t limit = std::min(blockEnd, dataLimit);
  const HuffTableSet& tables = slot.tables;
  ItemWriter items(slot);
  CachedBitReader in(slot.reader);
  for (;;) {
    // One cheap test covers both limits. For a block at 100 with size 50 and 160 bytes of data,
    // blockEnd is 149 and dataLimit 144: from 144 on each step is checked, and the block is
    // incomplete unless no data is left.
    if (in.pos() >= limit) {
      const BitReader at = in.reader();
      if (blockFinished50(at, header)) break;
      if ((at.pos >= dataLimit && !slot.noDataLeft) || at.pos > slot.dataSize) {
        slot.incomplete = true;
        break;
      }
    }
    items.reserve();
    items.show();
    in.ensure(kMainStepBits);
    uint32_t lengthBits = 0;
    const uint32_t symbol = decodeMainStep50(in, tables.main, lengthBits);
    if (symbol < 256) {
      items.literal(symbol);
    } else if (symbol >= kSymbolMatch0) {
      uint32_t length = lengthFromSlot(symbol - kSymbolMatch0, lengthBits);
      in.ensure(kDistanceBits);
      const uint32_t distance = readDistance(in, tables.dist, tables.lowDist);
      length += lengthBonus(distance);
      items.item(DecodedItem::Match, length, distance);
    } else if (symbol >= kSymbolRepeat0) {
      in.ensure(kMaxCodeBits + kLengthExtraBits);
      const uint32_t length = readRepeatLength(in, tables.repLen);
      items.item(DecodedItem::RepeatDist, length, symbol - kSymbolRepeat0);
    } else if (symbol == kSymbolLastLength) {
      items.item(DecodedItem::RepeatLast, 0, 0);
    } else {
      // The record is read through a plain reader, and the cached one is then rebuilt where that
      // stopped.
      BitReader at = in.reader();
      FilterRecord record;
      readFilterRecord50(at, record);
      in = CachedBitReader(at);
      // The record's four values need two items. The first takes the open run, which leaves the
      // second without literals.
      items.item(DecodedItem::Filter, record.kind, record.blockStart);
      items.item(DecodedItem::FilterRest, record.channels, record.blockLength);
    }
  }
  // Left at the first undecoded bit, so an incomplete block can be continued from here.
  slot.reader = in.reader();
  items.finish();
}

void decodeUntaken(BlockPass50& pass) {
  for (;;) {
    // Each index goes to one thread only. The counter may run past count, which just ends the
    // loop.
    const uint32_t i = pass.taken.fetch_add(1, std::memory_order_relaxed);
    if (i >= pass.count) return;
    // A large slot is used up without being decoded, and its itemsReady stays untouched here.
    if (pass.slots[i].large) continue;
    decodeBlockItems(pass.slots[i]);
    // Set for damaged and incomplete blocks too; the release order makes the slot's flags and
    // items visible with it.
    pass.slots[i].itemsReady.store(true, std::memory_order_release);
  }
}

}  // namespace vek

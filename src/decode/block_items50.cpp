#include <algorithm>
#include <cstring>

#include "decode/block_slot50.h"
#include "decode/filter50.h"
#include "decode/symbols50.h"

namespace vek {

void ItemList::grow() {
  const size_t capacity = capacity_ == 0 ? kInitialCapacity : capacity_ * 2;
  std::unique_ptr<DecodedItem[]> grown(new DecodedItem[capacity]);
  if (size_ != 0) std::memcpy(grown.get(), items_.get(), size_ * sizeof(DecodedItem));
  items_ = std::move(grown);
  capacity_ = capacity;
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

// Appends to a slot's items; literals are packed four to an item. The
// literals of the open item are gathered in the writer, which lives in
// registers, and stored once complete.
class ItemWriter {
 public:
  explicit ItemWriter(ItemList& list) : list_(list) {
    if (list_.capacity() < kRoom) list_.grow();
    out_ = list_.begin();
    roomEnd_ = list_.begin() + list_.capacity() - kRoom;
  }
  // Makes room for the items of one step.
  void reserve() {
    if (out_ <= roomEnd_) return;
    const size_t size = static_cast<size_t>(out_ - list_.begin());
    list_.setSize(size);
    list_.grow();
    out_ = list_.begin() + size;
    roomEnd_ = list_.begin() + list_.capacity() - kRoom;
  }
  void literal(uint32_t byte) {
    literals_ |= byte << (8 * literalCount_);
    if (++literalCount_ == 4) storeLiterals();
  }
  void item(DecodedItem::Kind kind, uint32_t length, uint32_t value) {
    storeLiterals();
    *out_++ = {kind, static_cast<uint16_t>(length), value};
  }
  void finish() {
    storeLiterals();
    list_.setSize(static_cast<size_t>(out_ - list_.begin()));
  }

 private:
  // One step writes at most three items: gathered literals and a filter.
  static constexpr size_t kRoom = 8;

  void storeLiterals() {
    if (literalCount_ == 0) return;
    *out_++ = {DecodedItem::Literals, static_cast<uint16_t>(literalCount_ - 1), literals_};
    literals_ = 0;
    literalCount_ = 0;
  }

  ItemList& list_;
  DecodedItem* out_;
  DecodedItem* roomEnd_;
  uint32_t literals_ = 0;
  uint32_t literalCount_ = 0;
};

}  // namespace

void decodeBlockItems(BlockSlot50& slot) {
  slot.items.setSize(0);
  if (!readSlotTables(slot)) return;
  const BlockHeader50& header = slot.header;
  if (slot.reader.pos > header.blockStart + header.blockSize) {
    slot.damaged = true;
    return;
  }
  const int32_t blockEnd = header.blockStart + header.blockSize - 1;
  const int32_t dataLimit = slot.dataSize - kSlotDataMargin;
  const int32_t limit = std::min(blockEnd, dataLimit);
  const HuffTableSet& tables = slot.tables;
  ItemWriter items(slot.items);
  CachedBitReader in(slot.reader);
  for (;;) {
    if (in.pos() >= limit) {
      const BitReader at = in.reader();
      if (blockFinished50(at, header)) break;
      if ((at.pos >= dataLimit && !slot.noDataLeft) || at.pos >= slot.dataSize) {
        slot.incomplete = true;
        break;
      }
    }
    items.reserve();
    in.ensure(kMainSymbolBits);
    const uint32_t symbol = decodeMainSymbol50(in, tables.main);
    if (symbol < 256) {
      items.literal(symbol);
    } else if (symbol >= kSymbolMatch0) {
      uint32_t length = lengthFromSlot(in, symbol - kSymbolMatch0);
      in.ensure(kDistanceBits);
      const uint32_t distance = readDistance(in, decodeSymbol(in, tables.dist), tables.lowDist);
      length += lengthBonus(distance);
      items.item(DecodedItem::Match, length, distance);
    } else if (symbol >= kSymbolRepeat0) {
      const uint32_t length = lengthFromSlot(in, decodeSymbol(in, tables.repLen));
      items.item(DecodedItem::RepeatDist, length, symbol - kSymbolRepeat0);
    } else if (symbol == kSymbolLastLength) {
      items.item(DecodedItem::RepeatLast, 0, 0);
    } else {
      BitReader at = in.reader();
      FilterRecord record;
      readFilterRecord50(at, record);
      in = CachedBitReader(at);
      items.item(DecodedItem::Filter, record.kind, record.blockStart);
      items.item(DecodedItem::Filter, record.channels, record.blockLength);
    }
  }
  slot.reader = in.reader();
  items.finish();
}

}  // namespace vek

#include "decode/ppm_memory.h"

#include <cstring>

#include "base/large_block.h"

namespace vek {

namespace {

// While merging, a free block starts with this stamp and its unit count,
// and the next two words link it into a ring.
constexpr uint32_t kFreeStamp = 0xFFFF;
constexpr uint32_t kStampField = 0;
constexpr uint32_t kUnitsField = 2;
constexpr uint32_t kNextField = 4;
constexpr uint32_t kPrevField = 8;

}  // namespace

PpmMemory::~PpmMemory() { release(); }

bool PpmMemory::allocate(uint32_t size) {
  if (block_ != nullptr && size_ == size) return true;
  release();
  // One unit more than the size rounded down, and one behind the units
  // area that no record uses.
  const size_t bytes = (static_cast<size_t>(size) / kUnitSize + 2) * kUnitSize;
  block_ = static_cast<uint8_t*>(allocateLargeBlock(bytes));
  if (block_ == nullptr) return false;
  size_ = size;
  memoryEnd_ = static_cast<PpmRef>(bytes - kUnitSize);
  setUp();
  return true;
}

void PpmMemory::release() {
  freeLargeBlock(block_);
  block_ = nullptr;
  size_ = 0;
  memoryEnd_ = 0;
  textTop_ = textLimit_ = unitsBase_ = unitsLow_ = unitsHigh_ = 0;
}

void PpmMemory::setUp() {
  std::memset(freeHeads_, 0, sizeof freeHeads_);
  // Seven eighths for the units, the rest for the text.
  const uint32_t unitsBytes = size_ / 8 / kUnitSize * 7 * kUnitSize;
  const uint32_t textBytes = size_ - unitsBytes;
  textTop_ = 0;
  textLimit_ = textBytes;
  unitsBase_ = unitsLow_ = (textBytes / kUnitSize + 1) * kUnitSize;
  unitsHigh_ = unitsLow_ + unitsBytes;
  mergeCountdown_ = 0;
}

PpmRef PpmMemory::growUnits(PpmRef block, uint32_t units) {
  const uint32_t cls = unitClass(units);
  if (cls == unitClass(units + 1)) return block;
  const PpmRef grown = allocUnits(units + 1);
  if (grown == 0) return 0;
  std::memcpy(block_ + grown, block_ + block, bytesOf(units));
  push(block, cls);
  return grown;
}

PpmRef PpmMemory::shrinkUnits(PpmRef block, uint32_t units, uint32_t newUnits) {
  const uint32_t cls = unitClass(units);
  const uint32_t newCls = unitClass(newUnits);
  if (cls == newCls) return block;
  if (freeHeads_[newCls] != 0) {
    const PpmRef moved = pop(newCls);
    std::memcpy(block_ + moved, block_ + block, bytesOf(newUnits));
    push(block, cls);
    return moved;
  }
  split(block, cls, newCls);
  return block;
}

void PpmMemory::freeUnits(PpmRef block, uint32_t units) { push(block, unitClass(units)); }

uint32_t PpmMemory::freeBlocks(uint32_t cls) const {
  uint32_t count = 0;
  for (PpmRef block = freeHeads_[cls]; block != 0; block = loadLe32(block_ + block + kNextField)) count++;
  return count;
}

PpmRef PpmMemory::allocRare(uint32_t cls) {
  if (mergeCountdown_ == 0) {
    mergeCountdown_ = 255;
    mergeFreeBlocks();
    if (freeHeads_[cls] != 0) return pop(cls);
  }
  for (uint32_t larger = cls + 1; larger < kClasses; larger++) {
    if (freeHeads_[larger] != 0) {
      const PpmRef block = pop(larger);
      split(block, larger, cls);
      return block;
    }
  }
  mergeCountdown_--;
  // The last resort: units from the top of the text area.
  const uint32_t bytes = bytesOf(classUnits(cls));
  if (textLimit_ - textTop_ > bytes) {
    textLimit_ -= bytes;
    unitsBase_ -= bytes;
    return unitsBase_;
  }
  return 0;
}

void PpmMemory::split(PpmRef block, uint32_t fromClass, uint32_t cls) {
  const uint32_t kept = classUnits(cls);
  freeRun(block + bytesOf(kept), classUnits(fromClass) - kept);
}

void PpmMemory::freeRun(PpmRef block, uint32_t units) {
  uint32_t cls = unitClass(units);
  if (classUnits(cls) != units) {
    cls--;
    push(block, cls);
    block += bytesOf(classUnits(cls));
    units -= classUnits(cls);
    cls = unitClass(units);
  }
  push(block, cls);
}

void PpmMemory::mergeFreeBlocks() {
  // A block ending at units low must not take the stale bytes there for a
  // free block.
  if (unitsLow_ != unitsHigh_) block_[unitsLow_] = 0;

  // The ring's head is the unit behind the units area: its stamp stays 0,
  // so no block absorbs it.
  const PpmRef head = memoryEnd_;
  auto next = [this](PpmRef b) { return loadLe32(block_ + b + kNextField); };
  auto prev = [this](PpmRef b) { return loadLe32(block_ + b + kPrevField); };
  auto link = [this](PpmRef first, PpmRef second) {
    storeLe32(block_ + first + kNextField, second);
    storeLe32(block_ + second + kPrevField, first);
  };
  auto unitsOf = [this](PpmRef b) { return static_cast<uint32_t>(loadLe16(block_ + b + kUnitsField)); };

  link(head, head);
  for (uint32_t cls = 0; cls < kClasses; cls++) {
    while (freeHeads_[cls] != 0) {
      const PpmRef block = pop(cls);
      link(block, next(head));
      link(head, block);
      storeLe16(block_ + block + kStampField, kFreeStamp);
      storeLe16(block_ + block + kUnitsField, classUnits(cls));
    }
  }

  for (PpmRef block = next(head); block != head; block = next(block)) {
    for (;;) {
      const uint32_t units = unitsOf(block);
      const PpmRef after = block + bytesOf(units);
      if (loadLe16(block_ + after + kStampField) != kFreeStamp) break;
      const uint32_t joined = units + unitsOf(after);
      if (joined >= 0x10000) break;
      link(prev(after), next(after));
      storeLe16(block_ + block + kUnitsField, joined);
    }
  }

  for (PpmRef block = next(head); block != head; block = next(head)) {
    link(head, next(block));
    uint32_t units = unitsOf(block);
    for (; units > kMaxUnits; units -= kMaxUnits, block += bytesOf(kMaxUnits)) push(block, kClasses - 1);
    freeRun(block, units);
  }
}

}  // namespace vek

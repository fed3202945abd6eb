#pragma once
#include <cstdint>

#include "decode/ppm_records.h"
#include "decode/ppm_tables.h"

namespace vek {

// The model memory: one block holding the text area, which grows up from
// the block start, and the units area above it, from which records are
// handed out in whole units of 12 bytes. Blocks come in 38 classes of unit
// counts, each with a free list. The compressor runs out of memory at one
// exact moment, and the decoder must too, so every choice of where a block
// comes from is fixed.
class PpmMemory {
 public:
  static constexpr uint32_t kUnitSize = 12;
  static constexpr uint32_t kClasses = PpmTables::kClasses;
  static constexpr uint32_t kMaxUnits = PpmTables::kMaxUnits;

  PpmMemory() = default;
  ~PpmMemory();
  PpmMemory(const PpmMemory&) = delete;
  PpmMemory& operator=(const PpmMemory&) = delete;

  // Unit count of a class, and the smallest class that holds `units`
  // (1 to 128).
  static uint32_t classUnits(uint32_t cls) { return kPpmTables.classUnits[cls]; }
  static uint32_t unitClass(uint32_t units) { return kPpmTables.unitClass[units - 1]; }

  // A zeroed block for `size` bytes of model memory; the present block is
  // kept when its size is the same. False when no memory can be had, with
  // no block left.
  bool allocate(uint32_t size);
  void release();
  bool hasBlock() const { return block_ != nullptr; }
  uint32_t size() const { return size_; }

  // Empties the memory for a model start.
  void setUp();

  // All return 0 when the memory is exhausted.
  PpmRef allocContext();
  PpmRef allocUnits(uint32_t units);
  // Makes room for one more unit; the block may move.
  PpmRef growUnits(PpmRef block, uint32_t units);
  // Never fails; the block may move.
  PpmRef shrinkUnits(PpmRef block, uint32_t units, uint32_t newUnits);
  void freeUnits(PpmRef block, uint32_t units);

  // Appends a byte to the text area; false once the text area is full.
  bool appendText(uint8_t byte) {
    block_[textTop_++] = byte;
    return textTop_ < textLimit_;
  }
  // Takes the last byte back.
  void dropText() { textTop_--; }

  uint8_t* at(PpmRef ref) const { return block_ + ref; }
  PpmState state(PpmRef ref) const { return PpmState(block_ + ref); }
  PpmContext context(PpmRef ref) const { return PpmContext(block_ + ref); }
  // Where a context or state array may lie: above the text written so far
  // and inside the block.
  bool holdsRecord(PpmRef ref) const { return ref > textTop_ && ref <= memoryEnd_; }

  PpmRef textTop() const { return textTop_; }
  PpmRef textLimit() const { return textLimit_; }
  PpmRef unitsBase() const { return unitsBase_; }
  PpmRef unitsLow() const { return unitsLow_; }
  PpmRef unitsHigh() const { return unitsHigh_; }
  PpmRef memoryEnd() const { return memoryEnd_; }
  uint32_t mergeCountdown() const { return mergeCountdown_; }
  // Blocks on the free list of a class (walks the list).
  uint32_t freeBlocks(uint32_t cls) const;

 private:
  static uint32_t bytesOf(uint32_t units) { return units * kUnitSize; }
  void push(PpmRef block, uint32_t cls);
  PpmRef pop(uint32_t cls);
  PpmRef allocRare(uint32_t cls);
  // Keeps the first `cls`'s worth of a block of class `fromClass` and frees
  // the rest.
  void split(PpmRef block, uint32_t fromClass, uint32_t cls);
  // Frees `units` units at `block` as one class block, or as the largest
  // class block below and a small leftover.
  void freeRun(PpmRef block, uint32_t units);
  void mergeFreeBlocks();

  uint8_t* block_ = nullptr;
  uint32_t size_ = 0;
  PpmRef memoryEnd_ = 0;
  PpmRef freeHeads_[kClasses] = {};
  PpmRef textTop_ = 0;
  PpmRef textLimit_ = 0;
  PpmRef unitsBase_ = 0;
  PpmRef unitsLow_ = 0;
  PpmRef unitsHigh_ = 0;
  uint8_t mergeCountdown_ = 0;
};

inline PpmRef PpmMemory::pop(uint32_t cls) {
  const PpmRef block = freeHeads_[cls];
  freeHeads_[cls] = loadLe32(block_ + block + 4);
  return block;
}

inline void PpmMemory::push(PpmRef block, uint32_t cls) {
  storeLe32(block_ + block + 4, freeHeads_[cls]);
  freeHeads_[cls] = block;
}

inline PpmRef PpmMemory::allocContext() {
  if (unitsHigh_ != unitsLow_) return unitsHigh_ -= kUnitSize;
  if (freeHeads_[0] != 0) return pop(0);
  return allocRare(0);
}

inline PpmRef PpmMemory::allocUnits(uint32_t units) {
  const uint32_t cls = unitClass(units);
  if (freeHeads_[cls] != 0) return pop(cls);
  const uint32_t bytes = bytesOf(classUnits(cls));
  if (unitsHigh_ - unitsLow_ >= bytes) {
    const PpmRef block = unitsLow_;
    unitsLow_ += bytes;
    return block;
  }
  return allocRare(cls);
}

}  // namespace vek

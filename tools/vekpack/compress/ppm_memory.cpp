#include "compress/ppm_memory.h"

#include <array>
#include <cstring>
#include <new>

namespace vek::pack {

namespace {

// Units per class: 1-4, 6-12 in steps of 2, 15-24 in steps of 3, then
// 28-128 in steps of 4.
constexpr std::array<uint8_t, kPpmClassCount> kClassUnits = [] {
  std::array<uint8_t, kPpmClassCount> units{};
  unsigned n = 0, i = 0;
  for (; i < 4; i++) units[i] = static_cast<uint8_t>(n += 1);
  for (; i < 8; i++) units[i] = static_cast<uint8_t>(n += 2);
  for (; i < 12; i++) units[i] = static_cast<uint8_t>(n += 3);
  for (; i < kPpmClassCount; i++) units[i] = static_cast<uint8_t>(n += 4);
  return units;
}();
static_assert(kClassUnits[kPpmClassCount - 1] == kPpmMaxUnits);

// The smallest class that holds n units (index n - 1).
constexpr std::array<uint8_t, kPpmMaxUnits> kUnitClass = [] {
  std::array<uint8_t, kPpmMaxUnits> classes{};
  unsigned cls = 0;
  for (unsigned n = 1; n <= kPpmMaxUnits; n++) {
    if (kClassUnits[cls] < n) cls++;
    classes[n - 1] = static_cast<uint8_t>(cls);
  }
  return classes;
}();

uint32_t bytesOf(unsigned cls) { return kClassUnits[cls] * kPpmUnitSize; }

// Free-block fields: a list link while on a free list; while merging, a
// stamp, the unit count and the ring's two links.
constexpr uint16_t kFreeStamp = 0xFFFF;
constexpr uint32_t kLinkAt = 4;
constexpr uint32_t kPrevAt = 8;

uint16_t load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
uint32_t load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }
void store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

}  // namespace

void PpmMemory::allocate(uint32_t size) {
  if (block_ && size == size_) return;
  block_.reset();
  size_ = 0;
  // One unit beyond the model's memory end, as the decoder allocates it.
  const size_t bytes = (size_t{size} / kPpmUnitSize + 2) * kPpmUnitSize;
  block_.reset(static_cast<uint8_t*>(std::calloc(bytes, 1)));
  if (!block_) throw std::bad_alloc();
  size_ = size;
}

void PpmMemory::reset() {
  std::memset(freeList_, 0, sizeof freeList_);
  // An eighth of the memory for text, the rest for units.
  const uint32_t unitBytes = size_ / 8 / kPpmUnitSize * 7 * kPpmUnitSize;
  const uint32_t textBytes = size_ - unitBytes;
  textTop_ = 0;
  textLimit_ = textBytes;
  unitsBase_ = unitsLow_ = (textBytes / kPpmUnitSize + 1) * kPpmUnitSize;
  unitsHigh_ = unitsLow_ + unitBytes;
  mergeCountdown_ = 0;
}

void PpmMemory::push(uint32_t block, unsigned cls) {
  store32(block_.get() + block + kLinkAt, freeList_[cls]);
  freeList_[cls] = block;
}

uint32_t PpmMemory::pop(unsigned cls) {
  const uint32_t block = freeList_[cls];
  freeList_[cls] = load32(block_.get() + block + kLinkAt);
  return block;
}

uint32_t PpmMemory::allocContext() {
  if (unitsHigh_ != unitsLow_) return unitsHigh_ -= kPpmUnitSize;
  if (freeList_[0] != 0) return pop(0);
  return allocRare(0);
}

uint32_t PpmMemory::allocUnits(unsigned units) {
  const unsigned cls = kUnitClass[units - 1];
  if (freeList_[cls] != 0) return pop(cls);
  if (bytesOf(cls) <= unitsHigh_ - unitsLow_) {
    const uint32_t block = unitsLow_;
    unitsLow_ += bytesOf(cls);
    return block;
  }
  return allocRare(cls);
}

uint32_t PpmMemory::allocRare(unsigned cls) {
  if (mergeCountdown_ == 0) {
    mergeCountdown_ = 255;
    mergeFreeBlocks();
    if (freeList_[cls] != 0) return pop(cls);
  }
  for (unsigned larger = cls + 1; larger < kPpmClassCount; larger++) {
    if (freeList_[larger] == 0) continue;
    const uint32_t block = pop(larger);
    split(block, larger, cls);
    return block;
  }
  mergeCountdown_--;
  // Last resort: units from the top of the unused text area.
  if (textLimit_ - textTop_ > bytesOf(cls)) {
    textLimit_ -= bytesOf(cls);
    unitsBase_ -= bytesOf(cls);
    return unitsBase_;
  }
  return 0;
}

void PpmMemory::split(uint32_t block, unsigned fromClass, unsigned toClass) {
  freeRemainder(block + bytesOf(toClass), kClassUnits[fromClass] - kClassUnits[toClass]);
}

// Frees `units` (1 to 128) from `block` on: as one block when that is a
// class size, else as the largest class below it and a small leftover
// (never more than 3 units, which is a class of its own).
void PpmMemory::freeRemainder(uint32_t block, unsigned units) {
  unsigned cls = kUnitClass[units - 1];
  if (kClassUnits[cls] != units) {
    cls--;
    push(block, cls);
    block += bytesOf(cls);
    units -= kClassUnits[cls];
    cls = kUnitClass[units - 1];
  }
  push(block, cls);
}

uint32_t PpmMemory::expandUnits(uint32_t block, unsigned units) {
  const unsigned oldClass = kUnitClass[units - 1];
  if (oldClass == kUnitClass[units]) return block;
  const uint32_t grown = allocUnits(units + 1);
  if (grown != 0) {
    std::memcpy(block_.get() + grown, block_.get() + block, units * kPpmUnitSize);
    push(block, oldClass);
  }
  return grown;
}

uint32_t PpmMemory::shrinkUnits(uint32_t block, unsigned oldUnits, unsigned newUnits) {
  const unsigned oldClass = kUnitClass[oldUnits - 1];
  const unsigned newClass = kUnitClass[newUnits - 1];
  if (oldClass == newClass) return block;
  if (freeList_[newClass] != 0) {
    const uint32_t moved = pop(newClass);
    std::memcpy(block_.get() + moved, block_.get() + block, newUnits * kPpmUnitSize);
    push(block, oldClass);
    return moved;
  }
  split(block, oldClass, newClass);
  return block;
}

void PpmMemory::freeUnits(uint32_t block, unsigned units) { push(block, kUnitClass[units - 1]); }

// Joins free blocks that lie next to each other in memory and hands them
// out again by size. The free blocks go into a ring (each new one first),
// stamped so that a block can tell whether the one after it is free. The
// ring's head is not in memory: kRingHead stands for it.
void PpmMemory::mergeFreeBlocks() {
  uint8_t* const mem = block_.get();
  constexpr uint32_t kRingHead = 0;
  uint32_t headNext = kRingHead;
  auto next = [&](uint32_t at) { return at == kRingHead ? headNext : load32(mem + at + kLinkAt); };
  auto setNext = [&](uint32_t at, uint32_t to) {
    if (at == kRingHead) headNext = to;
    else store32(mem + at + kLinkAt, to);
  };
  // Blocks only ever join the ring first, so the head needs no back link.
  auto setPrev = [&](uint32_t at, uint32_t to) {
    if (at != kRingHead) store32(mem + at + kPrevAt, to);
  };
  auto unlink = [&](uint32_t at) {
    const uint32_t before = load32(mem + at + kPrevAt), after = load32(mem + at + kLinkAt);
    setNext(before, after);
    setPrev(after, before);
  };
  auto unitsAt = [&](uint32_t at) -> unsigned { return load16(mem + at + 2); };

  // The unused units between units low and units high must not look free.
  if (unitsLow_ != unitsHigh_) mem[unitsLow_] = 0;
  for (unsigned cls = 0; cls < kPpmClassCount; cls++) {
    while (freeList_[cls] != 0) {
      const uint32_t block = pop(cls);
      const uint32_t first = headNext;
      store32(mem + block + kLinkAt, first);
      store32(mem + block + kPrevAt, kRingHead);
      setPrev(first, block);
      headNext = block;
      store16(mem + block, kFreeStamp);
      store16(mem + block + 2, kClassUnits[cls]);
    }
  }
  for (uint32_t block = headNext; block != kRingHead; block = next(block)) {
    for (;;) {
      const uint32_t after = block + unitsAt(block) * kPpmUnitSize;
      if (load16(mem + after) != kFreeStamp || unitsAt(block) + unitsAt(after) >= 0x10000) break;
      unlink(after);
      store16(mem + block + 2, static_cast<uint16_t>(unitsAt(block) + unitsAt(after)));
    }
  }
  while (headNext != kRingHead) {
    uint32_t block = headNext;
    unlink(block);
    unsigned units = unitsAt(block);
    for (; units > kPpmMaxUnits; units -= kPpmMaxUnits, block += kPpmMaxUnits * kPpmUnitSize)
      push(block, kPpmClassCount - 1);
    freeRemainder(block, units);
  }
}

}  // namespace vek::pack

#pragma once
#include <cstdint>
#include <cstdlib>
#include <memory>

namespace vek::pack {

inline constexpr uint32_t kPpmUnitSize = 12;
inline constexpr unsigned kPpmClassCount = 38;
inline constexpr unsigned kPpmMaxUnits = 128;

// The context model's memory: one block, refilled from scratch at every
// model start. The decoder keeps a model of its own in the same accounting,
// so every allocation here must land where the decoder's lands and fail
// when the decoder's fails; hence whole units of 12 bytes, 38 size classes
// with free lists, and the same fallbacks in the same order.
//
// Records refer to each other by offsets from the block start. Offset 0 is
// never a record (the text area starts there), so it means none.
class PpmMemory {
 public:
  PpmMemory() = default;
  PpmMemory(const PpmMemory&) = delete;
  PpmMemory& operator=(const PpmMemory&) = delete;

  // A block for `size` bytes of model; the
  // present one stays when its size is the same. Throws std::bad_alloc.
  void allocate(uint32_t size);
  bool allocated() const { return block_ != nullptr; }
  uint8_t* base() const { return block_.get(); }
  // Empties the memory: no free blocks, an empty text area at the start.
  void reset();

  // A context's unit, or 0 when memory has run out.
  uint32_t allocContext();
  // A block for `units` (1 to 128), or 0.
  uint32_t allocUnits(unsigned units);
  // The block grown from `units` to units + 1, moved when that needs the
  // next class; 0 when no block could be had.
  uint32_t expandUnits(uint32_t block, unsigned units);
  // The block shrunk from `oldUnits` to `newUnits`, moved to a free block of
  // the smaller class if there is one.
  uint32_t shrinkUnits(uint32_t block, unsigned oldUnits, unsigned newUnits);
  void freeUnits(uint32_t block, unsigned units);

  // The text area: the bytes of the input, kept where contexts point into
  // them until a context takes their place.
  uint32_t textTop() const { return textTop_; }
  void appendText(uint8_t symbol) { block_[textTop_++] = symbol; }
  void retractText() { textTop_--; }
  bool textFull() const { return textTop_ >= textLimit_; }
  uint32_t textLimit() const { return textLimit_; }

 private:
  struct FreeDeleter {
    void operator()(uint8_t* p) const { std::free(p); }
  };

  uint32_t allocRare(unsigned cls);
  void split(uint32_t block, unsigned fromClass, unsigned toClass);
  void freeRemainder(uint32_t block, unsigned units);
  void mergeFreeBlocks();
  void push(uint32_t block, unsigned cls);
  uint32_t pop(unsigned cls);

  std::unique_ptr<uint8_t[], FreeDeleter> block_;
  uint32_t size_ = 0;
  uint32_t freeList_[kPpmClassCount] = {};
  uint32_t textTop_ = 0;
  uint32_t textLimit_ = 0;
  uint32_t unitsBase_ = 0;
  uint32_t unitsLow_ = 0;
  uint32_t unitsHigh_ = 0;
  uint8_t mergeCountdown_ = 0;
};

}  // namespace vek::pack

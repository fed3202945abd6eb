#pragma once
#include <cstdint>

#include "decode/ppm_memory.h"
#include "decode/ppm_range_decoder.h"
#include "decode/ppm_records.h"

namespace vek {

// The context model of the text blocks of method 2.9: a tree of contexts
// up to the model order, each predicting the next byte from the bytes it
// has seen follow; a byte a context has not seen is coded as an escape to
// the next shorter context. The model persists across blocks and entries.
class PpmModel {
 public:
  PpmModel();
  ~PpmModel();
  PpmModel(const PpmModel&) = delete;
  PpmModel& operator=(const PpmModel&) = delete;

  // Reads a block header (the flags byte first, its bit 7 set) and starts a
  // new model or continues the current one with a fresh range decoder.
  // `escape` is the decoder's escape byte, replaced when the header carries
  // one. True when the model has a current context afterwards.
  bool init(PpmByteSource& input, uint32_t& escape);
  // The byte (0-255), or -1 on a model error.
  int decodeByte(PpmByteSource& input);
  // Frees the model memory, allocates 1 MiB and starts a model of order 2.
  void reset();

  uint32_t order() const { return order_; }
  // Bytes of model memory, 0 for none.
  uint32_t memorySize() const { return memory_.size(); }

 private:
  // Reaches into the memory to make it run out.
  friend class PpmModelTest;

  // An adaptive escape estimator for contexts whose symbols are partly
  // masked.
  struct SeeContext {
    uint16_t sum;
    uint8_t shift;
    uint8_t count;
    // The escape frequency: the mean over the recent escapes.
    uint32_t mean() {
      const uint32_t r = static_cast<uint32_t>(sum >> shift);
      sum = static_cast<uint16_t>(sum - r);
      return r == 0 ? 1 : r;
    }
    // After a hit the estimate's period lengthens, up to 2^7.
    void hit() {
      if (shift < 7 && --count == 0) {
        sum = static_cast<uint16_t>(sum * 2);
        count = static_cast<uint8_t>(3 << shift++);
      }
    }
  };

  static constexpr uint32_t kMaxFreq = 124;
  static constexpr uint32_t kMaxOrder = 64;

  void startModel(uint32_t order);
  void restartModel();
  void clearMask();

  // Each decodes in the current context (applying the interval); false on
  // a model error. A miss leaves no found state.
  void decodeSingle(PpmContext context);
  bool decodeMulti(PpmContext context);
  bool decodeMasked(PpmContext context);
  void rescale(PpmContext context);

  // False when the memory runs out or the model fails; the caller restarts.
  bool update();
  // The contexts for the found symbol's successor, up from `suffixState`
  // (the symbol's state in the suffix, 0 to look it up). 0 when the
  // memory or the model fails.
  PpmRef createSuccessors(bool skip, PpmRef suffixState);
  // The state of `symbol` in the multi-symbol context, 0 if absent.
  PpmRef findState(PpmContext context, uint32_t symbol);

  PpmMemory memory_;
  PpmRangeDecoder coder_;

  uint32_t order_ = 0;
  PpmRef current_ = 0;
  PpmRef top_ = 0;
  PpmRef found_ = 0;
  int32_t orderDrop_ = 0;
  int32_t runLength_ = 0;
  int32_t runLengthStart_ = 0;
  uint8_t escapeStamp_ = 0;
  uint32_t maskedCount_ = 0;
  uint32_t lastHit_ = 0;
  uint32_t highSymbolFlag_ = 0;
  uint32_t initialEscape_ = 0;
  // Symbols escaped from while decoding one byte carry the escape stamp.
  uint8_t mask_[256] = {};
  // Single-state contexts: the probability of their symbol, of 2^14, by
  // frequency - 1 and by what surrounds the context.
  uint16_t singleProbability_[128][64] = {};
  SeeContext see_[25][16] = {};
  SeeContext rootSee_ = {};
};

}  // namespace vek

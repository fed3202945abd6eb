#pragma once
#include <cstdint>

#include "compress/ppm_memory.h"
#include "compress/ppm_range_encoder.h"
#include "compress/ppm_records.h"
#include "compress/ppm_tables.h"

namespace vek::pack {

// The context model of the blocks of method 2.9, on the coding side. The
// decoder runs the same model on the bytes it decodes, so every step here
// (the coding intervals, each update, each allocation and each restart when
// memory runs out) must be the one the decoder takes for the same byte.
class PpmContextModel {
 public:
  PpmContextModel() = default;
  PpmContextModel(const PpmContextModel&) = delete;
  PpmContextModel& operator=(const PpmContextModel&) = delete;

  // A new model of `order` (2 to 64) in `memoryBytes` of memory.
  void start(unsigned order, uint32_t memoryBytes);
  bool started() const { return memory_.allocated(); }
  // Codes `symbol` into `coder` and learns it.
  void encode(uint8_t symbol, PpmRangeEncoder& coder);

 private:
  // An estimator of the escape frequency in contexts reached by escaping.
  struct SeeContext {
    uint16_t sum;
    uint8_t shift;
    uint8_t count;
    unsigned takeMean();
    void learn();
  };

  void restart();
  void clearMask();

  void encodeSingleState(uint8_t symbol, PpmRangeEncoder& coder);
  void encodeFirstContext(uint8_t symbol, PpmRangeEncoder& coder);
  void encodeMasked(uint8_t symbol, PpmRangeEncoder& coder);
  SeeContext& seeContextFor(unsigned unmasked);

  void rescale();
  void update();
  void restartAfterOverflow();
  uint32_t createSuccessors(bool skipFound, uint32_t suffixState);
  uint32_t stateOf(uint32_t context, uint8_t symbol) const;

  PpmMemory memory_;
  PpmRecords at_;  // the records in memory_, read and written by offset
  unsigned maxOrder_ = 0;
  uint32_t minContext_ = 0;  // the context being coded in
  uint32_t maxContext_ = 0;  // the longest context of the current byte
  uint32_t foundState_ = 0;  // the state of the last byte; 0 while escaping
  int orderDrop_ = 0;
  int runLength_ = 0;
  int runLengthStart_ = 0;
  uint8_t escapeStamp_ = 0;  // marks the symbols masked for this byte
  unsigned maskedCount_ = 0;
  unsigned lastHit_ = 0;
  unsigned highSymbolFlag_ = 0;
  unsigned initialEscape_ = 0;
  uint8_t symbolMask_[256] = {};
  uint16_t singleStateProbabilities_[128][64] = {};
  SeeContext see_[kPpmSeeRows][16] = {};
  SeeContext rootSee_ = {};
};

}  // namespace vek::pack

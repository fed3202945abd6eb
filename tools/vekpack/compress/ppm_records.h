#pragma once
#include <cstdint>
#include <cstring>

namespace vek::pack {

// A symbol state as a value, while it is moved around.
struct PpmState {
  uint8_t symbol;
  uint8_t freq;
  uint32_t successor;
};

// The context model's records in its memory, by offset. A symbol state is
// 6 bytes: symbol, frequency, successor (a context, or a position in the
// text area). A context is one unit: the number of symbols (16 bits), then
// for one symbol its state, otherwise the frequency sum (16 bits) and the
// state array; then the suffix, the context one order lower (0 for the
// root).
class PpmRecords {
 public:
  static constexpr uint32_t kStateSize = 6;

  void setMemory(uint8_t* mem) { mem_ = mem; }

  uint8_t symbol(uint32_t state) const { return mem_[state]; }
  unsigned freq(uint32_t state) const { return mem_[state + 1]; }
  void setFreq(uint32_t state, unsigned freq) { mem_[state + 1] = static_cast<uint8_t>(freq); }
  uint32_t successor(uint32_t state) const { return load32(state + 2); }
  void setSuccessor(uint32_t state, uint32_t context) { store32(state + 2, context); }
  PpmState state(uint32_t at) const { return {symbol(at), mem_[at + 1], successor(at)}; }
  void setState(uint32_t at, const PpmState& s) {
    mem_[at] = s.symbol;
    mem_[at + 1] = s.freq;
    setSuccessor(at, s.successor);
  }
  void swapStates(uint32_t a, uint32_t b) {
    const PpmState held = state(a);
    setState(a, state(b));
    setState(b, held);
  }

  unsigned symbolCount(uint32_t context) const { return load16(context); }
  void setSymbolCount(uint32_t context, unsigned n) { store16(context, static_cast<uint16_t>(n)); }
  static uint32_t singleState(uint32_t context) { return context + 2; }
  unsigned sum(uint32_t context) const { return load16(context + 2); }
  void setSum(uint32_t context, unsigned sum) { store16(context + 2, static_cast<uint16_t>(sum)); }
  uint32_t states(uint32_t context) const { return load32(context + 4); }
  void setStates(uint32_t context, uint32_t states) { store32(context + 4, states); }
  uint32_t suffix(uint32_t context) const { return load32(context + 8); }
  void setSuffix(uint32_t context, uint32_t suffix) { store32(context + 8, suffix); }

  uint8_t textByte(uint32_t at) const { return mem_[at]; }

 private:
  uint16_t load16(uint32_t at) const {
    uint16_t v;
    std::memcpy(&v, mem_ + at, 2);
    return v;
  }
  uint32_t load32(uint32_t at) const {
    uint32_t v;
    std::memcpy(&v, mem_ + at, 4);
    return v;
  }
  void store16(uint32_t at, uint16_t v) { std::memcpy(mem_ + at, &v, 2); }
  void store32(uint32_t at, uint32_t v) { std::memcpy(mem_ + at, &v, 4); }

  uint8_t* mem_ = nullptr;
};

}  // namespace vek::pack

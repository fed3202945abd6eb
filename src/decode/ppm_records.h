#pragma once
#include <cstdint>
#include <cstring>

namespace vek {

// A record's place in the model memory: its offset from the block start.
// Offset 0 is the first byte of the text area, where no record can lie, so
// it also stands for "none".
using PpmRef = uint32_t;

inline uint16_t loadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t loadLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
inline void storeLe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void storeLe32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

// A symbol state, 6 bytes: symbol, frequency, successor. The successor is a
// context, or a place in the text area where the bytes that followed the
// state's context were seen.
class PpmState {
 public:
  static constexpr uint32_t kSize = 6;

  explicit PpmState(uint8_t* p) : p_(p) {}
  uint8_t symbol() const { return p_[0]; }
  uint32_t freq() const { return p_[1]; }
  PpmRef successor() const { return loadLe32(p_ + 2); }
  void setSymbol(uint32_t v) { p_[0] = static_cast<uint8_t>(v); }
  void setFreq(uint32_t v) { p_[1] = static_cast<uint8_t>(v); }
  void setSuccessor(PpmRef v) { storeLe32(p_ + 2, v); }
  void set(uint32_t symbol, uint32_t freq, PpmRef successor) {
    setSymbol(symbol);
    setFreq(freq);
    setSuccessor(successor);
  }
  PpmState next() const { return PpmState(p_ + kSize); }
  PpmState previous() const { return PpmState(p_ - kSize); }
  uint8_t* bytes() const { return p_; }

 private:
  uint8_t* p_;
};

inline void swapStates(PpmState a, PpmState b) {
  uint8_t held[PpmState::kSize];
  std::memcpy(held, a.bytes(), sizeof held);
  std::memcpy(a.bytes(), b.bytes(), sizeof held);
  std::memcpy(b.bytes(), held, sizeof held);
}

// A context, one unit: symbol count, then either its one state embedded or
// the frequency sum and its state array, then the suffix. The sum shares
// its two bytes with the embedded state's symbol and frequency.
class PpmContext {
 public:
  static constexpr uint32_t kOneState = 2;

  explicit PpmContext(uint8_t* p) : p_(p) {}
  uint32_t symbols() const { return loadLe16(p_); }
  uint32_t sum() const { return loadLe16(p_ + 2); }
  PpmRef stats() const { return loadLe32(p_ + 4); }
  PpmRef suffix() const { return loadLe32(p_ + 8); }
  PpmState oneState() const { return PpmState(p_ + kOneState); }
  void setSymbols(uint32_t v) { storeLe16(p_, v); }
  void setSum(uint32_t v) { storeLe16(p_ + 2, v); }
  void setStats(PpmRef v) { storeLe32(p_ + 4, v); }
  void setSuffix(PpmRef v) { storeLe32(p_ + 8, v); }

 private:
  uint8_t* p_;
};

}  // namespace vek

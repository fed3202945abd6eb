/*
 * Turns branch targets, RGB pixels and 8-bit audio into the forms that the decoder's filters undo.
 * The branch transforms edit the buffer in place; the pixel and audio ones write `length`
 * residuals to `out`, each the prediction minus the actual byte modulo 256. Both sides must
 * predict from the same values, so rounding, tie-breaking and update order here are part of the
 * format.
 */
#include "compress/filter_transform29.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "compress/filter_transform.h"

namespace vek::pack {

namespace {

uint32_t load32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void store32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Four bytes are read from bit / 8 on, so bit % 8 + width must stay within 32 and those bytes must
// exist even for a narrow field.
uint32_t bitField(const uint8_t* bundle, uint32_t bit, uint32_t width) {
  return (load32(bundle + bit / 8) >> (bit % 8)) & ((1u << width) - 1);
}

void setBitField(uint8_t* bundle, uint32_t bit, uint32_t width, uint32_t value) {
  const uint32_t mask = ((1u << width) - 1) << (bit % 8);
  store32(bundle + bit / 8, (load32(bundle + bit / 8) & ~mask) | ((value << (bit % 8)) & mask));
}

// Ties go to previous, then up. With previous 10, up 20 and upLeft 12 the estimate is 18, the
// differences are 8, 2 and 6, and up wins.
int paethPredict(int previous, int up, int upLeft) {
  const int estimate = previous + up - upLeft;
  const int pa = std::abs(estimate - previous);
  const int pb = std::abs(estimate - up);
  const int pc = std::abs(estimate - upLeft);
  if (pa <= pb && pa <= pc) return previous;
  return pb <= pc ? up : upLeft;
}

// The decoder's audio predictor, stepped with the same residuals.
class AudioPredictor {
 public:
  uint32_t predict() {
    // Each call moves the deltas on by one sample, oldest first so that none is overwritten before
    // use: call it once per sample, before learn().
    d3_ = d2_;
    d2_ = lastDelta_ - d1_;
    d1_ = lastDelta_;
    const uint32_t sum = 8 * last_ + static_cast<uint32_t>(k_[0] * d1_ + k_[1] * d2_ + k_[2] * d3_);
    return (sum >> 3) & 0xFF;
  }

  // `value` is the prediction minus the residual in full 32 bits, as the
  // decoder keeps it.
  void learn(uint32_t value, uint8_t residual) {
    lastDelta_ = static_cast<int8_t>(static_cast<uint8_t>(value - last_));
    last_ = value;
    const int d = static_cast<int8_t>(residual) * 8;
    // Eight times the error as it is, then as it would be with one weight a step lower (odd
    // entries) or higher (even entries).
    const int errors[7] = {d, d - d1_, d + d1_, d - d2_, d + d2_, d - d3_, d + d3_};
    for (int i = 0; i < 7; i++) error_[i] += static_cast<uint32_t>(std::abs(errors[i]));
    // True for the first sample and every 32nd after it. At the first all deltas are 0, so the
    // errors tie and no weight moves.
    if (count_++ % 32 == 0) adjustWeights();
  }

 private:
  void adjustWeights() {
    int best = 0;
    for (int i = 1; i < 7; i++) {
      if (error_[i] < error_[best]) best = i;
    }
    std::memset(error_, 0, sizeof error_);
    if (best == 0) return;
    int& weight = k_[(best - 1) / 2];
    // The limits are tested before the step, so a weight ranges from -17 to 16.
    if (best % 2 == 1 && weight >= -16) weight--;
    if (best % 2 == 0 && weight < 16) weight++;
  }

  uint32_t last_ = 0;
  int lastDelta_ = 0;
  int d1_ = 0, d2_ = 0, d3_ = 0;
  int k_[3] = {};
  uint32_t error_[7] = {};
  uint32_t count_ = 0;
};

}  // namespace

void forwardE8Std29(uint8_t* data, size_t length, uint32_t fileOffset, bool withJumps) {
  forwardE8Masked(data, length, fileOffset, withJumps, 0xFFFFFFFF);
}

void forwardItanium29(uint8_t* data, size_t length, uint32_t fileOffset) {
  static constexpr uint8_t kBranchSlots[16] = {4, 4, 6, 6, 0, 0, 7, 7, 4, 4, 0, 0, 4, 4, 0, 0};
  uint32_t bundleNumber = fileOffset >> 4;
  // The 4-bit check for k = 2 starts at bit 124 and loads bytes 15 to 18, past the bundle; the
  // bound leaves room for that.
  for (size_t p = 0; p + 21 < length; p += 16, bundleNumber++) {
    uint8_t* bundle = data + p;
    const uint32_t templ = bundle[0] & 0x1F;
    if (templ < 16) continue;
    for (uint32_t k = 0; k < 3; k++) {
      if (!(kBranchSlots[templ - 16] & (1u << k))) continue;
      const uint32_t bit = 18 + 41 * k;
      if (bitField(bundle, bit + 24, 4) != 5) continue;
      // The sum wraps at 20 bits and stays reversible: 0xFFFFF in bundle 2 becomes 1.
      setBitField(bundle, bit, 20, (bitField(bundle, bit, 20) + bundleNumber) & 0xFFFFF);
    }
  }
}

void forwardRgb29(const uint8_t* data, uint8_t* out, size_t length, uint32_t width, uint32_t redPos) {
  // The decoder predicts from pixels before the colour step is undone.
  std::vector<uint8_t> pixels(data, data + length);
  for (size_t i = redPos; i + 2 < length; i += 3) {
    pixels[i] = static_cast<uint8_t>(pixels[i] - pixels[i + 1]);
    pixels[i + 2] = static_cast<uint8_t>(pixels[i + 2] - pixels[i + 1]);
  }
  size_t next = 0;
  for (size_t channel = 0; channel < 3; channel++) {
    int previous = 0;
    for (size_t i = channel; i < length; i += 3) {
      // Both upper neighbours exist only from the second pixel of the second row: with width 9,
      // from byte 12 on.
      const int predicted = i >= width + 3
                                ? paethPredict(previous, pixels[i - width], pixels[i - width - 3])
                                : previous;
      out[next++] = static_cast<uint8_t>(predicted - pixels[i]);
      previous = pixels[i];
    }
  }
}

void forwardAudio29(const uint8_t* data, uint8_t* out, size_t length, unsigned channels) {
  size_t next = 0;
  for (unsigned channel = 0; channel < channels; channel++) {
    AudioPredictor predictor;
    for (size_t i = channel; i < length; i += channels) {
      const uint32_t predicted = predictor.predict();
      const auto residual = static_cast<uint8_t>(predicted - data[i]);
      out[next++] = residual;
      predictor.learn(predicted - residual, residual);
    }
  }
}

}  // namespace vek::pack

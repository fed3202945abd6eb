#include <cstdlib>
#include <cstring>

#include "decode/filter29.h"

namespace vek {

namespace {

// Transforms with a separate output put it behind the input, so the block
// may fill at most half of the data area.
constexpr uint32_t kMaxSplitBlock = 0x1E000;

uint32_t load32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void store32(uint8_t* p, uint32_t value) {
  for (int i = 0; i < 4; i++) p[i] = static_cast<uint8_t>(value >> (8 * i));
}

void e8(uint8_t* data, uint32_t length, uint32_t fileOffset, bool withJumps) {
  constexpr int64_t kAddressRange = 0x1000000;
  if (length >= kFilterGlobal || length < 4) return;
  const uint8_t second = withJumps ? 0xE9 : 0xE8;
  for (uint32_t i = 0; i + 4 < length;) {
    const uint8_t opcode = data[i++];
    if (opcode != 0xE8 && opcode != second) continue;
    const int64_t offset = static_cast<uint32_t>(fileOffset + i);
    const int64_t address = static_cast<int32_t>(load32(data + i));
    if (address < 0 && address + offset >= 0) {
      store32(data + i, static_cast<uint32_t>(address + kAddressRange));
    } else if (address >= 0 && address < kAddressRange) {
      store32(data + i, static_cast<uint32_t>(address - offset));
    }
    i += 4;
  }
}

uint32_t bitField(const uint8_t* bundle, uint32_t bit, uint32_t width) {
  return (load32(bundle + bit / 8) >> (bit % 8)) & ((1u << width) - 1);
}

void setBitField(uint8_t* bundle, uint32_t bit, uint32_t width, uint32_t value) {
  const uint32_t mask = ((1u << width) - 1) << (bit % 8);
  const uint32_t word = load32(bundle + bit / 8);
  store32(bundle + bit / 8, (word & ~mask) | ((value << (bit % 8)) & mask));
}

void itanium(uint8_t* data, uint32_t length, uint32_t fileOffset) {
  // Which of the three slots hold branches, by template number - 16.
  static constexpr uint8_t kBranchSlots[16] = {4, 4, 6, 6, 0, 0, 7, 7, 4, 4, 0, 0, 4, 4, 0, 0};
  constexpr uint32_t kRelativeBranch = 5;
  if (length >= kFilterGlobal || length < 22) return;
  uint32_t bundleNumber = fileOffset >> 4;
  for (uint32_t p = 0; p < length - 21; p += 16, bundleNumber++) {
    uint8_t* bundle = data + p;
    const uint32_t templ = bundle[0] & 0x1F;
    if (templ < 16) continue;
    const uint32_t slots = kBranchSlots[templ - 16];
    for (uint32_t k = 0; k < 3; k++) {
      if (!(slots & (1u << k))) continue;
      const uint32_t bit = 18 + 41 * k;
      if (bitField(bundle, bit + 24, 4) != kRelativeBranch) continue;
      setBitField(bundle, bit, 20, (bitField(bundle, bit, 20) - bundleNumber) & 0xFFFFF);
    }
  }
}

void delta(uint8_t* memory, uint32_t length, uint32_t channels) {
  uint32_t source = 0;
  // A channel past the block holds no byte; the stream sets the count
  // freely, and billions of empty channels would cost seconds per call.
  for (uint32_t c = 0; c < channels && c < length; c++) {
    uint8_t previous = 0;
    for (uint32_t q = length + c; q < 2 * length; q += channels) {
      previous = static_cast<uint8_t>(previous - memory[source++]);
      memory[q] = previous;
    }
  }
}

uint32_t paeth(int previous, int up, int upLeft) {
  const int predicted = previous + up - upLeft;
  const int pa = std::abs(predicted - previous);
  const int pb = std::abs(predicted - up);
  const int pc = std::abs(predicted - upLeft);
  if (pa <= pb && pa <= pc) return static_cast<uint32_t>(previous);
  return static_cast<uint32_t>(pb <= pc ? up : upLeft);
}

void rgb(uint8_t* memory, uint32_t length, int32_t width, int32_t redPos) {
  uint8_t* out = memory + length;
  const uint32_t stride = static_cast<uint32_t>(width);
  uint32_t source = 0;
  for (uint32_t c = 0; c < 3; c++) {
    uint32_t previous = 0;
    for (uint32_t i = c; i < length; i += 3) {
      const uint32_t predicted =
          i >= stride + 3 ? paeth(static_cast<int>(previous), out[i - stride], out[i - stride - 3])
                          : previous;
      previous = static_cast<uint8_t>(predicted - memory[source++]);
      out[i] = static_cast<uint8_t>(previous);
    }
  }
  // Red and blue were stored as differences to green.
  for (uint32_t i = static_cast<uint32_t>(redPos); i + 2 < length; i += 3) {
    out[i] = static_cast<uint8_t>(out[i] + out[i + 1]);
    out[i + 2] = static_cast<uint8_t>(out[i + 2] + out[i + 1]);
  }
}

// The adaptive linear predictor of one audio channel.
struct AudioChannel {
  uint32_t previousByte = 0;
  int32_t previousDelta = 0;
  int32_t d1 = 0, d2 = 0, d3 = 0;
  int32_t k1 = 0, k2 = 0, k3 = 0;
  uint32_t dif[8] = {};
  uint32_t count = 0;

  uint32_t predict() {
    d3 = d2;
    d2 = previousDelta - d1;
    d1 = previousDelta;
    const uint32_t sum = 8 * previousByte + static_cast<uint32_t>(k1 * d1 + k2 * d2 + k3 * d3);
    return (sum >> 3) & 0xFF;
  }

  // Learns from the residual `residual` that turned `predicted` into `value`
  // (the full 32-bit difference, not reduced to a byte).
  void learn(uint32_t value, uint8_t residual) {
    previousDelta = static_cast<int8_t>(static_cast<uint8_t>(value - previousByte));
    previousByte = value;
    const int32_t d = static_cast<int8_t>(residual) * 8;
    // Eight lanes, the last always 0, so the sums are whole vectors.
    const int32_t terms[8] = {d, d - d1, d + d1, d - d2, d + d2, d - d3, d + d3, 0};
    for (int i = 0; i < 8; i++) dif[i] += static_cast<uint32_t>(std::abs(terms[i]));
    if ((count & 0x1F) == 0) adapt();
    count++;
  }

  void adapt() {
    int best = 0;
    for (int i = 1; i < 7; i++) {
      if (dif[i] < dif[best]) best = i;
    }
    std::memset(dif, 0, sizeof dif);
    int32_t* weights[3] = {&k1, &k2, &k3};
    if (best == 0) return;
    int32_t& k = *weights[(best - 1) / 2];
    if (best % 2 == 1) {
      if (k >= -16) k--;
    } else if (k < 16) {
      k++;
    }
  }
};

inline void decodeSample(AudioChannel& channel, uint8_t residual, uint8_t& out) {
  const uint32_t value = channel.predict() - residual;
  out = static_cast<uint8_t>(value);
  channel.learn(value, residual);
}

// Each channel's samples form one long chain of dependent steps; with few
// channels they are decoded side by side, so that the chains overlap in
// the processor. The residuals are stored channel after channel.
constexpr uint32_t kSideBySide = 8;

void audioSideBySide(uint8_t* memory, uint32_t length, uint32_t channels) {
  uint8_t* out = memory + length;
  AudioChannel state[kSideBySide];
  const uint8_t* source[kSideBySide];
  const uint8_t* next = memory;
  for (uint32_t c = 0; c < channels; c++) {
    source[c] = next;
    if (c < length) next += (length - c + channels - 1) / channels;
  }
  uint32_t i = 0;
  for (; i + channels <= length; i += channels) {
    for (uint32_t c = 0; c < channels; c++) decodeSample(state[c], *source[c]++, out[i + c]);
  }
  for (uint32_t c = 0; i + c < length; c++) decodeSample(state[c], *source[c]++, out[i + c]);
}

void audio(uint8_t* memory, uint32_t length, uint32_t channels) {
  if (channels <= kSideBySide) {
    audioSideBySide(memory, length, channels);
    return;
  }
  uint8_t* out = memory + length;
  uint32_t source = 0;
  // As for delta: channels past the block are empty.
  for (uint32_t c = 0; c < channels && c < length; c++) {
    AudioChannel channel;
    for (uint32_t i = c; i < length; i += channels) decodeSample(channel, memory[source++], out[i]);
  }
}

}  // namespace

void runStandardFilter29(FilterKind29 kind, uint8_t* memory, const uint32_t registers[7]) {
  const uint32_t length = registers[4];
  const uint32_t fileOffset = registers[6];
  uint8_t* global = memory + kFilterGlobal;
  // The separate-output transforms name their output even when the block is
  // too large for them.
  switch (kind) {
    case StdE8:
    case StdE8E9:
      e8(memory, length, fileOffset, kind == StdE8E9);
      return;
    case StdItanium:
      itanium(memory, length, fileOffset);
      return;
    case StdDelta:
      store32(global + kGlobalResultOffset, length);
      if (length < kMaxSplitBlock && static_cast<int32_t>(registers[0]) > 0) {
        delta(memory, length, registers[0]);
      }
      return;
    case StdRgb: {
      store32(global + kGlobalResultOffset, length);
      const int32_t width = static_cast<int32_t>(registers[0] - 3);
      const int32_t redPos = static_cast<int32_t>(registers[1]);
      if (length < kMaxSplitBlock && width >= 0 && redPos >= 0) rgb(memory, length, width, redPos);
      return;
    }
    case StdAudio:
      store32(global + kGlobalResultOffset, length);
      if (length < kMaxSplitBlock && static_cast<int32_t>(registers[0]) > 0) {
        audio(memory, length, registers[0]);
      }
      return;
    case StdNone:
      return;
  }
}

}  // namespace vek

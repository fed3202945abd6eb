#include "filter_choice29.h"

#include <algorithm>
#include <cstring>

#include "compress/filter_transform.h"
#include "filter_choice.h"

namespace vek::pack {

namespace {

// The decoder filters blocks in a memory of 240 KiB, and those whose
// output follows their input in half of it.
constexpr uint32_t kLargestInPlace = 0x3C000 - 1;
constexpr uint32_t kLargestWithOutput = 0x1E000 - 1;
// The audio and delta filters take at most this many byte channels.
constexpr uint32_t kMostChannels = 32;
constexpr uint32_t kItaniumBundle = 16;
constexpr uint32_t kRgbStrideOffset = 3;

uint32_t load16(const uint8_t* p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8; }
uint32_t load32(const uint8_t* p) { return load16(p) | load16(p + 2) << 16; }

struct Detected {
  FilterStage29 stage;
  uint64_t start = 0;
};

// PCM sound in a RIFF file: every byte of a sample frame is a channel of
// its own, from the start of the data chunk.
bool detectWave(const uint8_t* head, size_t size, Detected& found) {
  if (size < 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) return false;
  uint32_t frameBytes = 0;
  for (size_t at = 12; at + 8 <= size;) {
    const uint32_t chunkSize = load32(head + at + 4);
    const size_t data = at + 8;
    if (std::memcmp(head + at, "fmt ", 4) == 0 && data + 16 <= size) {
      const uint32_t format = load16(head + data);
      if (format != 1 && format != 0xFFFE) return false;
      frameBytes = load16(head + data + 12);
    } else if (std::memcmp(head + at, "data", 4) == 0) {
      if (frameBytes == 0 || frameBytes > kMostChannels) return false;
      found = {{StdAudio, frameBytes, 0}, data};
      return true;
    }
    at = data + chunkSize + (chunkSize & 1);
  }
  return false;
}

// An uncompressed bitmap: 24-bit rows without padding go to the RGB
// filter, 32-bit pixels to delta, from the pixel data on.
bool detectBitmap(const uint8_t* head, size_t size, Detected& found) {
  if (size < 54 || head[0] != 'B' || head[1] != 'M' || load32(head + 14) < 40) return false;
  const uint32_t pixels = load32(head + 10);
  const uint32_t width = load32(head + 18);
  const uint32_t bitCount = load16(head + 28);
  if (load32(head + 30) != 0 || width == 0 || width > (1u << 16)) return false;
  if (bitCount == 24 && width % 4 == 0) {
    found = {{StdRgb, width * 3 + kRgbStrideOffset, 0}, pixels};
    return true;
  }
  if (bitCount == 32) {
    found = {{StdDelta, 4, 0}, pixels};
    return true;
  }
  return false;
}

bool detect(const uint8_t* head, size_t size, Detected& found) {
  if (looksLikeX86Executable(head, size)) {
    found = {{StdE8E9, 0, 0}, 0};
    return true;
  }
  if (looksLikeItaniumExecutable(head, size)) {
    found = {{StdItanium, 0, 0}, 0};
    return true;
  }
  return detectWave(head, size, found) || detectBitmap(head, size, found);
}

// Blocks hold whole bundles, sample frames or rows, so that each starts
// where the filter expects it to.
uint32_t blockUnit(const FilterStage29& stage) {
  switch (stage.kind) {
    case StdItanium:
      return kItaniumBundle;
    case StdDelta:
    case StdAudio:
      return stage.r0;
    case StdRgb:
      return stage.r0 - kRgbStrideOffset;
    default:
      return 1;
  }
}

// Sample and pixel prediction costs the decoder several times what LZ
// decoding does, and on much real data (16-bit sound, flat icons) it gains
// little or loses. An automatic choice of such a filter is kept only when
// a quick trial on the file's first bytes packs them this much smaller.
constexpr uint64_t kTrialBytes = 256 * 1024;
constexpr unsigned kTrialLevel = 1;
constexpr unsigned kLeastGainPercent = 10;

bool predicts(FilterKind29 kind) { return kind == StdAudio || kind == StdRgb || kind == StdDelta; }

size_t trialSize(const uint8_t* data, size_t size, const FilterPlan29& plan, uint64_t dictionary) {
  StreamCompressor29 packer(kTrialLevel, static_cast<uint32_t>(dictionary));
  packer.beginEntry(size, false, plan);
  packer.write(data, size);
  packer.finishEntry();
  return packer.output().size();
}

bool paysOff(const FilterPlan29& plan, const uint8_t* head, size_t headSize, uint64_t dictionary) {
  // Nothing of the data itself to judge by: the content decides.
  if (plan.start >= headSize) return true;
  const size_t size = static_cast<size_t>(std::min<uint64_t>(headSize, plan.start + kTrialBytes));
  const size_t filtered = trialSize(head, size, plan, dictionary);
  const size_t plain = trialSize(head, size, FilterPlan29{}, dictionary);
  return filtered * 100 <= plain * (100 - kLeastGainPercent);
}

}  // namespace

FilterPlan29 chooseFilter29(const FilterOption& option, const uint8_t* head, size_t headSize, uint64_t dictionary) {
  Detected chosen;
  switch (option.mode) {
    case FilterMode::Auto:
      if (!detect(head, headSize, chosen)) return {};
      break;
    case FilterMode::E8:
      chosen.stage = {StdE8, 0, 0};
      break;
    case FilterMode::E8E9:
      chosen.stage = {StdE8E9, 0, 0};
      break;
    case FilterMode::Itanium:
      chosen.stage = {StdItanium, 0, 0};
      break;
    case FilterMode::Delta:
      chosen.stage = {StdDelta, option.channels, 0};
      break;
    case FilterMode::Audio:
      chosen.stage = {StdAudio, option.channels, 0};
      break;
    case FilterMode::Rgb:
      chosen.stage = {StdRgb, option.width * 3 + kRgbStrideOffset, 0};
      break;
    default:
      // None, and what the command line keeps to the newer format.
      return {};
  }
  const bool inPlace = chosen.stage.kind == StdE8 || chosen.stage.kind == StdE8E9 || chosen.stage.kind == StdItanium;
  const uint32_t blockSize =
      filterBlockSize(dictionary, blockUnit(chosen.stage), inPlace ? kLargestInPlace : kLargestWithOutput);
  // Rows too wide for a block go unfiltered.
  if (blockSize == 0) return {};
  FilterPlan29 plan;
  plan.stages.push_back(chosen.stage);
  plan.start = chosen.start;
  plan.blockSize = blockSize;
  if (option.mode == FilterMode::Auto && predicts(chosen.stage.kind) && !paysOff(plan, head, headSize, dictionary)) {
    return {};
  }
  return plan;
}

}  // namespace vek::pack

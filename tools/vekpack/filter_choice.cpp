#include "filter_choice.h"

#include "compress/filter_transform.h"

namespace vek::pack {

namespace {

// A filtered block is held back by the reader until it is complete, so it
// must fit its window with room to spare; readers raise small windows to
// 256 KiB.
constexpr uint64_t kLargestBlock = 1u << 20;
constexpr uint64_t kSmallestReaderWindow = 256u << 10;

uint32_t blockSize(uint64_t dictionary, unsigned channels) {
  const uint64_t window = dictionary < kSmallestReaderWindow ? kSmallestReaderWindow : dictionary;
  uint64_t size = window / 4 < kLargestBlock ? window / 4 : kLargestBlock;
  // Delta blocks hold whole groups of channels, so that every block starts
  // with channel 0.
  if (channels > 1) size -= size % channels;
  return static_cast<uint32_t>(size);
}

}  // namespace

FilterPlan chooseFilter(const FilterOption& option, const uint8_t* head, size_t headSize, uint64_t dictionary) {
  FilterPlan plan;
  switch (option.mode) {
    case FilterMode::None:
      return plan;
    case FilterMode::Auto:
      if (!looksLikeX86Executable(head, headSize)) return plan;
      plan.kind = KindE8E9;
      break;
    case FilterMode::E8:
      plan.kind = KindE8;
      break;
    case FilterMode::E8E9:
      plan.kind = KindE8E9;
      break;
    case FilterMode::Arm:
      plan.kind = KindArm;
      break;
    case FilterMode::Delta:
      plan.kind = KindDelta;
      plan.channels = static_cast<uint8_t>(option.channels);
      break;
  }
  plan.enabled = true;
  plan.blockSize = blockSize(dictionary, plan.channels);
  return plan;
}

}  // namespace vek::pack

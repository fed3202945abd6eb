#include "filter_choice.h"

#include "compress/filter_transform.h"

namespace vek::pack {

namespace {

// A filtered block is held back by the reader until it is complete, so it
// must fit its window with room to spare; readers raise small windows to
// 256 KiB.
constexpr uint32_t kLargestBlock = 1u << 20;
constexpr uint64_t kSmallestReaderWindow = 256u << 10;

}  // namespace

uint32_t filterBlockSize(uint64_t dictionary, uint32_t unit, uint32_t largest) {
  const uint64_t window = dictionary < kSmallestReaderWindow ? kSmallestReaderWindow : dictionary;
  uint64_t size = window / 4 < largest ? window / 4 : largest;
  return static_cast<uint32_t>(size - size % unit);
}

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
    default:
      // The command line lets only this format's filters through.
      return plan;
  }
  plan.enabled = true;
  // Delta blocks hold whole groups of channels, so that every block starts
  // with channel 0.
  plan.blockSize = filterBlockSize(dictionary, plan.channels > 1 ? plan.channels : 1, kLargestBlock);
  return plan;
}

}  // namespace vek::pack

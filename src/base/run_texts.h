#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// The catalogue texts (textById) that every front-end shows while a run
// extracts, and the sizes its lines are cut to.
inline constexpr uint32_t kExtractingTextId = 101;
inline constexpr uint32_t kSkippingTextId = 102;
inline constexpr uint32_t kExtractingFromTextId = 141;
// The testing variant of the archive line: no text in the table.
inline constexpr uint32_t kTestingFromTextId = 523;
inline constexpr size_t kMessageSize = 1024;  // longer messages are cut
inline constexpr size_t kEntryLineSize = 2560;

}  // namespace vek

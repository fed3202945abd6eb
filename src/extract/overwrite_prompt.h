#pragma once
#include <cstddef>
#include <cstdint>

#include "base/time_stamp.h"

namespace vek {

struct ExtractOptions;

// What the engine does with an existing item at a destination.
enum OverwriteDecision : int {
  OverwriteReplace = 0,  // its attributes are cleared; `path` may be renamed
  OverwriteSkip = 1,
  OverwriteCancel = 6,
};

// Applies the run's overwrite mode, or asks the user (with rename) through
// the user interface. `path` is a buffer of `size` characters.
OverwriteDecision askOverwrite(ExtractOptions& options, char16_t* path, size_t size,
                               uint64_t fileSize, TimeStamp mtime);

}  // namespace vek

#pragma once
#include <cstdint>

namespace vek {

// Process exit codes. A raised error is thrown as a value of this type; it
// unwinds the whole run to the handler of the dialog operation that started it.
enum VEK_EXIT : uint32_t {
  ExitSuccess = 0,
  ExitWarning = 1,
  ExitFatalError = 2,
  ExitDataError = 3,
  ExitWriteError = 5,
  ExitOpenError = 6,
  ExitOutOfMemory = 8,
  ExitCreateError = 9,
  ExitNothingExtracted = 10,
  ExitBadPassword = 11,
  ExitUserBreak = 255,
};

}  // namespace vek

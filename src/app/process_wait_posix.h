#pragma once
// POSIX only: what the wait keeps for the installer program's seam.
#include <cstdint>

#include "app/process_wait.h"

namespace vek {

// The exit code of the child that waitForProcess reaped last, if that was
// `process`; false for another process and for a child ended by a signal.
bool readWaitedExitCode(ProcessHandle process, uint32_t* code);

}  // namespace vek

#pragma once
#include <cstdint>

#include "app/process_wait.h"

namespace vek {

// Setup (asPresetup false) and Presetup: splits `command` in place, starts
// the program and, in TempMode, for Presetup or under SetupCode, waits for
// it with `window` hidden meanwhile (shown again after Presetup). SetupCode
// keeps the highest exit code + 1000; a program that is not an .exe sets
// the delay before the process ends. Failures are skipped silently.
void runInstallerProgram(char16_t* command, void* window, bool asPresetup);

// Platform seam. Whether "/" after a character starts the parameters of an
// unquoted command (not where "/" separates folders).
extern const bool kSlashStartsParameters;
// `verb` and `parameters` may be null. A program that was started without
// a process to wait for leaves `process` 0.
bool startInstallerProgram(const char16_t* file, const char16_t* parameters, const char16_t* verb,
                           ProcessHandle* process);
void waitUntilIdle(ProcessHandle process, uint32_t milliseconds);
bool readExitCode(ProcessHandle process, uint32_t* code);
// Hides a visible window; false when there was nothing to hide.
bool hideVisibleWindow(void* window);
void showWindowAgain(void* window);

}  // namespace vek

#pragma once
#include <cstdint>

namespace vek {

// The platform-neutral start and end of a run, shared by the dialog module
// and the console front-end. The user-interface steps around them belong to
// each program's entry.

// Reads the switches, receives a parent's hand-off (elevated copy) or
// publishes the own command line, and publishes the module path and the
// start time. `commandLine` may be null.
void startRun(const char16_t* commandLine);

// Removes a TempMode folder, wipes the prompt's password, frees the script,
// settles a cancel, waits for an elevated copy, sleeps the exit delay, and
// returns the process exit code.
uint32_t finishRun();

// A waited setup program's code (plus 1000) wins over the recorded code.
uint32_t chooseExitCode(uint32_t setupExitCode, uint32_t recordedCode);

}  // namespace vek

#pragma once

namespace vek {

// The console's extraction: enters the destination (the -d folder, created
// when missing, or the current folder) and extracts the module's own
// archive there with the options the dialog uses. Errors are reported and
// recorded in the run state; nothing leaves as an exception.
void runConsoleExtraction();

}  // namespace vek

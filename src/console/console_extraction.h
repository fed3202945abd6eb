#pragma once
#include "console/console_actions.h"

namespace vek {

// The console's extraction: remembers the destination under SavePath,
// enters it (created when missing; empty: the current folder), runs the
// script's passes before extraction (Presetup, then Delete), extracts the
// module's own archive there with the options the dialog uses, and runs
// the passes after it (Setup only after a clean run).
// Errors are reported and recorded in the run state; nothing leaves as an
// exception.
void runConsoleExtraction(ConsoleActions& actions);

}  // namespace vek

#pragma once

namespace vek {

// Ctrl+C is the console's Cancel button: the first press asks the run to
// stop at its next cancel check (so that no partly written file is left),
// a second one ends the program at once.
void catchInterrupt();
// True once Ctrl+C was pressed.
bool interrupted();

}  // namespace vek

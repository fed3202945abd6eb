#pragma once
#include "console/console_actions.h"
#include "console/console_interface.h"

namespace vek {

// The script's passes before anything is extracted, in the order in which
// the dialog runs them while it opens: the early pass, the dialog pass
// (title, destination, description, shown unless the run is silent), the
// licence (asked unless the silent mode is 1) and the temporary-folder
// pass. False when the run ends here: the licence or the TempMode question
// was declined, or no temporary folder could be made.
bool runOpeningPasses(ConsoleActions& actions, ConsoleInterface& ui);

}  // namespace vek

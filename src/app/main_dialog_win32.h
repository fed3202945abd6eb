#pragma once

namespace vek {

// Runs the main dialog "STARTDLG" modally: the whole visible life of a run,
// from the script's first passes through the extraction to its closing.
void runMainDialog();

}  // namespace vek

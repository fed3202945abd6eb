#pragma once

namespace vek {

// Reads the archive comment of the module's own archive into
// sfx.scriptText and sfx.scriptLength (0 when there is none). False when an
// error was raised on the way (recorded and shown already): the run is over.
bool readScript();

}  // namespace vek

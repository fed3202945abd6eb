#pragma once

namespace vek {

// Reads the comment of the module's own archive into sfx.scriptText and
// sfx.scriptLength (0 without a comment). False when the reading raised an
// error, which ends the run as the dialog's error handler does.
bool readScriptComment();

}  // namespace vek

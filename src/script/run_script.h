#pragma once
#include <cstdint>

#include "script/script_actions.h"
#include "script/script_state.h"

namespace vek {

// The moments of the run at which the script is interpreted, in the order
// they happen; each command acts only in its own passes.
enum ScriptPass : int32_t {
  PassDialog = 0,      // main dialog: Title, Text, Path
  PassTempFolder = 1,  // after the licence: TempMode's folder and question
  PassDelete = 2,      // right before extraction: Delete
  PassLicense = 3,     // licence dialog: License
  PassSetup = 4,       // after a clean extraction: Setup
  PassPresetup = 5,    // extraction started, nothing extracted yet: Presetup
  PassShortcut = 6,    // after the extraction: Shortcut
  PassEarly = 7,       // right after the comment was read: TempMode, SavePath
};

// Interprets the whole script `text` for one pass; does nothing for null.
// Sets fields of `state` and calls `actions`. Raises only out of memory
// (a text block that cannot be allocated).
void runScript(ScriptActions& actions, ScriptState& state, const char16_t* text, ScriptPass pass);

}  // namespace vek

/*
 * Runs the script once for each opening pass and acts on what the passes left in the shared `sfx`
 * state. Description and licence text are freed and reset once their step is over. A declined
 * licence or a refusal from `mayExtract` stops the run before extraction.
 */
#include "console/opening_passes.h"

#include <cstdlib>

#include "app/sfx_state.h"
#include "script/run_script.h"

namespace vek {

namespace {

void showDescription(ConsoleActions& actions) {
  // Silent mode only skips the showing; the text is released either way.
  if (sfx.descriptionText != nullptr && sfx.silentMode == 0) actions.showText(sfx.descriptionText);
  std::free(sfx.descriptionText);
  sfx.descriptionText = nullptr;
}

// The licence dialog runs its pass, shows the text it found, if any, and
// frees it.
bool askLicense(ConsoleActions& actions, ConsoleInterface& ui) {
  // Here both the licence pass and the question are skipped and the licence counts as accepted.
  // Another silent mode, such as 2, still asks.
  if (sfx.silentMode == 1 || sfx.elevated) return true;
  runScript(actions, sfx, sfx.scriptText, PassLicense);
  const bool accepted = ui.askLicense();
  std::free(sfx.licenseText);
  sfx.licenseText = nullptr;
  return accepted;
}

}  // namespace

bool runOpeningPasses(ConsoleActions& actions, ConsoleInterface& ui) {
  if (sfx.scriptLength == 0) return true;
  runScript(actions, sfx, sfx.scriptText, PassEarly);
  runScript(actions, sfx, sfx.scriptText, PassDialog);
  showDescription(actions);
  if (!askLicense(actions, ui)) {
    // Marks the run as cancelled, which also suppresses the closing advice.
    sfx.cancelRequested = true;
    return false;
  }
  runScript(actions, sfx, sfx.scriptText, PassTempFolder);
  return actions.mayExtract();
}

}  // namespace vek

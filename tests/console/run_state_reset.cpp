/*
 * Puts the shared sfx state back to its defaults, called by RunStateReset both when it is created
 * and when it is destroyed.
 */
#include <cstdlib>

#include "app/sfx_state.h"
#include "scripted_terminal.h"

namespace vek {

void RunStateReset::reset() {
  sfx.overwriteAll = false;
  sfx.skipExisting = false;
  sfx.cancelRequested = false;
  sfx.messageCount = 0;
  sfx.knownPassword.clear();
  sfx.promptPassword.clear();
  sfx.silentMode = 0;
  sfx.silentFromCmdLine = false;
  sfx.elevated = false;
  sfx.destOverride[0] = 0;
  sfx.tempMode = false;
  sfx.tempModeDeclined = false;
  sfx.savePathEnabled = false;
  sfx.savedPathKey[0] = 0;
  sfx.useSetupExitCode = false;
  sfx.setupExitCode = 0;
  sfx.setupArgs[0] = 0;
  sfx.exitDelayMs = 0;
  // These texts must come from malloc or be null. Setting them to null lets a second reset follow
  // without freeing them twice.
  for (char16_t** text : {&sfx.scriptText, &sfx.descriptionText, &sfx.licenseText}) {
    std::free(*text);
    *text = nullptr;
  }
  sfx.scriptLength = 0;
}

}  // namespace vek

/*
 * Brackets a run: startRun fills the shared sfx state and the environment before the work, and
 * finishRun releases what the run held and settles its exit code.
 */
#include "app/run_flow.h"

#include <cstdlib>
#include <cstring>

#include "app/handoff.h"
#include "app/process_services.h"
#include "app/run_environment.h"
#include "app/sfx_state.h"
#include "app/switches.h"
#include "app/temp_folder.h"
#include "base/error_state.h"
#include "base/module_path.h"

namespace vek {

void startRun(const char16_t* commandLine) {
  std::memset(&sfx.handoff, 0, sizeof sfx.handoff);
  if (commandLine) parseSwitches(commandLine);
  // An elevated copy takes its parent's hand-off and does not publish its own command line.
  if (sfx.elevated) {
    receiveHandoff();
  } else if (commandLine) {
    publishCommandLine(commandLine);
  }
  readModulePath(sfx.modulePath, kPathSize);
  publishModuleAndStartTime(sfx.modulePath);
}

uint32_t chooseExitCode(uint32_t setupExitCode, uint32_t recordedCode) {
  // A setup code of 1003 wins over a recorded 3; 0 means no setup code, and the recorded one is
  // returned.
  return setupExitCode > 0 ? setupExitCode : recordedCode;
}

uint32_t finishRun() {
  if (sfx.tempMode) removeTempFolder();
  sfx.promptPassword.clear();
  std::free(sfx.scriptText);
  sfx.scriptText = nullptr;
  sfx.scriptLength = 0;
  // A cancel only counts when nothing else was recorded; afterwards nothing
  // started by the run may keep working.
  if (sfx.cancelRequested) recordError(ExitUserBreak);
  // Set only after the check above, or every run would be recorded as cancelled.
  sfx.cancelRequested = true;
  if (sfx.elevatedChild) {
    waitForProcess(sfx.elevatedChild);
    closeProcess(sfx.elevatedChild);
    sfx.elevatedChild = 0;
  }
  if (sfx.exitDelayMs != 0) sleepMilliseconds(sfx.exitDelayMs);
  return chooseExitCode(sfx.setupExitCode, errorState.code);
}

}  // namespace vek

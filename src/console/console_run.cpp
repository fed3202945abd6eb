/*
 * Carries the console run from the command line to the exit code. It installs the interface and
 * the interrupt handler, starts the run state, then goes through reading the script, the opening
 * passes and the extraction, each only when the step before it succeeded. Clean-up, closing advice
 * and `finishRun` follow on every one of these outcomes, and the shared `sfx` and `errorState`
 * decide what the advice says.
 */
#include "console/console_run.h"

#include <new>

#include "app/read_script.h"
#include "app/run_flow.h"
#include "app/sfx_state.h"
#include "base/error_state.h"
#include "base/text_by_id.h"
#include "base/user_interface.h"
#include "console/console_actions.h"
#include "console/console_extraction.h"
#include "console/console_interface.h"
#include "console/interrupt.h"
#include "console/opening_passes.h"
#include "console/terminal.h"
#include "ui/locale_table.h"

namespace vek {

namespace {

constexpr uint32_t kSomeNotCreatedTextId = 160;
constexpr uint32_t kSomeDamagedTextId = 161;
constexpr uint32_t kErrorsOccurredTextId = 151;

// After a run with messages, the advice the dialog's closing box gives.
void writeClosingAdvice(ConsoleInterface& ui) {
  // A cancelled run gets no advice, even when messages were counted before the cancel.
  if (sfx.messageCount == 0 || sfx.cancelRequested) return;
  uint32_t id = kErrorsOccurredTextId;
  // Codes other than the two tested here keep the general text 151.
  if (errorState.code == ExitCreateError) id = kSomeNotCreatedTextId;
  if (errorState.code == ExitDataError) id = kSomeDamagedTextId;
  ui.writeLine(textById(id), true);
}

// The script's opening passes; a raised error ends the run before
// extraction, as the dialog's handler does.
bool openRun(ConsoleActions& actions, ConsoleInterface& ui) {
  try {
    return runOpeningPasses(actions, ui);
  } catch (VEK_EXIT) {
    // Nothing is recorded here, unlike for `bad_alloc` below, which arrives without an exit code
    // set.
    return false;
  } catch (const std::bad_alloc&) {
    reportOutOfMemory();
    recordError(ExitOutOfMemory);
    return false;
  }
}

}  // namespace

uint32_t runConsole(const char16_t* commandLine) {
  SystemTerminal terminal;
  ConsoleInterface ui(terminal);
  setUserInterface(&ui);
  catchInterrupt();
  startRun(commandLine);
  loadLocaleTable(sfx.modulePath);
  ConsoleActions actions(ui, terminal);
  if (readScript() && openRun(actions, ui)) runConsoleExtraction(actions);
  // The progress line has to go first, so that the advice does not land on the same terminal line.
  ui.finish();
  writeClosingAdvice(ui);
  uint32_t exitCode = finishRun();
  // `ui` lives in this stack frame, so it is uninstalled before the function returns.
  setUserInterface(nullptr);
  return exitCode;
}

}  // namespace vek

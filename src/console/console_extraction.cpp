#include "console/console_extraction.h"

#include <new>

#include "app/run_options.h"
#include "app/saved_path.h"
#include "app/sfx_state.h"
#include "app/temp_folder.h"
#include "archive/extract_options.h"
#include "base/error_state.h"
#include "base/format_text.h"
#include "base/path_names.h"
#include "base/text_by_id.h"
#include "console/working_directory.h"
#include "extract/extraction_run.h"
#include "io/file_system.h"
#include "script/run_script.h"

namespace vek {

namespace {

constexpr uint32_t kExtractingToTextId = 185;
constexpr uint32_t kExtractingToTempTextId = 186;
constexpr size_t kLineSize = 2176;

// Names are written, and Delete removes, relative to the current directory,
// so the destination becomes it, as the dialog's destination probe leaves
// it.
bool enterDestination(const char16_t* destination) {
  if (*destination == 0) return true;
  createParentDirs(destination, false);  // one that exists already counts as failed
  if (enterDirectory(destination)) return true;
  showMessage(MsgCannotCreateFolder, nullptr, destination);
  recordError(ExitCreateError);
  return false;
}

bool holdsBlank(const char16_t* text) {
  for (; *text; ++text) {
    if (isBlankChar(*text)) return true;
  }
  return false;
}

// The dialog's first line of a run: where the files go, which the script
// may have chosen.
void announceDestination(ConsoleActions& actions) {
  char16_t line[kLineSize];
  if (sfx.tempMode) {
    formatText(line, kLineSize, u"%s", textById(kExtractingToTempTextId));
  } else {
    char16_t folder[kPathSize];
    if (!readCurrentDirectory(folder, kPathSize)) return;
    char16_t shown[kPathSize + 2];
    formatText(shown, kPathSize + 2, holdsBlank(folder) ? u"\"%s\"" : u"%s", folder);
    formatText(line, kLineSize, textById(kExtractingToTextId), shown);
  }
  actions.showText(line);
}

// Runs one step of the run; a raised error is recorded where it was raised.
template <typename Step>
void guarded(Step step) {
  try {
    step();
  } catch (VEK_EXIT) {
  } catch (const std::bad_alloc&) {
    reportOutOfMemory();
    recordError(ExitOutOfMemory);
  }
}

}  // namespace

void runConsoleExtraction(ConsoleActions& actions) {
  // An elevated copy runs with its parent's choice, which the parent kept.
  if (!sfx.elevated) storeSavedPath(actions.destination());
  bool entered = false;
  guarded([&] {
    entered = enterDestination(actions.destination());
    if (!entered) return;
    announceDestination(actions);
    runScript(actions, sfx, sfx.scriptText, PassPresetup);
    runScript(actions, sfx, sfx.scriptText, PassDelete);
    ExtractOptions options;
    fillRunOptions(options);
    sfx.extracting = true;
    ExtractionRun run(options);
    run.run();
  });
  sfx.extracting = false;
  if (!entered) return;
  guarded([&] {
    runScript(actions, sfx, sfx.scriptText, PassShortcut);
    if (!sfx.cancelRequested && sfx.messageCount == 0 && !sfx.elevatedChild) {
      runScript(actions, sfx, sfx.scriptText, PassSetup);
    }
  });
}

}  // namespace vek

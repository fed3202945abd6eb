#include "console/console_extraction.h"

#include <new>

#include "app/sfx_state.h"
#include "archive/extract_options.h"
#include "base/error_state.h"
#include "console/working_directory.h"
#include "extract/extraction_run.h"
#include "io/file_system.h"

namespace vek {

namespace {

// Names are written relative to the current directory, so the destination
// becomes it, as the dialog's destination probe leaves it.
bool enterDestination() {
  const char16_t* destination = sfx.destOverride;
  if (*destination == 0) return true;
  createParentDirs(destination, false);  // one that exists already counts as failed
  if (enterDirectory(destination)) return true;
  showMessage(MsgCannotCreateFolder, nullptr, destination);
  recordError(ExitCreateError);
  return false;
}

void fillOptions(ExtractOptions& options) {
  options.commandLetter = u'X';
  options.masks.add(u"*");
  options.archives.add(sfx.modulePath);
  options.mtimeMode = 4;
  options.ctimeMode = 4;
  options.atimeMode = 4;
  options.freshenOnly = sfx.freshenOnly;
  options.updateNewer = sfx.updateNewer;
  options.restoreSecurity = 1;
}

}  // namespace

void runConsoleExtraction() {
  try {
    if (!enterDestination()) return;
    ExtractOptions options;
    fillOptions(options);
    sfx.extracting = true;
    ExtractionRun run(options);
    run.run();
  } catch (VEK_EXIT) {
    // Recorded where it was raised.
  } catch (const std::bad_alloc&) {
    reportOutOfMemory();
    recordError(ExitOutOfMemory);
  }
  sfx.extracting = false;
}

}  // namespace vek

/*
 * Combines fixed choices with values from sfx, so the module path and update flags must be set
 * before the call.
 */
#include "app/run_options.h"

#include "app/sfx_state.h"
#include "archive/extract_options.h"

namespace vek {

void fillRunOptions(ExtractOptions& options) {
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

}  // namespace vek

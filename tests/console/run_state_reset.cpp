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
}

}  // namespace vek

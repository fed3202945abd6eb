#include "base/keep_alive.h"

#include "base/error_state.h"
#include "base/user_interface.h"

namespace vek {

void keepAliveCheck() {
  if (UserInterface* ui = userInterface()) {
    // The pump runs first: it is where a Cancel button press is handled.
    ui->pumpMessages();
    if (ui->isCancelled()) raiseError(ExitUserBreak);
  }
  keepSystemAwake();
}

}  // namespace vek

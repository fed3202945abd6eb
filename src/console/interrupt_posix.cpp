#include <signal.h>

#include "console/interrupt.h"

namespace vek {

namespace {

volatile sig_atomic_t pressed = 0;

void onInterrupt(int) { pressed = 1; }

}  // namespace

void catchInterrupt() {
  struct sigaction action = {};
  action.sa_handler = onInterrupt;
  // No SA_RESTART: a question waiting for input returns and counts as cancelled.
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

bool interrupted() { return pressed != 0; }

}  // namespace vek

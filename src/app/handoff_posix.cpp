#include "app/handoff.h"

namespace vek {

// There is no elevated relaunch here, so an elevated copy never has a parent
// block: it behaves like a copy started by hand with -el.
void receiveHandoff() {}

}  // namespace vek

#include "base/keep_alive.h"

namespace vek {

// There is no system idle timer to reset outside Windows.
void keepSystemAwake() {}

}  // namespace vek

#include "base/keep_alive.h"

// There is no system idle timer to reset outside Windows.
void keepSystemAwake() {}

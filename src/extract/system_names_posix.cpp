// Every name is a name of its own here: no devices by name, no aliases.
#include "extract/system_names.h"

namespace vek {

bool reachesDevice(const char16_t*) { return false; }
bool reachedThroughAlias(const char16_t*) { return false; }

}  // namespace vek

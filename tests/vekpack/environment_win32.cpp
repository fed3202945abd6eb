#include <cstdlib>

#include "environment.h"

namespace vek {

// The C library's copy of the environment is what getenv reads.
void setEnvironment(const char* name, const char* value) { _putenv_s(name, value != nullptr ? value : ""); }

}  // namespace vek

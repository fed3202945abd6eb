/*
 * Turns errno into text; call it before anything else can change errno.
 */
#include <cerrno>
#include <cstring>

#include "system_error_text.h"

namespace vek::pack {

std::string lastSystemErrorText() { return std::strerror(errno); }

}  // namespace vek::pack

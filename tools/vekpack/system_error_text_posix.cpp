#include <cerrno>
#include <cstring>

#include "system_error_text.h"

std::string lastSystemErrorText() { return std::strerror(errno); }

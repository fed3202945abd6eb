/*
 * Saves errno on construction and puts it back on destruction.
 */
#include "base/last_error.h"

#include <cerrno>

namespace vek {

LastErrorGuard::LastErrorGuard() : saved_(static_cast<unsigned long>(errno)) {}
LastErrorGuard::~LastErrorGuard() { errno = static_cast<int>(saved_); }

}  // namespace vek

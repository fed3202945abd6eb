#include "base/last_error.h"

#include <cerrno>

LastErrorGuard::LastErrorGuard() : saved_(static_cast<unsigned long>(errno)) {}
LastErrorGuard::~LastErrorGuard() { errno = static_cast<int>(saved_); }

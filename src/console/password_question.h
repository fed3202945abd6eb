#pragma once
#include "base/user_interface.h"
#include "console/terminal.h"
#include "crypt/protected_password.h"

namespace vek {

// The password of an entry or of an archive's headers (`name`) into
// `store`: the known password of the run, else the one typed at an earlier
// question, else a line read without echo. The end of the input cancels the
// run; an empty line gives no password. A password found is known to the
// rest of the run. True when `store` holds one.
bool askPasswordQuestion(Terminal& terminal, PasswordKind kind, const char16_t* name,
                         ProtectedPassword& store);

}  // namespace vek

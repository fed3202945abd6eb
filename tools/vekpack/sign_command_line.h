#pragma once
#include <string>
#include <vector>

#include "sign_program.h"

namespace vek::pack {

// `sign [--timestamp URL] CERT KEY PROGRAM`, from the arguments after the
// program name. Throws UsageError with a one-line reason.
SignOptions parseSignCommand(const std::vector<std::string>& arguments);

}  // namespace vek::pack

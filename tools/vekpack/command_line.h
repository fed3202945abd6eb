#pragma once
#include <string>
#include <vector>

#include "pack_options.h"
#include "sign_program.h"

namespace vek::pack {

enum class CommandKind { Help, Create, Sign };

struct Command {
  CommandKind kind = CommandKind::Help;
  PackOptions options;
  SignOptions sign;
};

// The command and its options from the arguments after the program name.
// Throws UsageError with a one-line reason.
Command parseCommandLine(const std::vector<std::string>& arguments);

extern const char kUsageText[];

}  // namespace vek::pack

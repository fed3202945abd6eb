#include "sign_command_line.h"

#include "pack_error.h"

namespace vek::pack {

SignOptions parseSignCommand(const std::vector<std::string>& arguments) {
  static const std::string kTimestamp = "--timestamp";
  SignOptions options;
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (size_t i = 1; i < arguments.size(); i++) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      positional.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == kTimestamp) {
      if (i + 1 == arguments.size()) throw UsageError("option --timestamp needs a URL");
      options.timestampUrl = arguments[++i];
    } else if (argument.compare(0, kTimestamp.size() + 1, kTimestamp + "=") == 0) {
      options.timestampUrl = argument.substr(kTimestamp.size() + 1);
      if (options.timestampUrl.empty()) throw UsageError("option --timestamp needs a URL");
    } else {
      throw UsageError("unknown option '" + argument + "'");
    }
  }
  if (positional.size() != 3) throw UsageError("sign needs a certificate, its key and the program to sign");
  options.certificate = positional[0];
  options.key = positional[1];
  options.program = positional[2];
  return options;
}

}  // namespace vek::pack

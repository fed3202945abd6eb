#include "app/installer_command.h"

namespace vek {

InstallerCommand splitInstallerCommand(char16_t* command, bool slashStartsParameters) {
  InstallerCommand split = {*command == u'"' ? command + 1 : command, nullptr};
  for (char16_t* p = command; *p != 0; ++p) {
    if (*p == u'"') {
      char16_t* closing = p + 1;
      while (*closing != 0 && *closing != u'"') ++closing;
      if (*closing == 0) break;
      // The closing quote becomes a blank, which ends the program at once.
      *closing = u' ';
      p = closing;
    }
    if (*p == u' ') {
      *p = 0;
      split.parameters = p + 1;
      break;
    }
    if (slashStartsParameters && p[1] == u'/') {
      split.parameters = p + 1;
      break;
    }
  }
  return split;
}

}  // namespace vek

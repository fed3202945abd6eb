/*
 * Remembers the first result of `askInteractive`; -1 means not asked yet.
 */
#include "console/terminal.h"

namespace vek {

bool SystemTerminal::isInteractive() {
  if (interactive_ < 0) interactive_ = askInteractive() ? 1 : 0;
  return interactive_ == 1;
}

}  // namespace vek

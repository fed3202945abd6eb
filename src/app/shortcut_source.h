#pragma once
#include <cstddef>

#include "base/path_names.h"

namespace vek {

// The target and the arguments of a shortcut, read from the Shortcut
// command's source field.
struct ShortcutSource {
  char16_t target[kPathSize];
  char16_t arguments[kPathSize];
};

// A source in double quotes names its target up to the closing quote, and
// everything after that quote is the arguments. Otherwise an existing name
// is the target as a whole; failing that, the source is cut at the last
// blank or "/" before which an existing name ends: a "/" stays with the
// arguments, blanks after a cut blank are dropped. `nameExists` answers for
// names relative to the current directory.
void splitShortcutSource(const char16_t* source, bool (*nameExists)(const char16_t*), ShortcutSource& split);

}  // namespace vek

#pragma once
#include "script/script_fields.h"

namespace vek {

// Shortcut: fields 0 to 5 are the folder kind (D desktop, P programs, T
// startup), the source (target and arguments), a subfolder, the
// description, the shortcut's name and an icon file. An elevated copy puts
// it in the folders of the user who started the parent. Failures are
// ignored.
void makeShortcut(const ScriptFields& fields);

}  // namespace vek

#pragma once
#include <cstddef>
#include <cstdint>

#include "base/time_stamp.h"
#include "base/user_interface.h"
#include "console/terminal.h"

namespace vek {

// The answer a typed line gives to the overwrite question: the answer's
// letter or its whole word (yes, no, all, never, rename, cancel), in any
// case, blanks around it allowed. False for anything else.
bool parseReplaceAnswer(const char16_t* line, OverwriteAnswer* answer);

// Whether the existing file `name` (a buffer of `size` characters) is
// replaced by the archived one of `fileSize` bytes and time `mtime`. The
// script's Overwrite setting answers first; otherwise the question is asked
// until a valid answer comes. Rename reads the new name into the buffer; an
// empty name goes back to the question. The end of the input cancels.
OverwriteAnswer askReplaceQuestion(Terminal& terminal, char16_t* name, size_t size,
                                   uint64_t fileSize, TimeStamp mtime);

}  // namespace vek

#pragma once
#include <cstddef>

namespace vek {

// The longest text a block may hold, and the buffer it is built in.
constexpr size_t kTextBlockLimit = 65531;
constexpr size_t kTextBlockSize = 65536;

// Reads the block of lines that follows a bare Text line or a License line
// and leaves `cursor` after it (at the end of the text when the block never
// ends). Opening "{" lines are skipped while the block is still empty; a line
// beginning with "}" ends it. Each line gets CR LF, with its trailing spaces
// removed; the pieces of a line cut for its length are joined as they are.
// A line that would take the text beyond kTextBlockLimit ends the block and
// is dropped. The lines are neither expanded nor split at "=".
//
// Returns a malloc'ed text; fails as out of memory when it cannot be had.
char16_t* readTextBlock(const char16_t*& cursor);

}  // namespace vek

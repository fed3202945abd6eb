#pragma once

namespace vek {

// One of the console's own texts, translated by the module's translation
// block as a string-table text when it has an entry for it. The result is
// the next of four rotating buffers: it stays valid until four further
// calls.
const char16_t* consoleText(const char16_t* english);

}  // namespace vek

#pragma once
#include <cstddef>

namespace vek {

// What readScriptLine found besides the text of the line.
struct ScriptLineInfo {
  bool hasEquals;  // an "=" divided name and value
  bool cut;        // the line was longer than limit - 1 characters
};

// Reads one line of a script at `cursor`. A line ends at LF, at CR (which
// also skips the next character, taken to be the LF of a pair) or at the
// end of the text; at most limit - 1 characters are consumed, and the rest
// of a longer line is read by the next call as a line of its own.
//
// With a `value` buffer, the first "=" divides the name from the value,
// which is then expanded (%NAME% references); without one, "=" is an
// ordinary character and the whole line is the name. Both buffers hold
// `limit` characters. Nothing is trimmed.
//
// Returns the cursor after the line, or null when `cursor` is at the end of
// the text.
const char16_t* readScriptLine(const char16_t* cursor, char16_t* name, char16_t* value,
                               size_t limit, ScriptLineInfo& info);

}  // namespace vek

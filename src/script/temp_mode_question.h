#pragma once
#include "base/path_names.h"
#include "script/script_fields.h"

namespace vek {

// The question that TempMode=question@title or TempMode=question,title asks
// before anything is extracted.
struct TempModeQuestion {
  char16_t question[kPathSize];
  char16_t title[ScriptFields::kSize];
};

// Reads the question and title of a TempMode `value` (split into `fields`).
// Without a comma in the value, the first "@" divides them; when that gives
// no title, they are fields 0 and 1. In the question, "\\" becomes "\" and
// "\n" a line feed. False when the value asks nothing (it is empty).
bool readTempModeQuestion(const char16_t* value, const ScriptFields& fields, TempModeQuestion& out);

}  // namespace vek

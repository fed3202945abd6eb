#pragma once

namespace vek {

// Sets (or, for null, removes) an environment variable of the test process.
void setTestVariable(const char16_t* name, const char16_t* value);

// The variable that names the system's temporary folder.
extern const char16_t kTempFolderVariable[];

}  // namespace vek

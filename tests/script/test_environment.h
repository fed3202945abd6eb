#pragma once

namespace vek {

// Sets (or, for null, removes) an environment variable of the test process.
void setTestVariable(const char16_t* name, const char16_t* value);

}  // namespace vek

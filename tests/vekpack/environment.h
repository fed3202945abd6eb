#pragma once

namespace vek {

// Sets (value not null) or removes an environment variable of the process.
void setEnvironment(const char* name, const char* value);

}  // namespace vek

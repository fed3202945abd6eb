#pragma once
#include <cstddef>
#include <cstdint>

namespace vek {

// The few process services that start-up and clean-up need, one
// implementation per platform.

struct LocalTime {
  int year, month, day, hour, minute, second, milliseconds;
};

// Sets a variable in the process environment, inherited by programs started later.
void setEnvironmentVariable(const char16_t* name, const char16_t* value);
LocalTime readLocalTime();
void sleepMilliseconds(uint32_t milliseconds);

}  // namespace vek

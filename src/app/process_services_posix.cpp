/*
 * Maps the services to the C library, converting names and values to UTF-8 in fixed stack buffers.
 */
#include "app/process_services.h"

#include <stdlib.h>
#include <sys/time.h>
#include <time.h>

#include "base/utf8.h"

namespace vek {

void setEnvironmentVariable(const char16_t* name, const char16_t* value) {
  char narrowName[256];
  char narrowValue[4 * 8192];
  utf8Encode(name, narrowName, sizeof narrowName);
  utf8Encode(value, narrowValue, sizeof narrowValue);
  setenv(narrowName, narrowValue, 1);
}

LocalTime readLocalTime() {
  timeval now;
  gettimeofday(&now, nullptr);
  tm local;
  localtime_r(&now.tv_sec, &local);
  // tm counts years from 1900 and months from 0, so 100 and 0 become 2000 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
          local.tm_min,         local.tm_sec,     static_cast<int>(now.tv_usec / 1000)};
}

void sleepMilliseconds(uint32_t milliseconds) {
  timespec delay{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // A signal can interrupt the sleep; the remaining time is then in `delay`, and the next call
  // sleeps only that.
  while (nanosleep(&delay, &delay) != 0) {
  }
}

}  // namespace vek

/*
 * Collects facts about the run and puts them into the process environment, where programs started
 * later find them.
 */
#include "app/run_environment.h"

#include "base/format_text.h"
#include "base/next_parameter.h"

namespace vek {

namespace {
constexpr size_t kStartTimeSize = 50;
bool isBlank(char16_t c) { return c == u' ' || c == u'\t'; }
}  // namespace

void publishCommandLine(const char16_t* commandLine) {
  setEnvironmentVariable(u"sfxcmd", commandLine);
  const char16_t* rest = nextParameter(commandLine, nullptr, 0);
  // Without a further parameter sfxpar is left untouched, not set to an empty text.
  if (!rest) return;
  while (isBlank(*rest)) ++rest;
  setEnvironmentVariable(u"sfxpar", rest);
}

void formatStartTime(const LocalTime& t, char16_t* buffer, size_t size) {
  // Zero padding keeps the width fixed: month 3 becomes 03 and 7 ms becomes 007, 23 characters in
  // all for a four-digit year.
  formatText(buffer, size, u"%4d-%02d-%02d-%02d-%02d-%02d-%03d", t.year, t.month, t.day,
             t.hour, t.minute, t.second, t.milliseconds);
}

void publishModuleAndStartTime(const char16_t* modulePath) {
  setEnvironmentVariable(u"sfxname", modulePath);
  char16_t startTime[kStartTimeSize];
  formatStartTime(readLocalTime(), startTime, kStartTimeSize);
  setEnvironmentVariable(u"sfxstime", startTime);
}

}  // namespace vek

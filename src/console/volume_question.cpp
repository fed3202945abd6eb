/*
 * Puts two questions to the user through a Terminal. Both write their prompt first, then read one
 * line with hidden set to false, skip its leading blanks and return false when readLine fails. The
 * volume question hands its answer back in the caller's name buffer, the licence question only in
 * its return value.
 */
#include "console/volume_question.h"

#include "base/path_names.h"
#include "base/wide_text.h"
#include "console/console_text.h"
#include "console/display.h"
#include "console/display_text.h"

namespace vek {

namespace {

constexpr size_t kAnswerSize = 64;

// The first non-blank character of `line`, lower-cased when it is ASCII.
char16_t firstLetter(const char16_t* line) {
  while (isBlankChar(*line)) ++line;
  char16_t c = *line;
  if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
  return c;
}

}  // namespace

bool askVolumeQuestion(Terminal& terminal, char16_t* name, size_t size) {
  char16_t shown[kPathSize];
  makeDisplayName(name, shown, kPathSize);
  terminal.write(u"\n");
  terminal.write(consoleText(u"The next volume is needed: "));
  terminal.write(shown);
  terminal.write(u"\n");
  terminal.write(consoleText(u"Put it in place and press Enter, or type its name: "));
  char16_t typed[kPathSize];
  if (!terminal.readLine(typed, kPathSize, false)) return false;
  const char16_t* start = typed;
  while (isBlankChar(*start)) ++start;
  // A line of blanks counts as empty and leaves name untouched; blanks after a typed name are
  // kept.
  if (*start != 0) copyBounded(name, start, size);
  return true;
}

bool askLicenseQuestion(Terminal& terminal, const char16_t* licenseText) {
  if (licenseText == nullptr) return true;
  terminal.write(u"\n");
  writeDisplayText(terminal, licenseText);
  terminal.write(u"\n");
  for (;;) {
    terminal.write(consoleText(u"Accept the licence? [Y]es, [N]o: "));
    char16_t line[kAnswerSize];
    if (!terminal.readLine(line, kAnswerSize, false)) return false;
    const char16_t answer = firstLetter(line);
    if (answer == u'y') return true;
    // Any other first letter, or an empty line, asks again; "  Yes" gives y and accepts.
    if (answer == u'n') return false;
  }
}

}  // namespace vek

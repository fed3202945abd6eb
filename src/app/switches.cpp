/*
 * Walks the command line parameter by parameter and stores what each switch says in the global run
 * record. The letter after "-" or "/" picks the switch and the text behind it, without a gap, is
 * its value. Unknown letters fall through without effect.
 */
#include "app/switches.h"

#include "app/sfx_state.h"
#include "base/next_parameter.h"
#include "base/wide_text.h"
#include "crypt/wipe_memory.h"

namespace vek {

namespace {

constexpr size_t kParameterSize = 1024;

char16_t upperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? c - (u'a' - u'A') : c; }

void applySilentSwitch(const char16_t* value) {
  // Only the character after the s decides: -s1x counts as -s1.
  switch (upperAscii(value[0])) {
    // A bare -s ends here, at the terminator, and counts as -s1.
    case 0:
    case u'1':
      sfx.silentMode = 1;
      sfx.silentFromCmdLine = true;
      break;
    case u'2':
      sfx.silentMode = 2;
      sfx.silentFromCmdLine = true;
      break;
    case u'P':
      // Leaves the silent mode alone: -spabc only sets the setup arguments to "abc".
      copyBounded(sfx.setupArgs, value + 1, kPathSize);
      break;
    default:
      break;
  }
}

void applySwitch(char16_t letter, const char16_t* value) {
  switch (upperAscii(letter)) {
    case u'D':
      copyBounded(sfx.destOverride, value, kPathSize);
      break;
    case u'E':
      // Needs exactly "el" in either case; -elx is ignored.
      if (upperAscii(value[0]) == u'L' && value[1] == 0) sfx.elevated = true;
      break;
    case u'P':
      sfx.knownPassword.setText(value);
      break;
    case u'S':
      applySilentSwitch(value);
      break;
    default:
      break;
  }
}

}  // namespace

void parseSwitches(const char16_t* commandLine) {
  char16_t parameter[kParameterSize];
  const char16_t* position = nextParameter(commandLine, nullptr, 0);  // program name
  while (position && (position = nextParameter(position, parameter, kParameterSize))) {
    if ((parameter[0] == u'-' || parameter[0] == u'/') && parameter[1] != 0) {
      // For -dC:\Out the letter is "d" and the value "C:\Out".
      applySwitch(parameter[1], parameter + 2);
    }
  }
  wipeMemory(parameter, sizeof parameter);  // may have held the password
}

}  // namespace vek

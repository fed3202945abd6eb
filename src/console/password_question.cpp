/*
 * Looks for a password in a fixed order: the run's known one, the one typed earlier, then a hidden
 * prompt. Both remembered passwords live in the shared `sfx`, so one typed answer serves later
 * calls without another question.
 */
#include "console/password_question.h"

#include "app/sfx_state.h"
#include "base/path_names.h"
#include "console/console_text.h"
#include "console/display.h"
#include "crypt/wipe_memory.h"

namespace vek {

namespace {

void promptForPassword(Terminal& terminal, PasswordKind kind, const char16_t* name) {
  char16_t shown[kPathSize];
  // The name may come from an archive, so its control characters are replaced before it reaches
  // the terminal.
  makeDisplayName(name, shown, kPathSize);
  terminal.write(consoleText(kind == PasswordForHeaders ? u"Enter the password of the archive "
                                                         : u"Enter the password for "));
  terminal.write(shown);
  terminal.write(u": ");
}

}  // namespace

bool askPasswordQuestion(Terminal& terminal, PasswordKind kind, const char16_t* name,
                         ProtectedPassword& store) {
  if (sfx.knownPassword.isSet()) {
    store = sfx.knownPassword;
    return true;
  }
  if (!sfx.promptPassword.isSet()) {
    promptForPassword(terminal, kind, name);
    char16_t typed[ProtectedPassword::kCapacity];
    if (!terminal.readLine(typed, ProtectedPassword::kCapacity, true)) {
      // Leaves no earlier password in `store` for the caller to pick up by mistake.
      store.clear();
      sfx.cancelRequested = true;
      return false;
    }
    sfx.promptPassword.setText(typed);
    // The plain text on the stack is wiped as soon as `promptPassword` has taken it over.
    wipeMemory(typed, sizeof typed);
  }
  store = sfx.promptPassword;
  // Known from here on, so the next call returns at the first test above.
  if (store.isSet()) sfx.knownPassword = store;
  return store.isSet();
}

}  // namespace vek

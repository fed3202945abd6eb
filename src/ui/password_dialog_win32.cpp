// The password question: "GETPASSWORD1".
#include <windows.h>

#include "base/path_names.h"
#include "base/wide_text.h"
#include "crypt/wipe_memory.h"
#include "ui/dialog_layout_win32.h"
#include "ui/prompts_win32.h"

namespace vek {

namespace {

constexpr int kPasswordId = 101;
constexpr int kNameId = 102;

struct PasswordContext {
  // Its `promptPassword` receives the typed text, and `askPasswordDialog` copies it from there.
  PromptState* state;
  const char16_t* line;
};

INT_PTR CALLBACK passwordProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  localizeDialog(dialog, message, u"GETPASSWORD1");
  auto* context = dialogContext<PasswordContext>(dialog, message, lParam);
  if (message == WM_INITDIALOG) {
    SetDlgItemTextW(dialog, kNameId, reinterpret_cast<const wchar_t*>(context->line));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  if (LOWORD(wParam) == IDOK) {
    char16_t typed[ProtectedPassword::kCapacity];
    GetDlgItemTextW(dialog, kPasswordId, reinterpret_cast<wchar_t*>(typed), ProtectedPassword::kCapacity);
    context->state->promptPassword.setText(typed);
    // The plain text must not stay on the stack, so it is wiped as soon as `promptPassword` has
    // taken it.
    wipeMemory(typed, sizeof typed);
    EndDialog(dialog, 1);
    return TRUE;
  }
  if (LOWORD(wParam) == IDCANCEL) {
    EndDialog(dialog, 0);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

// Tries `knownPassword`, then `promptPassword`, and opens the dialog only if neither is set. A
// password found in the last two steps is also kept in `knownPassword`, where a later call looks
// first, whatever name it passes.
bool askPasswordDialog(PromptState& state, PasswordKind kind, const char16_t* name, ProtectedPassword& store) {
  if (state.knownPassword.isSet()) {
    store = state.knownPassword;
    return true;
  }
  auto owner = static_cast<HWND>(state.promptOwner);
  // Headers are asked for before the main dialog shows, or in a silent run.
  if (kind == PasswordForHeaders && !IsWindowVisible(owner)) owner = nullptr;
  char16_t line[kPathSize];
  copyBounded(line, name, kPathSize);

  if (state.promptPassword.isSet()) {
    store = state.promptPassword;
  } else {
    PasswordContext context = {&state, line};
    // Only the 1 that OK passes to EndDialog counts. Cancel gives 0, and a dialog that could not
    // be opened is treated the same way: no password, and the run is asked to stop.
    if (runDialog(u"GETPASSWORD1", owner, passwordProcedure, &context) == 1) {
      store = state.promptPassword;
    } else {
      store.clear();
      state.cancelRequested = true;
    }
  }
  if (store.isSet()) state.knownPassword = store;
  return store.isSet();
}

}  // namespace vek

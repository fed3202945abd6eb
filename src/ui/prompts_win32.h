#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "base/time_stamp.h"
#include "base/user_interface.h"
#include "ui/prompt_state.h"

namespace vek {

// The modal prompts of the run, each a dialog of the module's resources.

// The overwrite dialog, and the rename dialog when the user chooses Rename
// (whose Cancel comes back to the overwrite dialog). `name` (a buffer of
// `size` characters) receives the new name for AnswerRename. The script's
// Overwrite setting answers without a dialog.
OverwriteAnswer runOverwriteDialogs(PromptState& state, char16_t* name, size_t size, uint64_t archivedSize,
                                    TimeStamp archivedTime);

// The password of an entry or of an archive's headers into `store`; true
// when one is set. A Cancel sets the run's cancel flag.
bool askPasswordDialog(PromptState& state, PasswordKind kind, const char16_t* name, ProtectedPassword& store);

// The next-volume dialog; true when the user confirmed a name, which is
// then in `name` (a buffer of `size` characters).
bool askNextVolumeDialog(PromptState& state, char16_t* name, size_t size);

// The licence dialog; false when the user declined. Without a licence text
// the dialog ends before it is shown, as accepted.
bool runLicenseDialog(PromptState& state);

// Runs the dialog `resourceName` of the module modally with `procedure`,
// which receives `context` as its WM_INITDIALOG parameter.
INT_PTR runDialog(const char16_t* resourceName, HWND owner, DLGPROC procedure, void* context);

// The context that a dialog procedure was given at WM_INITDIALOG.
template <typename T>
T* dialogContext(HWND dialog, UINT message, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lParam);
  return reinterpret_cast<T*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

}  // namespace vek

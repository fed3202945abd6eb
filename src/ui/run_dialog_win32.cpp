/*
 * Blocks until the procedure calls EndDialog and returns the value given there, so `context` may
 * live on the caller's stack.
 */
#include "ui/prompts_win32.h"

namespace vek {

INT_PTR runDialog(const char16_t* resourceName, HWND owner, DLGPROC procedure, void* context) {
  return DialogBoxParamW(GetModuleHandleW(nullptr), reinterpret_cast<const wchar_t*>(resourceName), owner,
                         procedure, reinterpret_cast<LPARAM>(context));
}

}  // namespace vek

// The licence question: "LICENSEDLG", accepted or declined.
#include <windows.h>

#include <cstdlib>

#include "ui/dialog_layout_win32.h"
#include "ui/html_viewer_win32.h"
#include "ui/prompts_win32.h"

namespace vek {

namespace {

constexpr int kTextId = 101;
constexpr int kLogoId = 102;

INT_PTR CALLBACK licenseProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  localizeDialog(dialog, message, u"LICENSEDLG");
  auto* state = dialogContext<PromptState>(dialog, message, lParam);
  if (message == WM_INITDIALOG) {
    SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(state->appIcon));
    SendDlgItemMessageW(dialog, kLogoId, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(state->logoBitmap));
    scaleDialogBitmaps(dialog, static_cast<HBITMAP>(state->logoBitmap));
    // Runs before licenseText is tested, so a text it puts there is still shown.
    if (state->runLicensePass != nullptr) state->runLicensePass(dialog);
    if (state->licenseText == nullptr) {
      // IDOK is 1, the same result as a click on the accept button, so runLicenseDialog returns
      // true.
      EndDialog(dialog, IDOK);  // nothing to accept: never shown
      return TRUE;
    }
    SetForegroundWindow(dialog);
    showHtml(state->licenseViewer, GetDlgItem(dialog, kTextId), state->licenseText);
    // The dialog owns the text, and the viewer borrowed it only for the call. Clearing the pointer
    // keeps the freed text from being used again.
    std::free(state->licenseText);
    state->licenseText = nullptr;
    // On the text the edit control would select all of it.
    SetFocus(GetDlgItem(dialog, IDOK));
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it choose the
    // control.
    return FALSE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    EndDialog(dialog, LOWORD(wParam) == IDOK ? 1 : 0);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

// Any result other than 1 counts as declined.
bool runLicenseDialog(PromptState& state) { return runDialog(u"LICENSEDLG", nullptr, licenseProcedure, &state) == 1; }

}  // namespace vek

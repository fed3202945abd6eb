// Entry of the self-extracting GUI module.
#include <windows.h>
#include <commctrl.h>
#include <ole2.h>
#include <shlobj.h>

#include "app/library_search.h"
#include "app/main_dialog_win32.h"
#include "app/run_flow.h"
#include "app/sfx_state.h"
#include "base/user_interface.h"
#include "ui/dialog_interface_win32.h"
#include "ui/dialog_layout_win32.h"
#include "ui/html_viewer_win32.h"
#include "ui/locale_table.h"

using namespace vek;

namespace {

constexpr int kIconId = 100;
constexpr int kLogoId = 101;

// What initUi acquires for shutdownUi to give back. A member stays null when its call failed,
// hence the tests before each release.
struct UiLibraries {
  HMODULE richEdit1 = nullptr;
  HMODULE richEdit2 = nullptr;
  IMalloc* shellAllocator = nullptr;
};

UiLibraries initUi() {
  UiLibraries ui;
  ui.richEdit1 = LoadLibraryW(L"riched32.dll");
  ui.richEdit2 = LoadLibraryW(L"riched20.dll");
  OleInitialize(nullptr);
  // The first member is the structure's own size: two DWORDs, 8 bytes.
  INITCOMMONCONTROLSEX controls = {8, 0x7FF};
  InitCommonControlsEx(&controls);
  SHGetMalloc(&ui.shellAllocator);
  return ui;
}

// Undoes initUi, including its OleInitialize. OLE itself stays up, because wWinMain holds an
// initialisation of its own.
void shutdownUi(UiLibraries& ui) {
  if (ui.richEdit1) FreeLibrary(ui.richEdit1);
  if (ui.richEdit2) FreeLibrary(ui.richEdit2);
  if (ui.shellAllocator) ui.shellAllocator->Release();
  OleUninitialize();
}

// The main dialog with the two HTML viewers, which must be gone before OLE is.
void showDialogs(HINSTANCE module) {
  HtmlViewer startViewer(module);
  HtmlViewer licenseViewer(module);
  startViewer.zoomPercent = static_cast<uint32_t>(scaleX(100));
  licenseViewer.zoomPercent = startViewer.zoomPercent;
  sfx.startViewer = &startViewer;
  sfx.licenseViewer = &licenseViewer;
  runMainDialog();
  // The viewers are locals about to be destroyed, so the global record must not keep their
  // addresses.
  sfx.startViewer = nullptr;
  sfx.licenseViewer = nullptr;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  // Comes before initUi, which loads the rich edit libraries by bare name and so depends on the
  // search order.
  hardenLibrarySearch();
  // OLE counts its initialisations per thread. This one spans startRun to finishRun and is
  // balanced by the last OleUninitialize, while the inner pair belongs to initUi and shutdownUi.
  OleInitialize(nullptr);
  startRun(reinterpret_cast<const char16_t*>(GetCommandLineW()));

  HINSTANCE module = GetModuleHandleW(nullptr);
  sfx.appIcon = LoadIconW(module, MAKEINTRESOURCEW(kIconId));
  sfx.logoBitmap = LoadBitmapW(module, MAKEINTRESOURCEW(kLogoId));
  UiLibraries ui = initUi();
  loadLocaleTable(sfx.modulePath);
  DialogInterface dialogs(sfx);
  setUserInterface(&dialogs);
  showDialogs(module);
  // Unregistered before `dialogs` goes out of scope and before the libraries behind the dialogs
  // are freed.
  setUserInterface(nullptr);
  shutdownUi(ui);
  // A bitmap from LoadBitmapW belongs to the caller and must be deleted; an icon from LoadIconW is
  // shared and must not be destroyed.
  if (sfx.logoBitmap) DeleteObject(static_cast<HBITMAP>(sfx.logoBitmap));

  uint32_t exitCode = finishRun();
  OleUninitialize();
  return static_cast<int>(exitCode);
}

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
#include "ui/locale_table.h"

using namespace vek;

namespace {

constexpr int kIconId = 100;
constexpr int kLogoId = 101;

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
  INITCOMMONCONTROLSEX controls = {8, 0x7FF};
  InitCommonControlsEx(&controls);
  SHGetMalloc(&ui.shellAllocator);
  return ui;
}

void shutdownUi(UiLibraries& ui) {
  if (ui.richEdit1) FreeLibrary(ui.richEdit1);
  if (ui.richEdit2) FreeLibrary(ui.richEdit2);
  if (ui.shellAllocator) ui.shellAllocator->Release();
  OleUninitialize();
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  hardenLibrarySearch();
  OleInitialize(nullptr);
  startRun(reinterpret_cast<const char16_t*>(GetCommandLineW()));

  HINSTANCE module = GetModuleHandleW(nullptr);
  sfx.appIcon = LoadIconW(module, MAKEINTRESOURCEW(kIconId));
  sfx.logoBitmap = LoadBitmapW(module, MAKEINTRESOURCEW(kLogoId));
  UiLibraries ui = initUi();
  loadLocaleTable(sfx.modulePath);
  DialogInterface dialogs(sfx);
  setUserInterface(&dialogs);
  runMainDialog();
  setUserInterface(nullptr);
  shutdownUi(ui);
  if (sfx.logoBitmap) DeleteObject(static_cast<HBITMAP>(sfx.logoBitmap));

  uint32_t exitCode = finishRun();
  OleUninitialize();
  return static_cast<int>(exitCode);
}

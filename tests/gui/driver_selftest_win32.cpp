// vek-gui-selftest: windows with known contents for the driver's own
// tests, so that a fault of the harness is told apart from one of the
// dialogs it drives.
//   codepage     prints acp=N, the ANSI code page the session gives programs
//   messagebox   a Chinese message box; prints answer=ID
//   dialog       the SELFTEST dialog; prints nested=ID for each nested box,
//                then text=<edit 101> and ended=ID

#include <windows.h>
#include <commctrl.h>

#include <string>

#include "console_text_win32.h"

namespace vek {
namespace {

constexpr char16_t kProgram[] = u"vek-gui-selftest";
constexpr int kLabel = 100;
constexpr int kEdit = 101;
constexpr int kProgress = 102;
constexpr int kNested = 103;
constexpr int kProgressPosition = 42;

const wchar_t* wide(const char16_t* text) {
  return reinterpret_cast<const wchar_t*>(text);
}

std::u16string editText(HWND dialog) {
  HWND edit = GetDlgItem(dialog, kEdit);
  std::u16string text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, u'\0');
  int length = GetWindowTextW(edit, reinterpret_cast<wchar_t*>(text.data()),
                              static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(length));
  return text;
}

INT_PTR CALLBACK selfTestProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    // Line breaks, a tab and a backslash: the listing must escape them all.
    SetDlgItemTextW(dialog, kLabel, wide(u"第一行\r\n第二行\t制表\\反斜杠"));
    SendDlgItemMessageW(dialog, kProgress, PBM_SETPOS, kProgressPosition, 0);
    return TRUE;
  }
  if (message != WM_COMMAND) {
    return FALSE;
  }
  int id = LOWORD(wParam);
  if (id == kNested) {
    int answer = MessageBoxW(dialog, wide(u"嵌套对话框"), wide(u"嵌套"), MB_OKCANCEL);
    printLine(u"nested=" + decimalText(answer));
  } else if (id == IDOK || id == IDCANCEL) {
    printLine(u"text=" + editText(dialog));
    EndDialog(dialog, id);
  }
  return TRUE;
}

int run(const std::u16string& mode) {
  if (mode == u"codepage") {
    printLine(u"acp=" + decimalText(GetACP()));
    return 0;
  }
  if (mode == u"messagebox") {
    int answer = MessageBoxW(nullptr, wide(u"你是否确实要将已经存在的文件"), wide(u"确认文件替换"),
                             MB_YESNO | MB_ICONQUESTION);
    printLine(u"answer=" + decimalText(answer));
    return 0;
  }
  if (mode == u"dialog") {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    INT_PTR ended = DialogBoxW(GetModuleHandleW(nullptr), L"SELFTEST", nullptr, selfTestProc);
    printLine(u"ended=" + decimalText(ended));
    return ended > 0 ? 0 : printFailure(kProgram, u"DialogBoxW failed");
  }
  return printFailure(kProgram, u"usage: codepage | messagebox | dialog");
}

}  // namespace
}  // namespace vek

int main() {
  auto args = vek::commandArguments();
  return vek::run(args.empty() ? std::u16string() : args[0]);
}

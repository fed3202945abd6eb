// Shows the module's prompts and message list one operation at a time, so
// that the GUI tests can drive them from another process. Prints what the
// operation answered as key=value lines (UTF-8) once it is over.
#include <windows.h>
#include <commctrl.h>
#include <richedit.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "archive/extract_options.h"
#include "base/path_names.h"
#include "base/text_by_id.h"
#include "base/utf8.h"
#include "base/wide_text.h"
#include "extract/overwrite_prompt.h"
#include "ui/dialog_interface_win32.h"
#include "ui/dialog_layout_win32.h"
#include "ui/locale_table.h"
#include "ui/message_list_win32.h"
#include "ui/prompts_win32.h"

using namespace vek;

namespace {

// The operations share this one state with the DialogInterface that wmain builds on it: they set
// fields before a prompt and print fields after it.
PromptState state;

const char16_t* u16(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }

// One UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair takes four for two units,
// so two Chinese characters get 2 * 3 + 1 = 7 bytes with the terminator. Printing through c_str()
// stops at that terminator and leaves out the unused rest of the buffer.
void print(const char* key, const char16_t* value) {
  std::string utf8(wideLength(value) * 3 + 1, '\0');
  utf8Encode(value, utf8.data(), utf8.size());
  std::printf("%s=%s\n", key, utf8.c_str());
}

void print(const char* key, long long value) { std::printf("%s=%lld\n", key, value); }

// The text goes to stderr so that stdout holds nothing but key=value lines. The 2 travels back
// through dispatch and becomes the exit code.
int usage() {
  std::fprintf(stderr,
               "usage: vek-prompt-host overwrite [--script-overwrite 1|2] SIZE MTIME PATH...\n"
               "       vek-prompt-host password KIND NAME [COUNT]\n"
               "       vek-prompt-host nextvolume NAME\n"
               "       vek-prompt-host license FILE|none\n"
               "       vek-prompt-host messages\n"
               "       vek-prompt-host show DIALOG\n"
               "       vek-prompt-host text ID...\n");
  return 2;
}

int overwrite(UserInterface&, int argc, wchar_t** argv) {
  int at = 0;
  // The option takes two arguments, so the rest start at index 2. With "--script-overwrite 2 10 0
  // a b", argc is 6 and four arguments remain: size, time and two paths. A value other than 1 or 2
  // leaves both flags false.
  if (argc >= 2 && std::wcscmp(argv[0], L"--script-overwrite") == 0) {
    state.overwriteAll = std::wcscmp(argv[1], L"1") == 0;
    state.skipExisting = std::wcscmp(argv[1], L"2") == 0;
    at = 2;
  }
  if (argc - at < 3) return usage();
  const uint64_t size = std::wcstoull(argv[at], nullptr, 10);
  TimeStamp mtime;
  mtime.setUnix(std::wcstoll(argv[at + 1], nullptr, 10));
  ExtractOptions options;
  for (int i = at + 2; i < argc; ++i) {
    char16_t path[kPathSize];
    // askOverwrite gets a writable copy and its capacity, and the same buffer is printed
    // afterwards, so a name changed by the prompt shows up in the output.
    copyBounded(path, u16(argv[i]), kPathSize);
    const OverwriteDecision decision = askOverwrite(options, path, kPathSize, size, mtime);
    print("decision", decision == OverwriteReplace ? u"replace" : decision == OverwriteSkip ? u"skip" : u"cancel");
    print("path", path);
    // Cancel leaves the remaining paths unasked, but the exit code is still 0; the caller has to
    // read the decision lines.
    if (decision == OverwriteCancel) break;
  }
  return 0;
}

int password(UserInterface& ui, int argc, wchar_t** argv) {
  if (argc < 2) return usage();
  const auto kind = static_cast<PasswordKind>(std::wcstol(argv[0], nullptr, 10));
  const long count = argc >= 3 ? std::wcstol(argv[2], nullptr, 10) : 1;
  // Repeated prompts run in one process over the same state, so what one answer leaves there is
  // seen by the next. A COUNT that is 0 or no number asks nothing and prints only the cancelled
  // line.
  for (long i = 0; i < count; ++i) {
    // A new store for each round keeps an earlier password from showing up as the answer to a
    // later prompt.
    ProtectedPassword store;
    print("result", ui.askPassword(kind, u16(argv[1]), store));
    char16_t text[ProtectedPassword::kCapacity];
    store.getText(text, ProtectedPassword::kCapacity);
    print("password", text);
  }
  print("cancelled", state.cancelRequested);
  return 0;
}

int nextVolume(UserInterface& ui, int argc, wchar_t** argv) {
  if (argc < 1) return usage();
  char16_t name[kPathSize];
  copyBounded(name, u16(argv[0]), kPathSize);
  print("result", ui.askNextVolume(name, kPathSize));
  print("name", name);
  return 0;
}

// The licence text of the script, from a UTF-8 file.
char16_t* readLicense(const wchar_t* fileName) {
  // Binary mode keeps the line ends of the file as they are.
  FILE* file = _wfopen(fileName, L"rb");
  if (file == nullptr) return nullptr;
  std::string bytes;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
  std::fclose(file);
  // UTF-8 never decodes to more UTF-16 units than it has bytes (three bytes give one unit, four
  // give two), so the byte count plus a terminator is enough. Text that fails to decode becomes an
  // empty string, while an unopened file gives null.
  auto* text = static_cast<char16_t*>(std::malloc((bytes.size() + 1) * sizeof(char16_t)));
  if (text != nullptr && !utf8Decode(bytes.c_str(), text, bytes.size() + 1)) text[0] = 0;
  return text;
}

int license(UserInterface& ui, int argc, wchar_t** argv) {
  if (argc < 1) return usage();
  if (std::wcscmp(argv[0], L"none") != 0) state.licenseText = readLicense(argv[0]);
  print("result", ui.askLicense());
  return 0;
}

// Reads back the character format at `position` of the message list.
void printFormatAt(HWND list, const char* key, LONG position) {
  // SCF_SELECTION reports the format of the selection, so exactly one character is selected first.
  // This moves the user's selection, which the caller has to put right.
  SendMessageW(list, EM_SETSEL, position, position + 1);
  CHARFORMATW format = {};
  format.cbSize = sizeof format;
  SendMessageW(list, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  const bool bold = (format.dwEffects & CFE_BOLD) != 0;
  // With CFE_AUTOCOLOR set, crTextColor has no meaning, so "auto" is printed in place of a colour.
  // Otherwise pure red, stored as 0x0000FF, prints as ff0000.
  const bool automatic = (format.dwEffects & CFE_AUTOCOLOR) != 0;
  if (automatic) {
    std::printf("%s=%s auto\n", key, bold ? "bold" : "normal");
  } else {
    std::printf("%s=%s %02x%02x%02x\n", key, bold ? "bold" : "normal", GetRValue(format.crTextColor),
                GetGValue(format.crTextColor), GetBValue(format.crTextColor));
  }
}

INT_PTR CALLBACK mainProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  localizeDialog(dialog, message, u"STARTDLG");
  if (message == WM_INITDIALOG) {
    SendDlgItemMessageW(dialog, 108, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(state.logoBitmap));
    scaleDialogBitmaps(dialog, static_cast<HBITMAP>(state.logoBitmap));
    return TRUE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
    // The dialog is modeless, so it is destroyed rather than ended; the WM_DESTROY that follows
    // posts the quit message that stops the loop in messages().
    DestroyWindow(dialog);
    return TRUE;
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return FALSE;
}

int messages(UserInterface& ui) {
  HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), L"STARTDLG", nullptr, mainProcedure, 0);
  if (dialog == nullptr) return 1;
  // The window must be in the state before the first ui call below, as the ui knows the dialog
  // only through that state.
  state.mainWindow = dialog;
  state.promptOwner = dialog;
  ShowWindow(dialog, SW_SHOW);
  ui.announceArchive(u"C:\\setups\\setup.exe", true);
  ui.announceEntry(u"docs\\readme.txt", true, false, false);
  ui.outputMessage(u"无法创建 C:\\locked\\a.txt");
  ui.outputMessage(std::u16string(5000, u'm').c_str());
  ui.countMessage();
  ui.showProgress(0, 0, 2000000, 4000000);

  HWND list = GetDlgItem(dialog, kMessageListId);
  printFormatAt(list, "normalLine", 0);
  // Lines count from zero, so this is the first character of the second line.
  const LONG firstLineEnd = static_cast<LONG>(SendMessageW(list, EM_LINEINDEX, 1, 0));
  printFormatAt(list, "errorLine", firstLineEnd);
  // A position far beyond the text is cut to its end, which drops the one-character selection left
  // by the format checks.
  SendMessageW(list, EM_SETSEL, 100000000, 100000000);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Keys such as Tab, Enter and Escape are handled here; a message already taken must not be
    // dispatched a second time.
    if (IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  print("messageCount", state.messageCount);
  return 0;
}

// Any of the six dialogs, ended by whichever button is pressed.
const char16_t* shownDialog = nullptr;

INT_PTR CALLBACK showProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  localizeDialog(dialog, message, shownDialog);
  if (message == WM_INITDIALOG) {
    for (int logoId : {102, 108}) {
      HWND control = GetDlgItem(dialog, logoId);
      // A dialog may lack either id or use it for another kind of control, so only an existing
      // static control of bitmap type gets the logo.
      if (control && (GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP) {
        SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(state.logoBitmap));
      }
    }
    scaleDialogBitmaps(dialog, static_cast<HBITMAP>(state.logoBitmap));
    return TRUE;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
  }
  return FALSE;
}

int show(int argc, wchar_t** argv) {
  if (argc < 1) return usage();
  // Set before runDialog, because showProcedure reads it from its first message on.
  shownDialog = u16(argv[0]);
  print("ended", runDialog(shownDialog, nullptr, showProcedure, nullptr));
  return 0;
}

int text(int argc, wchar_t** argv) {
  for (int i = 0; i < argc; ++i) {
    // The key comes from the parsed number, so an argument of 007 prints as text7.
    const std::string key = "text" + std::to_string(std::wcstoul(argv[i], nullptr, 10));
    print(key.c_str(), textById(static_cast<uint32_t>(std::wcstoul(argv[i], nullptr, 10))));
  }
  return 0;
}

int dispatch(UserInterface& ui, int argc, wchar_t** argv) {
  if (argc < 2) return usage();
  const std::wstring command = argv[1];
  // Drops the program name and the operation, so each operation counts its own arguments from
  // zero.
  argc -= 2;
  argv += 2;
  if (command == L"overwrite") return overwrite(ui, argc, argv);
  if (command == L"password") return password(ui, argc, argv);
  if (command == L"nextvolume") return nextVolume(ui, argc, argv);
  if (command == L"license") return license(ui, argc, argv);
  if (command == L"messages") return messages(ui);
  if (command == L"show") return show(argc, argv);
  if (command == L"text") return text(argc, argv);
  return usage();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  OleInitialize(nullptr);
  // Loading the library registers its rich edit window class; a dialog template with such a
  // control cannot be created before that.
  LoadLibraryW(L"riched20.dll");
  INITCOMMONCONTROLSEX controls = {sizeof controls, 0x7FF};
  InitCommonControlsEx(&controls);
  wchar_t modulePath[kPathSize];
  GetModuleFileNameW(nullptr, modulePath, kPathSize);
  loadLocaleTable(u16(modulePath));

  HINSTANCE module = GetModuleHandleW(nullptr);
  state.appIcon = LoadIconW(module, MAKEINTRESOURCEW(100));
  state.logoBitmap = LoadBitmapW(module, MAKEINTRESOURCEW(101));
  DialogInterface ui(state);
  setUserInterface(&ui);
  const int result = dispatch(ui, argc, argv);
  std::fflush(stdout);
  OleUninitialize();
  return result;
}

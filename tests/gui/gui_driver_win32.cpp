// vek-gui-driver: works the dialogs of another program from outside, the
// way a user would: finds a top-level window by its exact title, lists its
// controls, presses buttons, fills edits, closes the window. One command
// per run; results are UTF-8 lines on stdout, exit code 1 on a failure.
//
//   wait TITLE [TIMEOUT_MS]   until a visible top-level window has TITLE
//                             (default 20000 ms); prints hwnd=0x...
//   gone TITLE [TIMEOUT_MS]   until none has
//   list TITLE                window<TAB>title<TAB>x,y,w,h<TAB>style<TAB>exstyle[<TAB>x11=0x...]
//                             then per control: control<TAB>id<TAB>class<TAB>visible
//                             <TAB>x,y,w,h<TAB>style<TAB>text[<TAB>pos=N for progress bars]
//                             (screen coordinates; \r \n \t \\ escaped in texts)
//   click TITLE ID            presses button ID (posted BM_CLICK)
//   type TITLE ID TEXT        sets the text of control ID
//   close TITLE               posts WM_CLOSE

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "console_text_win32.h"

namespace vek {
namespace {

constexpr char16_t kProgram[] = u"vek-gui-driver";
constexpr DWORD kDefaultTimeoutMs = 20000;
constexpr DWORD kPollMs = 50;
// A program stuck outside its message loop must not hang the driver.
constexpr UINT kSendTimeoutMs = 5000;

const wchar_t* wide(const std::u16string& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

// The title as the window manager keeps it: read without a message, so a
// busy program cannot block the search.
std::u16string titleOf(HWND window) {
  std::u16string title(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
  int length = GetWindowTextW(window, reinterpret_cast<wchar_t*>(title.data()),
                              static_cast<int>(title.size()));
  title.resize(static_cast<size_t>(length));
  return title;
}

// A control's text comes from its own window procedure (an edit keeps it
// there), so it is asked for with WM_GETTEXT.
bool controlText(HWND control, std::u16string& text) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs,
                           &length)) {
    return false;
  }
  text.assign(length + 1, u'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(control, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, kSendTimeoutMs, &copied)) {
    return false;
  }
  text.resize(copied);
  return true;
}

struct TitleSearch {
  const std::u16string& title;
  HWND found;
};

// Window enumeration callbacks are stdcall on 32-bit Windows, which a
// lambda cannot be.
BOOL CALLBACK matchTitle(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<TitleSearch*>(context);
  if (IsWindowVisible(window) && titleOf(window) == search.title) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK collectControl(HWND control, LPARAM context) {
  reinterpret_cast<std::vector<HWND>*>(context)->push_back(control);
  return TRUE;
}

HWND findVisibleWindow(const std::u16string& title) {
  TitleSearch search{title, nullptr};
  EnumWindows(matchTitle, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<HWND> descendantsOf(HWND window) {
  std::vector<HWND> controls;
  EnumChildWindows(window, collectControl, reinterpret_cast<LPARAM>(&controls));
  return controls;
}

// The dialog's own control first: a control inside another (such as the
// list of a file dialog) may carry the same id as one of the buttons.
HWND findControl(HWND window, int id) {
  if (HWND direct = GetDlgItem(window, id)) return direct;
  for (HWND control : descendantsOf(window)) {
    if (GetDlgCtrlID(control) == id) {
      return control;
    }
  }
  return nullptr;
}

std::u16string classOf(HWND window) {
  wchar_t name[256];
  int length = GetClassNameW(window, name, 256);
  return std::u16string(reinterpret_cast<const char16_t*>(name), static_cast<size_t>(length));
}

std::u16string rectText(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return decimalText(r.left) + u"," + decimalText(r.top) + u"," + decimalText(r.right - r.left) +
         u"," + decimalText(r.bottom - r.top);
}

// Keeps every control on one line of the listing.
std::u16string escaped(const std::u16string& text) {
  std::u16string result;
  for (char16_t c : text) {
    switch (c) {
      case u'\r': result += u"\\r"; break;
      case u'\n': result += u"\\n"; break;
      case u'\t': result += u"\\t"; break;
      case u'\\': result += u"\\\\"; break;
      default: result += c;
    }
  }
  return result;
}

std::u16string styleText(HWND window, int index) {
  return hexText(static_cast<uint32_t>(GetWindowLongW(window, index)));
}

bool parseNumber(const std::u16string& text, long long& value) {
  if (text.empty()) {
    return false;
  }
  wchar_t* end = nullptr;
  value = wcstoll(wide(text), &end, 0);
  return *end == L'\0';
}

// Polls until the window exists (or is gone, when `present` is false).
HWND awaitWindow(const std::u16string& title, DWORD timeoutMs, bool present) {
  ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    HWND window = findVisibleWindow(title);
    if ((window != nullptr) == present || GetTickCount64() >= deadline) {
      return window;
    }
    Sleep(kPollMs);
  }
}

int waitCommand(const std::vector<std::u16string>& args, bool present) {
  long long timeout = kDefaultTimeoutMs;
  if (args.size() > 2 && (!parseNumber(args[2], timeout) || timeout < 0)) {
    return printFailure(kProgram, u"bad timeout '" + args[2] + u"'");
  }
  HWND window = awaitWindow(args[1], static_cast<DWORD>(timeout), present);
  if (present && window == nullptr) {
    return printFailure(kProgram, u"no window titled '" + args[1] + u"' within " +
                                      decimalText(timeout) + u" ms");
  }
  if (!present && window != nullptr) {
    return printFailure(kProgram, u"window titled '" + args[1] + u"' still there after " +
                                      decimalText(timeout) + u" ms");
  }
  if (present) {
    printLine(u"hwnd=" + hexText(reinterpret_cast<uintptr_t>(window)));
  }
  return 0;
}

// Wine's X11 driver keeps the X window of a top-level window in this
// property. A capture of the screen root misses windows that open over
// another one of the program (they come out black there), so screenshots
// take the window itself.
std::u16string x11WindowField(HWND window) {
  HANDLE x11 = GetPropW(window, L"__wine_x11_whole_window");
  return x11 == nullptr ? u"" : u"\tx11=" + hexText(reinterpret_cast<uintptr_t>(x11));
}

int listCommand(HWND window) {
  printLine(u"window\t" + escaped(titleOf(window)) + u"\t" + rectText(window) + u"\t" +
            styleText(window, GWL_STYLE) + u"\t" + styleText(window, GWL_EXSTYLE) +
            x11WindowField(window));
  for (HWND control : descendantsOf(window)) {
    std::u16string text;
    if (!controlText(control, text)) {
      return printFailure(kProgram, u"control " + decimalText(GetDlgCtrlID(control)) +
                                        u" does not answer WM_GETTEXT");
    }
    std::u16string className = classOf(control);
    std::u16string line = u"control\t" + decimalText(GetDlgCtrlID(control)) + u"\t" + className +
                          u"\t" + (IsWindowVisible(control) ? u"1" : u"0") + u"\t" +
                          rectText(control) + u"\t" + styleText(control, GWL_STYLE) + u"\t" +
                          escaped(text);
    if (lstrcmpiW(wide(className), PROGRESS_CLASSW) == 0) {
      DWORD_PTR position = 0;
      SendMessageTimeoutW(control, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, kSendTimeoutMs, &position);
      line += u"\tpos=" + decimalText(static_cast<int64_t>(position));
    }
    printLine(line);
  }
  return 0;
}

// Posted, not sent: a button that opens a nested modal dialog would
// otherwise keep the driver waiting until that dialog ends.
int clickCommand(HWND control) {
  if (!IsWindowVisible(control)) {
    return printFailure(kProgram, u"control is hidden");
  }
  if (!IsWindowEnabled(control)) {
    return printFailure(kProgram, u"control is disabled");
  }
  if (!PostMessageW(control, BM_CLICK, 0, 0)) {
    return printFailure(kProgram, u"cannot post BM_CLICK");
  }
  return 0;
}

int typeCommand(HWND control, const std::u16string& text) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                           SMTO_ABORTIFHUNG, kSendTimeoutMs, &result) ||
      result != TRUE) {
    return printFailure(kProgram, u"WM_SETTEXT failed");
  }
  return 0;
}

int usage() {
  return printFailure(kProgram,
                      u"usage: wait TITLE [TIMEOUT_MS] | gone TITLE [TIMEOUT_MS] | list TITLE | "
                      u"click TITLE ID | type TITLE ID TEXT | close TITLE");
}

// Commands that act on a window that must already be there.
int windowCommand(const std::vector<std::u16string>& args) {
  const std::u16string& command = args[0];
  size_t expected = command == u"list" || command == u"close" ? 2
                    : command == u"click"                      ? 3
                    : command == u"type"                       ? 4
                                                               : 0;
  if (expected == 0 || args.size() != expected) {
    return usage();
  }
  HWND window = findVisibleWindow(args[1]);
  if (window == nullptr) {
    return printFailure(kProgram, u"no window titled '" + args[1] + u"'");
  }
  if (command == u"list") {
    return listCommand(window);
  }
  if (command == u"close") {
    return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : printFailure(kProgram, u"cannot post WM_CLOSE");
  }
  long long id = 0;
  if (!parseNumber(args[2], id)) {
    return printFailure(kProgram, u"bad control id '" + args[2] + u"'");
  }
  HWND control = findControl(window, static_cast<int>(id));
  if (control == nullptr) {
    return printFailure(kProgram, u"no control " + args[2] + u" in '" + args[1] + u"'");
  }
  return command == u"click" ? clickCommand(control) : typeCommand(control, args[3]);
}

int run(const std::vector<std::u16string>& args) {
  if (args.size() < 2) {
    return usage();
  }
  if (args[0] == u"wait" || args[0] == u"gone") {
    return args.size() <= 3 ? waitCommand(args, args[0] == u"wait") : usage();
  }
  return windowCommand(args);
}

}  // namespace
}  // namespace vek

int main() {
  return vek::run(vek::commandArguments());
}

/*
 * Appends lines to a rich edit control that serves as the message log. The first line closes the
 * description's viewer, then shows and empties the list; logShown keeps that from happening again.
 * Each line is written at the end by setting the caret, the format and then the text.
 */
#include "ui/message_list_win32.h"

#include <windows.h>
#include <richedit.h>

#include "ui/html_viewer_win32.h"

namespace vek {

namespace {

constexpr WPARAM kEnd = 100000000;  // past any text: selects the end
constexpr COLORREF kErrorColor = RGB(160, 0, 0);

void moveCaretToEnd(HWND list) { SendMessageW(list, EM_SETSEL, kEnd, kEnd); }

void setSelectionFormat(HWND list, CHARFORMATW& format) {
  SendMessageW(list, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

void replaceSelection(HWND list, const wchar_t* text) {
  SendMessageW(list, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
}

// The message list takes the place of the description on the first line.
void showList(PromptState& state, HWND list) {
  if (state.logShown) return;
  if (state.startViewer != nullptr) state.startViewer->closeWindow();
  ShowWindow(list, SW_SHOW);
  SendMessageW(list, EM_SETSEL, 0, -1);
  replaceSelection(list, L"");
  state.logShown = true;
}

}  // namespace

void appendLogLine(PromptState& state, bool error, const char16_t* text) {
  HWND list = GetDlgItem(static_cast<HWND>(state.mainWindow), kMessageListId);
  if (list == nullptr) return;
  showList(state, list);
  moveCaretToEnd(list);

  CHARFORMATW format = {};
  format.cbSize = sizeof format;
  // Starts from the control's default format, so the look of an earlier error line does not carry
  // over.
  SendMessageW(list, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
  if (error) {
    format.dwMask = CFM_BOLD | CFM_COLOR;
    // While CFE_AUTOCOLOR is set the control ignores crTextColor, so it has to be cleared.
    format.dwEffects = (format.dwEffects | CFE_BOLD) & ~CFE_AUTOCOLOR;
    format.crTextColor = kErrorColor;
  } else {
    format.dwMask = CFM_BOLD;
  }
  setSelectionFormat(list, format);

  replaceSelection(list, reinterpret_cast<const wchar_t*>(text));
  moveCaretToEnd(list);
  if (error) {
    // The mask still covers weight and colour, so the line end goes in as normal text.
    format.dwEffects = (format.dwEffects & ~CFE_BOLD) | CFE_AUTOCOLOR;
    setSelectionFormat(list, format);
  }
  replaceSelection(list, L"\r\n");
}

}  // namespace vek

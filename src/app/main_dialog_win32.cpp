/*
 * Drives one run from a modal dialog: initialization reads the script and runs its early passes,
 * OK performs the extraction inside its own message handler, and the closing step ends the dialog
 * or leaves it open for reading. The handlers share the global sfx state, whose flags decide what
 * a press of OK means at that moment. Script passes and the extraction run behind wrappers that
 * turn exceptions into those flags.
 */
#include "app/main_dialog_win32.h"

#include <windows.h>
#include <commctrl.h>
#include <richedit.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cstdlib>
#include <new>

#include "app/destination_probe_win32.h"
#include "app/dialog_script_actions_win32.h"
#include "app/elevated_relaunch_win32.h"
#include "app/read_script.h"
#include "app/run_options.h"
#include "app/saved_path.h"
#include "app/sfx_state.h"
#include "archive/extract_options.h"
#include "base/error_state.h"
#include "base/format_text.h"
#include "base/path_names.h"
#include "base/text_by_id.h"
#include "base/user_interface.h"
#include "base/wide_text.h"
#include "extract/extraction_run.h"
#include "script/run_script.h"
#include "ui/dialog_layout_win32.h"
#include "ui/html_viewer_win32.h"
#include "ui/message_list_win32.h"

namespace vek {

namespace {

enum MainControl : int {
  kEntryLineId = 101,  // the destination's label, then the current entry
  kDestinationId = 102,
  kBrowseId = 103,
  kListId = 104,
  kStartLineId = 105,
  kProgressLabelId = 107,
  kLogoId = 108,
};

enum MainTextId : uint32_t {
  kChooseFolderText = 100,
  kErrorsOccurredText = 151,
  kCloseText = 144,
  kErrorCaptionText = 150,
  kFolderDeniedText = 154,
  kSomeNotCreatedText = 160,
  kSomeDamagedText = 161,
  kToFolderText = 185,
  kToTempFolderText = 186,
  kExtractText = 190,
  kExtractProgressText = 191,
  kPauseText = 230,
  kContinueText = 231,
};

constexpr uint32_t kDefaultDescriptionFirst = 170;
constexpr uint32_t kDefaultDescriptionLast = 176;
constexpr LPARAM kListLimit = 4194304;
constexpr size_t kLineSize = 2560;

const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

void setText(HWND dialog, int id, const char16_t* text) { SetDlgItemTextW(dialog, id, wide(text)); }

// Sent, not posted: the whole OK handler runs before this returns, on top of the caller's stack.
void pressOk(HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDOK, 0); }

void showDescription(HWND dialog, const char16_t* text) {
  showHtml(sfx.startViewer, GetDlgItem(dialog, kListId), text);
}

void showDefaultDescription(HWND dialog) {
  constexpr size_t kSize = 8192;
  char16_t description[kSize] = u"";
  for (uint32_t id = kDefaultDescriptionFirst; id <= kDefaultDescriptionLast; ++id) {
    // Of texts 170 and 171 exactly one is shown, 170 when hasSetup is set and 171 when it is not,
    // so the seven ids give six texts.
    if ((id == 170 && !sfx.hasSetup) || (id == 171 && sfx.hasSetup)) continue;
    appendBounded(description, u" ", kSize);
    appendBounded(description, textById(id), kSize);
  }
  showDescription(dialog, description);
}

// The step after a raised error: the run is over, the user reads what was
// written and closes.
void endRun(HWND dialog) {
  sfx.runFinished = true;
  sfx.extracting = false;
  // Makes a later OK on the finished run count as a cancel, which an ordinary finished run does
  // not.
  sfx.runAborted = true;
  ShowWindow(dialog, SW_SHOWNORMAL);
  EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
  if ((sfx.scriptLength == 0 && !sfx.logShown) || sfx.messageCount == 0) pressOk(dialog);
}

// A pass that raises (out of memory for a text block) ends the run; nothing
// may unwind through the dialog procedures of the system.
void runPass(HWND window, ScriptPass pass) {
  try {
    DialogScriptActions actions(window);
    runScript(actions, sfx, sfx.scriptText, pass);
    return;
  } catch (const std::bad_alloc&) {
    reportOutOfMemory();
    recordError(ExitOutOfMemory);
  } catch (VEK_EXIT) {
    // Recorded and shown where it was raised.
  }
  // The pass may have run on the license dialog, so the main window is taken from sfx and not from
  // `window`.
  endRun(static_cast<HWND>(sfx.mainWindow));
}

// Has the plain signature that sfx.runLicensePass needs, so that the license dialog can run its
// pass on its own window.
void runLicensePass(void* licenseDialog) { runPass(static_cast<HWND>(licenseDialog), PassLicense); }

void runExtraction(HWND dialog) {
  try {
    ExtractOptions options;
    fillRunOptions(options);
    ExtractionRun run(options);
    run.run();
    return;
  } catch (const std::bad_alloc&) {
    reportOutOfMemory();
    recordError(ExitOutOfMemory);
  } catch (VEK_EXIT) {
    // Recorded and shown where it was raised.
  }
  endRun(dialog);
}

BOOL onInitDialog(HWND dialog) {
  // Stored before the first pass, because runPass ends a failed run through sfx.mainWindow.
  sfx.mainWindow = dialog;
  sfx.promptOwner = dialog;
  if (sfx.appIcon) SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(sfx.appIcon));
  if (sfx.logoBitmap) {
    SendDlgItemMessageW(dialog, kLogoId, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(sfx.logoBitmap));
  }
  scaleDialogBitmaps(dialog, static_cast<HBITMAP>(sfx.logoBitmap));
  // Raises the text limit of the rich-edit control to 4 * 1024 * 1024 characters.
  SendDlgItemMessageW(dialog, kListId, EM_EXLIMITTEXT, 0, kListLimit);

  char16_t destination[kPathSize];
  copyBounded(destination, sfx.destOverride, kPathSize);
  // Without an override the field starts with the current directory.
  if (destination[0] == 0) GetCurrentDirectoryW(kPathSize, reinterpret_cast<wchar_t*>(destination));
  setText(dialog, kDestinationId, destination);
  HWND field = GetDlgItem(dialog, kDestinationId);
  // A combo box holds its edit field as a child of class "Edit"; a plain edit control has no such
  // child and is then used itself.
  HWND edit = FindWindowExW(field, nullptr, L"Edit", nullptr);
  SHAutoComplete(edit != nullptr ? edit : field, SHACF_FILESYS_ONLY);

  sfx.logShown = false;
  if (!readScript()) endRun(dialog);
  const bool hasScript = sfx.scriptLength > 0;
  if (hasScript) runPass(dialog, PassEarly);
  if (!sfx.hasSetup) {
    setText(dialog, kProgressLabelId, textById(kExtractProgressText));
    setText(dialog, IDOK, textById(kExtractText));
  }
  bool gaveText = false;
  if (hasScript) {
    runPass(dialog, PassDialog);
    // Noted before the text is freed and its pointer cleared below; otherwise the default
    // description would replace the script's own.
    gaveText = sfx.descriptionText != nullptr;
    if (sfx.descriptionText != nullptr && sfx.silentMode == 0) {
      showDescription(dialog, sfx.descriptionText);
      std::free(sfx.descriptionText);
      sfx.descriptionText = nullptr;
    }
    // Silent mode 1 skips the license question, while mode 2 still asks it. An elevated copy is
    // not asked again, since its parent gets to the relaunch only after this step.
    if (sfx.silentMode != 1) {
      SetForegroundWindow(dialog);
      if (!sfx.elevated) {
        // The callback is set only while the question is open.
        sfx.runLicensePass = runLicensePass;
        const bool accepted = userInterface()->askLicense();
        sfx.runLicensePass = nullptr;
        if (!accepted) {
          sfx.cancelRequested = true;
          EndDialog(dialog, 1);
          return TRUE;
        }
      }
    }
    runPass(dialog, PassTempFolder);
  }
  if (!sfx.logShown && !gaveText && sfx.silentMode == 0) showDefaultDescription(dialog);
  if (sfx.silentMode == 2) EnableWindow(GetDlgItem(dialog, kDestinationId), FALSE);
  if (sfx.tempMode) {
    EnableWindow(GetDlgItem(dialog, kBrowseId), FALSE);
    EnableWindow(GetDlgItem(dialog, kDestinationId), FALSE);
  }
  // Mode 1 sends OK, so the whole run happens before initialization returns and before the system
  // would show the dialog. The other silent modes post it: the dialog appears first and the run
  // starts from its message loop.
  if (sfx.silentMode != 0 && !sfx.cancelRequested) {
    if (sfx.silentMode == 1) {
      pressOk(dialog);
    } else {
      PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }
  }
  // Set by endRun when reading the script or a pass raised an error; OK can then only close.
  if (sfx.runAborted) setText(dialog, IDOK, textById(kCloseText));
  // On the description the rich-edit control would select all of it.
  SetFocus(GetDlgItem(dialog, IDOK));
  // FALSE keeps the focus just set; TRUE would let the system choose the control.
  return FALSE;
}

// OK during extraction: pause, or continue. A paused run waits in this
// nested loop, further down the stack of the extraction it interrupted.
void togglePause(HWND dialog) {
  sfx.paused = !sfx.paused;
  setText(dialog, IDOK, textById(sfx.paused ? kContinueText : kPauseText));
  MSG message;
  // The next OK is dispatched by this very loop and enters togglePause again, which clears
  // `paused`, so the loop ends once that call returns. A cancel ends it the same way, and so do
  // WM_QUIT (0) and a failed GetMessageW (-1).
  while (sfx.paused && !sfx.cancelRequested && GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(dialog, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// The first line of the message list names the destination, quoted when it
// has blanks.
void writeFirstLine(const char16_t* destination) {
  char16_t line[kLineSize];
  if (sfx.tempMode) {
    copyBounded(line, textById(kToTempFolderText), kLineSize);
  } else {
    bool blank = false;
    for (const char16_t* p = destination; *p != 0; ++p) blank = blank || *p == u' ';
    char16_t shown[kPathSize + 2];
    // C:\My Files is shown in quotes, C:\Files as it is, and a text that already starts with a
    // quote gets no second pair. The two extra characters of the buffer are for the quotes.
    if (blank && destination[0] != u'"') {
      formatText(shown, kPathSize + 2, u"\"%s\"", destination);
    } else {
      copyBounded(shown, destination, kPathSize + 2);
    }
    formatText(line, 2176, textById(kToFolderText), shown);
  }
  appendLogLine(sfx, false, line);
}

// Makes the destination the current directory, where names are written,
// or hands the run to an elevated copy when only administrator rights would
// get it there. False when this dialog's run ends here.
bool enterDestination(HWND dialog, const char16_t* destination) {
  const DestinationAccess access = probeDestination(destination);
  if (access == Writable) return true;
  // A refused elevation leaves the folder as denied as it was.
  if (access == NeedsElevation && relaunchElevated(destination, dialog)) {
    EndDialog(dialog, 0);
    return false;
  }
  recordError(ExitWarning);
  char16_t text[kLineSize];
  formatText(text, kLineSize, u"\"%s\"\n%s", destination, textById(kFolderDeniedText));
  MessageBoxW(dialog, wide(text), wide(textById(kErrorCaptionText)), MB_ICONWARNING);
  ++sfx.messageCount;
  EndDialog(dialog, 0);
  return false;
}

void extract(HWND dialog) {
  // While this is set, a cancel with messages in the list only raises its flag; closeRun ends the
  // dialog once the work has returned.
  sfx.extracting = true;
  ShowWindow(GetDlgItem(dialog, kBrowseId), SW_HIDE);
  ShowWindow(GetDlgItem(dialog, kDestinationId), SW_HIDE);
  setText(dialog, IDOK, textById(kPauseText));
  ShowWindow(GetDlgItem(dialog, kStartLineId), SW_SHOW);
  HWND entryLine = GetDlgItem(dialog, kEntryLineId);
  SetWindowTextW(entryLine, L"");
  // With SS_NOPREFIX an "&" in an entry's name is drawn as itself instead of underlining the next
  // character.
  SetWindowLongW(entryLine, GWL_STYLE, GetWindowLongW(entryLine, GWL_STYLE) | SS_NOPREFIX);

  runPass(dialog, PassPresetup);
  runPass(dialog, PassDelete);
  // OK means pause only between these two assignments, so the script passes before and after the
  // extraction cannot be paused by it.
  sfx.pauseAllowed = true;
  runExtraction(dialog);
  sfx.pauseAllowed = false;
  runPass(dialog, PassShortcut);
  // One message, a cancel or an elevated child is enough to keep the Setup pass from running. The
  // shortcut pass above has no such condition.
  if (!sfx.cancelRequested && sfx.messageCount == 0 && sfx.elevatedChild == ProcessHandle{}) {
    runPass(dialog, PassSetup);
  }
  EnableWindow(GetDlgItem(dialog, IDOK), TRUE);
  sfx.extracting = false;
}

// A run with messages stays open for the user to read them; otherwise the
// dialog ends by itself.
void closeRun(HWND dialog) {
  if (sfx.messageCount > 0 && !sfx.cancelRequested) {
    // Set before the message box, so that the next OK closes the dialog instead of starting
    // another extraction.
    sfx.runFinished = true;
    setText(dialog, IDOK, textById(kCloseText));
    uint32_t id = kErrorsOccurredText;
    // The recorded code picks a more exact text: ExitCreateError gives 160, ExitDataError 161, and
    // other codes keep the general 151.
    if (errorState.code == ExitCreateError) id = kSomeNotCreatedText;
    if (errorState.code == ExitDataError) id = kSomeDamagedText;
    MessageBoxW(dialog, wide(textById(id)), wide(textById(kErrorCaptionText)), MB_ICONWARNING);
    return;
  }
  EndDialog(dialog, 1);
}

void onOk(HWND dialog) {
  // Tested first, because OK can arrive here again while an outer onOk is still extracting; going
  // on would start a second extraction inside the first.
  if (sfx.pauseAllowed) {
    togglePause(dialog);
    return;
  }
  char16_t destination[kPathSize];
  GetDlgItemTextW(dialog, kDestinationId, reinterpret_cast<wchar_t*>(destination), kPathSize);
  if (sfx.runFinished) {
    if (sfx.runAborted) sfx.cancelRequested = true;
    EndDialog(dialog, 1);
    return;
  }
  if (sfx.runAborted) {
    sfx.cancelRequested = true;
  } else {
    HWND list = GetDlgItem(dialog, kListId);
    // With no message yet, the list holds at most a description, which is selected whole and
    // replaced by nothing. Messages from the early passes are kept, and the first line is written
    // after them.
    if (sfx.messageCount == 0) {
      SendMessageW(list, EM_SETSEL, 0, -1);
      SendMessageW(list, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
    }
    SetFocus(list);
    writeFirstLine(destination);
    // Stored before the destination is probed, so the choice is remembered even when the folder
    // turns out to be denied. An elevated copy leaves it out, as its parent passed this line
    // before relaunching.
    if (!sfx.elevated) storeSavedPath(destination);
    // On false the dialog has already been ended, so closeRun must not follow.
    if (!enterDestination(dialog, destination)) return;
    extract(dialog);
  }
  closeRun(dialog);
}

void onCancel(HWND dialog) {
  sfx.cancelRequested = true;
  // Before the extraction, or during it without messages, the dialog ends at once; the work
  // further down the stack sees the cancel through the flag.
  if (!sfx.extracting || sfx.messageCount == 0) EndDialog(dialog, 0);
}

void onBrowse(HWND dialog) {
  BROWSEINFOW browse = {};
  browse.hwndOwner = dialog;
  browse.lpszTitle = wide(textById(kChooseFolderText));
  // Limits the choice to real file system folders, since virtual ones have no path to put in the
  // field.
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  LPITEMIDLIST item = SHBrowseForFolderW(&browse);
  if (item == nullptr) return;
  wchar_t folder[MAX_PATH];
  if (SHGetPathFromIDListW(item, folder)) SetDlgItemTextW(dialog, kDestinationId, folder);
  // The shell allocated the item list and leaves freeing it to the caller, also when no path could
  // be read from it.
  CoTaskMemFree(item);
}

INT_PTR CALLBACK mainProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  localizeDialog(dialog, message, u"STARTDLG");
  if (message == WM_INITDIALOG) return onInitDialog(dialog);
  if (message != WM_COMMAND) return FALSE;
  // The high word carries the notification code; the low word alone is the control id.
  switch (LOWORD(wParam)) {
    case IDOK:
      onOk(dialog);
      return TRUE;
    case IDCANCEL:
      onCancel(dialog);
      return TRUE;
    case kBrowseId:
      onBrowse(dialog);
      return TRUE;
  }
  return FALSE;
}

}  // namespace

void runMainDialog() {
  // Returns only after EndDialog. The dialog's result, 0 or 1, is dropped: the outcome of the run
  // is read from sfx and errorState.
  DialogBoxParamW(GetModuleHandleW(nullptr), L"STARTDLG", nullptr, mainProcedure, 0);
}

}  // namespace vek

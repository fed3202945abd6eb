/*
 * Carries the engine's messages, progress and questions to the main dialog and its modal prompts.
 * The methods share one PromptState by reference: it supplies the main window, the message count
 * and the cancel flag, which is only read here. Progress and entry announcements also pump the
 * message queue, so the dialog stays responsive during long work and a cancel can be noticed
 * between steps.
 */
#include "ui/dialog_interface_win32.h"

#include <windows.h>
#include <commctrl.h>

#include "base/format_text.h"
#include "base/last_error.h"
#include "base/path_names.h"
#include "base/run_texts.h"
#include "base/text_by_id.h"
#include "ui/message_list_win32.h"
#include "ui/progress_percent.h"
#include "ui/prompts_win32.h"

namespace vek {

// Empty texts, and those arriving after a cancel, are neither shown nor counted.
void DialogInterface::outputMessage(const char16_t* text) {
  if (state_.cancelRequested || *text == 0) return;
  LastErrorGuard keepError;
  char16_t line[kMessageSize];
  // The text goes in as an argument, so a percent sign in it is not read as a format.
  formatText(line, kMessageSize, u"%s", text);
  appendLogLine(state_, true, line);
  ++state_.messageCount;
}

void DialogInterface::countMessage() { ++state_.messageCount; }

bool DialogInterface::askRetry(const char16_t* caption, const char16_t* text) {
  LastErrorGuard keepError;
  const int answer = MessageBoxW(static_cast<HWND>(state_.mainWindow), reinterpret_cast<const wchar_t*>(text),
                                 reinterpret_cast<const wchar_t*>(caption), MB_ICONWARNING | MB_RETRYCANCEL);
  return answer == IDRETRY;
}

// Handles at most one message a call. The peek comes first because GetMessageW would block on an
// empty queue.
void DialogInterface::pumpMessages() {
  MSG message;
  if (!PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) return;
  if (GetMessageW(&message, nullptr, 0, 0) <= 0) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

bool DialogInterface::isCancelled() { return state_.cancelRequested; }

// The bar follows the position within the total; the first two numbers are not used.
void DialogInterface::showProgress(uint64_t, uint64_t, uint64_t position, uint64_t total) {
  SendDlgItemMessageW(static_cast<HWND>(state_.mainWindow), kProgressBarId, PBM_SETPOS,
                      progressPercent(position, total), 0);
  pumpMessages();
}

bool DialogInterface::askPassword(PasswordKind kind, const char16_t* name, ProtectedPassword& store) {
  return askPasswordDialog(state_, kind, name, store);
}

void DialogInterface::announceArchive(const char16_t* archiveName, bool extracting) {
  char16_t line[kEntryLineSize];
  formatText(line, kEntryLineSize, textById(extracting ? kExtractingFromTextId : kTestingFromTextId),
             fileNamePart(archiveName));
  appendLogLine(state_, false, line);
}

bool DialogInterface::announceEntry(const char16_t* name, bool, bool, bool skipping) {
  char16_t line[kEntryLineSize];
  formatText(line, kEntryLineSize, textById(skipping ? kSkippingTextId : kExtractingTextId), name);
  SetDlgItemTextW(static_cast<HWND>(state_.mainWindow), kCurrentEntryId, reinterpret_cast<const wchar_t*>(line));
  pumpMessages();
  // Read after the pump, so a cancel handled just now already stops the engine at this entry.
  return !state_.cancelRequested;
}

OverwriteAnswer DialogInterface::askReplace(char16_t* name, size_t size, uint64_t fileSize, TimeStamp mtime) {
  return runOverwriteDialogs(state_, name, size, fileSize, mtime);
}

bool DialogInterface::askNextVolume(char16_t* name, size_t size) { return askNextVolumeDialog(state_, name, size); }

bool DialogInterface::askLicense() { return runLicenseDialog(state_); }

}  // namespace vek

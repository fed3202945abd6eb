/*
 * Carries out script commands on the dialog window, mostly by passing them to the functions that
 * do the work. The destination travels through the dialog's path field, which both Path and
 * TempMode fill. Failures and refusals are left as flags in the shared sfx state.
 */
#include "app/dialog_script_actions_win32.h"

#include "app/delete_matching.h"
#include "app/installer_program.h"
#include "app/saved_path.h"
#include "app/sfx_state.h"
#include "app/shortcut_win32.h"
#include "base/error_state.h"
#include "base/path_names.h"
#include "base/wide_text.h"
#include "script/temp_destination.h"
#include "script/temp_mode_question.h"
#include "ui/message_list_win32.h"

namespace vek {

namespace {

constexpr int kDestinationId = 102;

const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

}  // namespace

void DialogScriptActions::setTitle(const char16_t* title) { SetWindowTextW(window_, wide(title)); }

void DialogScriptActions::applyPath(const char16_t* value) {
  char16_t destination[kPathSize];
  if (!resolveDefaultDestination(value, destination, kPathSize)) return;
  // The key keeps the script's own destination; it must be copied before the next call, which may
  // replace the text with a saved path.
  copyBounded(sfx.savedPathKey, destination, kPathSize);
  loadSavedPath(destination);
  SetDlgItemTextW(window_, kDestinationId, wide(destination));
  SendDlgItemMessageW(window_, kDestinationId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sfx.savedPathKey));
  // A saved path that differs gets its own entry in the list; an equal one would show up twice.
  if (!sameText(destination, sfx.savedPathKey)) {
    SendDlgItemMessageW(window_, kDestinationId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(destination));
  }
}

void DialogScriptActions::prepareTempMode(const char16_t* value, const ScriptFields& fields) {
  // Asked before the folder is made, so that a No leaves nothing behind.
  TempModeQuestion ask;
  // In a run made silent from the command line the question is skipped and the folder is made as
  // if the answer were Yes. Closing the box counts as No, since only IDYES goes on.
  if (!sfx.silentFromCmdLine && readTempModeQuestion(value, fields, ask) &&
      MessageBoxW(window_, wide(ask.question), wide(ask.title), MB_ICONQUESTION | MB_YESNO) != IDYES) {
    sfx.tempModeDeclined = true;
    sfx.cancelRequested = true;
    EndDialog(window_, 1);
    return;
  }
  char16_t folder[kPathSize];
  if (createTempDestination(folder, kPathSize)) {
    SetDlgItemTextW(window_, kDestinationId, wide(folder));
    return;
  }
  // Never into whatever the field holds instead: the run can only close.
  char16_t temp[kPathSize] = u"";
  // Read only so that the message can name the place where the folder could not be made.
  readTempFolder(temp, kPathSize);
  showMessage(MsgCannotCreateFolder, nullptr, temp);
  recordError(ExitCreateError);
  sfx.runAborted = true;
}

void DialogScriptActions::deleteMatching(const char16_t* mask) { vek::deleteMatching(mask); }

void DialogScriptActions::runInstallerProgram(const char16_t* command, bool asPresetup) {
  char16_t split[kPathSize];
  // The command is split in place by writing terminators into it, so it works on a copy and the
  // script's text stays whole.
  copyBounded(split, command, kPathSize);
  vek::runInstallerProgram(split, window_, asPresetup);
}

void DialogScriptActions::makeShortcut(const ScriptFields& fields) { vek::makeShortcut(fields); }

}  // namespace vek

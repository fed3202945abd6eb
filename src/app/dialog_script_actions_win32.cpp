#include "app/dialog_script_actions_win32.h"

#include "app/saved_path.h"
#include "app/temp_folder.h"
#include "app/sfx_state.h"
#include "base/format_text.h"
#include "base/path_names.h"
#include "base/wide_text.h"
#include "ui/message_list_win32.h"

namespace vek {

namespace {

constexpr int kDestinationId = 102;
constexpr size_t kQuestionSize = 2048;

const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

// Until the installer actions exist, the run says what it leaves out: a
// line of the message list in the normal style, not counted as a message.
void notYetAvailable(const char16_t* command) {
  char16_t line[256];
  formatText(line, 256, u"%s: not available yet in this version", command);
  appendLogLine(sfx, false, line);
}

// "\\" and "\n" are the only escapes of a TempMode question.
void unescapeQuestion(const char16_t* from, char16_t* to, size_t size) {
  size_t n = 0;
  for (; *from != 0 && n + 1 < size; ++from) {
    if (from[0] == u'\\' && (from[1] == u'\\' || from[1] == u'n')) {
      to[n++] = from[1] == u'n' ? u'\n' : u'\\';
      ++from;
    } else {
      to[n++] = *from;
    }
  }
  to[n] = 0;
}

bool sameText(const char16_t* a, const char16_t* b) {
  while (*a != 0 && *a == *b) ++a, ++b;
  return *a == *b;
}

}  // namespace

void DialogScriptActions::setTitle(const char16_t* title) { SetWindowTextW(window_, wide(title)); }

void DialogScriptActions::applyPath(const char16_t* value) {
  char16_t destination[kPathSize];
  if (!resolveDefaultDestination(value, destination, kPathSize)) return;
  copyBounded(sfx.savedPathKey, destination, kPathSize);
  loadSavedPath(destination);
  SetDlgItemTextW(window_, kDestinationId, wide(destination));
  SendDlgItemMessageW(window_, kDestinationId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(sfx.savedPathKey));
  if (!sameText(destination, sfx.savedPathKey)) {
    SendDlgItemMessageW(window_, kDestinationId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(destination));
  }
}

void DialogScriptActions::prepareTempMode(const char16_t* value, const ScriptFields& fields) {
  char16_t folder[kPathSize];
  if (!chooseTempDestination(folder, kPathSize)) return;
  SetDlgItemTextW(window_, kDestinationId, wide(folder));
  if (*value == 0 || sfx.silentFromCmdLine) return;

  // "question@title" unless the value has a comma: then fields 0 and 1.
  char16_t question[kQuestionSize];
  const char16_t* title = u"";
  char16_t split[kQuestionSize];
  copyBounded(split, value, kQuestionSize);
  char16_t* at = nullptr;
  for (char16_t* p = split; *p != 0 && at == nullptr; ++p) {
    if (*p == u'@') at = p;
  }
  bool hasComma = false;
  for (const char16_t* p = value; *p != 0; ++p) hasComma = hasComma || *p == u',';
  if (!hasComma && at != nullptr && at[1] != 0) {
    *at = 0;
    title = at + 1;
    unescapeQuestion(split, question, kQuestionSize);
  } else {
    unescapeQuestion(fields.field[0], question, kQuestionSize);
    title = fields.field[1];
  }
  if (MessageBoxW(window_, wide(question), wide(title), MB_ICONQUESTION | MB_YESNO) != IDYES) {
    sfx.tempModeDeclined = true;
    sfx.cancelRequested = true;
    EndDialog(window_, 1);
  }
}

void DialogScriptActions::deleteMatching(const char16_t*) { notYetAvailable(u"Delete"); }

void DialogScriptActions::runInstallerProgram(const char16_t*, bool asPresetup) {
  notYetAvailable(asPresetup ? u"Presetup" : u"Setup");
}

void DialogScriptActions::makeShortcut(const ScriptFields&) { notYetAvailable(u"Shortcut"); }

}  // namespace vek

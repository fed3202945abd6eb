#include "console/console_actions.h"

#include <memory>

#include "app/sfx_state.h"
#include "base/error_state.h"
#include "base/format_text.h"
#include "base/wide_text.h"
#include "console/console_text.h"
#include "console/display_text.h"
#include "console/install_question.h"
#include "script/temp_destination.h"
#include "script/temp_mode_question.h"

namespace vek {

ConsoleActions::ConsoleActions(ConsoleInterface& ui, Terminal& terminal) : ui_(ui), terminal_(terminal) {
  copyBounded(destination_, sfx.destOverride, kPathSize);
}

void ConsoleActions::setTitle(const char16_t* title) {
  if (*title != 0) showText(title);
}

void ConsoleActions::applyPath(const char16_t* value) {
  const char16_t* path = value[0] == u'"' ? value + 1 : value;
  if (wideLength(path) >= kPathSize) return;
  if (path[0] == u'.' && isPathSeparator(path[1])) {
    path += 2;
    if (*path == 0) return;
  }
  char16_t folder[kPathSize];
  copyBounded(folder, path, kPathSize);
  const size_t length = wideLength(folder);
  if (length > 0 && folder[length - 1] == u'"') folder[length - 1] = 0;
  copyBounded(destination_, folder, kPathSize);
}

void ConsoleActions::prepareTempMode(const char16_t* value, const ScriptFields& fields) {
  auto question = std::make_unique<TempModeQuestion>();
  if (readTempModeQuestion(value, fields, *question) && !sfx.silentFromCmdLine) {
    ui_.finish();
    if (!askInstallQuestion(terminal_, question->title, question->question)) {
      sfx.tempModeDeclined = true;
      sfx.cancelRequested = true;
      mayExtract_ = false;
      return;
    }
  }
  if (!createTempDestination(destination_, kPathSize)) {
    ui_.outputMessage(consoleText(u"The temporary folder cannot be created"));
    recordError(ExitCreateError);
    mayExtract_ = false;
  }
}

void ConsoleActions::deleteMatching(const char16_t*) { sayNotAvailable(u"Delete"); }

void ConsoleActions::runInstallerProgram(const char16_t*, bool asPresetup) {
  sayNotAvailable(asPresetup ? u"Presetup" : u"Setup");
}

void ConsoleActions::makeShortcut(const ScriptFields&) { sayNotAvailable(u"Shortcut"); }

void ConsoleActions::showText(const char16_t* text) {
  ui_.finish();
  writeDisplayText(terminal_, text);
  terminal_.write(u"\n");
}

void ConsoleActions::sayNotAvailable(const char16_t* command) {
  char16_t line[256];
  formatText(line, 256, consoleText(u"%s is not available yet in this front-end"), command);
  ui_.writeLine(line, false);
}

}  // namespace vek

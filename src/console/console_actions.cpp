/*
 * Carries out script commands at the terminal and shares the global sfx state with the rest of the
 * run. The destination starts from sfx.destOverride, applyPath and prepareTempMode may replace it,
 * and the extraction reads the result. Questions, script text and started programs share the
 * terminal with the progress display, so ui_.finish() clears that first.
 */
#include "console/console_actions.h"

#include <memory>

#include "app/delete_matching.h"
#include "app/installer_program.h"
#include "app/saved_path.h"
#include "app/sfx_state.h"
#include "base/error_state.h"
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
  char16_t folder[kPathSize];
  // A value that yields no folder leaves both the destination and the saved key unchanged.
  if (!resolveDefaultDestination(value, folder, kPathSize)) return;
  // The key is the script's own default, so it is taken before loadSavedPath can put a remembered
  // path into folder.
  copyBounded(sfx.savedPathKey, folder, kPathSize);
  loadSavedPath(folder);
  copyBounded(destination_, folder, kPathSize);
}

void ConsoleActions::prepareTempMode(const char16_t* value, const ScriptFields& fields) {
  auto question = std::make_unique<TempModeQuestion>();
  // A silent run skips the question and goes straight on to making the folder.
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

void ConsoleActions::deleteMatching(const char16_t* mask) {
  // Relative to the current directory, which the extraction has made the
  // destination.
  vek::deleteMatching(mask);
}

void ConsoleActions::runInstallerProgram(const char16_t* command, bool asPresetup) {
  // The split writes into the command. A command cut to fit stays too long
  // to be run, as a longer one is.
  char16_t copy[kPathSize];
  copyBounded(copy, command, kPathSize);
  // The program may write to the same terminal.
  ui_.finish();
  // The qualifier picks the free function; the plain name would find this method first.
  vek::runInstallerProgram(copy, nullptr, asPresetup);
}

void ConsoleActions::makeShortcut(const ScriptFields&) {
  ui_.writeLine(consoleText(u"Shortcut is not available in the console front-end"), false);
}

void ConsoleActions::showText(const char16_t* text) {
  ui_.finish();
  writeDisplayText(terminal_, text);
  terminal_.write(u"\n");
}

}  // namespace vek

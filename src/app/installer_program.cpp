/*
 * Runs one Setup or Presetup command: split it, choose parameters and verb, start it, and wait
 * where the result or the files still matter. What later steps need, the exit code and the closing
 * delay, is left in sfx. A command that is empty, too long or fails to start is dropped without a
 * message.
 */
#include "app/installer_program.h"

#include "app/installer_command.h"
#include "app/sfx_state.h"
#include "base/full_path.h"
#include "base/path_names.h"
#include "base/wide_text.h"
#include "io/file_system.h"

namespace vek {

namespace {

constexpr size_t kCommandLimit = 2038;

void waitForProgram(ProcessHandle process) {
  waitUntilIdle(process, 2000);
  waitForProcess(process);
  uint32_t code;
  if (!sfx.useSetupExitCode || !readExitCode(process, &code)) return;
  // Shifted by 1000 and kept only if larger, so the highest code of several programs wins: after
  // 1003 for code 3, a program ending with 1 gives 1001 and changes nothing.
  const uint32_t candidate = code + 1000u;
  if (candidate > sfx.setupExitCode) sfx.setupExitCode = candidate;
}

// A document or script opens in a program that outlives the start; give it
// time before the module (and a TempMode folder) goes away.
void setExitDelay(const char16_t* file, bool asPresetup) {
  if (hasExtension(file, u"exe")) return;
  if (asPresetup) {
    sfx.exitDelayMs = 200;
  } else {
    sfx.exitDelayMs = sfx.tempMode ? 7000 : 1000;
  }
}

}  // namespace

void runInstallerProgram(char16_t* command, void* window, bool asPresetup) {
  const size_t length = wideLength(command);
  if (length == 0 || length >= kCommandLimit) return;
  const InstallerCommand split = splitInstallerCommand(command, kSlashStartsParameters);
  const char16_t* parameters = split.parameters;
  const bool noParameters = parameters == nullptr || *parameters == 0;
  // Parameters from the command line only fill a gap: the script's own come first, and Presetup
  // never gets them.
  if (noParameters && !asPresetup && sfx.setupArgs[0] != 0) parameters = sfx.setupArgs;
  const char16_t* verb = hasExtension(split.file, u"inf") ? u"Install" : nullptr;
  char16_t file[kPathSize];
  // Only a file found from here gets its full path; another name is passed on as written.
  if (exists(split.file)) {
    fullPathName(split.file, file, kPathSize);
  } else {
    copyBounded(file, split.file, kPathSize);
  }

  ProcessHandle process = 0;
  if (!startInstallerProgram(file, parameters, verb, &process)) return;
  bool hidden = false;
  // Waiting is needed when the files may go away afterwards (TempMode), when extraction follows
  // (Presetup) or when the exit code is wanted. Otherwise the program is left running.
  if (process != 0 && (sfx.tempMode || asPresetup || sfx.useSetupExitCode)) {
    hidden = hideVisibleWindow(window);
    waitForProgram(process);
  }
  if (process != 0) closeProcess(process);
  setExitDelay(file, asPresetup);
  // After Setup a hidden window stays hidden; after Presetup it is shown again.
  if (hidden && asPresetup) showWindowAgain(window);
}

}  // namespace vek

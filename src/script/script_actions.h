#pragma once
#include "script/script_fields.h"

namespace vek {

// What the script's commands do outside the run's record: to the window of
// the pass (the main dialog, or the licence dialog in the licence pass) and
// to the system. Each front-end implements them; a failed action is skipped
// silently.
class ScriptActions {
 public:
  virtual ~ScriptActions() = default;
  // Title: the window's title (also when empty); License=title in the
  // licence pass.
  virtual void setTitle(const char16_t* title) = 0;
  // Path: the default destination, shown in the destination field.
  virtual void applyPath(const char16_t* value) = 0;
  // TempMode in the temporary-folder pass: a fresh temporary destination
  // and, when the value asks one, the question whether to go on.
  virtual void prepareTempMode(const char16_t* value, const ScriptFields& fields) = 0;
  // Delete: removes what matches `mask` in the current directory.
  virtual void deleteMatching(const char16_t* mask) = 0;
  // Setup (asPresetup false) and Presetup: starts the program of `command`.
  virtual void runInstallerProgram(const char16_t* command, bool asPresetup) = 0;
  // Shortcut: fields 0 to 5 are type, source, subfolder, description,
  // name and icon.
  virtual void makeShortcut(const ScriptFields& fields) = 0;
};

}  // namespace vek

#pragma once
#include <windows.h>

#include "script/script_actions.h"

namespace vek {

// The script's actions as the GUI module carries them out, on the window
// of the pass: the main dialog, or the licence dialog in the licence pass.
class DialogScriptActions : public ScriptActions {
 public:
  explicit DialogScriptActions(HWND window) : window_(window) {}

  void setTitle(const char16_t* title) override;
  void applyPath(const char16_t* value) override;
  void prepareTempMode(const char16_t* value, const ScriptFields& fields) override;
  void deleteMatching(const char16_t* mask) override;
  void runInstallerProgram(const char16_t* command, bool asPresetup) override;
  void makeShortcut(const ScriptFields& fields) override;

 private:
  HWND window_;
};

}  // namespace vek

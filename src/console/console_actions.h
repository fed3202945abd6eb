#pragma once
#include "base/path_names.h"
#include "console/console_interface.h"
#include "console/terminal.h"
#include "script/script_actions.h"

namespace vek {

// The script's actions at the terminal. The destination they choose stands
// in for the dialog's destination field: empty means the current folder.
// Shortcuts need a desktop shell: Shortcut only says, in a line of its own,
// that the console does not make them.
class ConsoleActions : public ScriptActions {
 public:
  // Starts from the -d destination.
  ConsoleActions(ConsoleInterface& ui, Terminal& terminal);

  void setTitle(const char16_t* title) override;
  // Path: the default destination (where no system program folder is
  // known, a relative one is taken from the current folder), replaced by
  // the remembered one under SavePath.
  void applyPath(const char16_t* value) override;
  // TempMode: asks the question, if any, and on yes makes a fresh folder in
  // the temporary folder the destination. A declined question cancels the
  // run; a folder that cannot be made stops it with an error.
  void prepareTempMode(const char16_t* value, const ScriptFields& fields) override;
  // Delete: in the current directory, which is the destination by then.
  void deleteMatching(const char16_t* mask) override;
  // Presetup and Setup: runs the program, waiting for it where the dialog
  // would; it shares the terminal.
  void runInstallerProgram(const char16_t* command, bool asPresetup) override;
  void makeShortcut(const ScriptFields& fields) override;

  // Script text (a title, the description) as a line of its own.
  void showText(const char16_t* text);

  const char16_t* destination() const { return destination_; }
  // False once TempMode has ended the run before extraction.
  bool mayExtract() const { return mayExtract_; }

 private:
  ConsoleInterface& ui_;
  Terminal& terminal_;
  char16_t destination_[kPathSize];
  bool mayExtract_ = true;
};

}  // namespace vek

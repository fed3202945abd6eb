#pragma once
#include <cstdint>

#include "crypt/protected_password.h"
#include "script/script_state.h"

namespace vek {

class HtmlViewer;

// The part of the run's record that the message list and the prompts read
// and write, beside what the script set. The run's record (SfxState)
// extends it, so every front-end sees the same fields; window handles are
// kept opaque.
struct PromptState : ScriptState {
  ProtectedPassword knownPassword;   // from -p or the first prompt of the run
  ProtectedPassword promptPassword;  // the last answer of the password dialog
  void* appIcon;
  void* logoBitmap;  // shared: never deleted by a dialog

  // Runs the script's licence pass inside the licence dialog (which may set
  // its title and fill licenseText); null when there is no script.
  void (*runLicensePass)(void* licenseDialog);

  // Windows of the main dialog.
  void* mainWindow;
  void* promptOwner;
  bool cancelRequested;
  int32_t messageCount;
  bool logShown;
  HtmlViewer* startViewer;
  HtmlViewer* licenseViewer;
};

}  // namespace vek

#pragma once
#include <cstddef>
#include <cstdint>

#include "app/handoff_block.h"
#include "app/process_wait.h"
#include "base/path_names.h"
#include "crypt/protected_password.h"

namespace vek {

class HtmlViewer;

// The one process-wide record of a run. Handles are kept opaque so that the
// record is the same for the dialog and the console front-end.
struct SfxState {
  // From the command line and the hand-off.
  char16_t destOverride[kPathSize];
  char16_t setupArgs[kPathSize];
  ProtectedPassword knownPassword;
  ProtectedPassword promptPassword;
  int32_t silentMode;
  bool silentFromCmdLine;
  bool elevated;
  HandoffBlock handoff;
  char16_t modulePath[kPathSize];
  void* appIcon;
  void* logoBitmap;

  // From the comment script.
  char16_t* scriptText;  // malloc'ed
  uint32_t scriptLength;
  char16_t* descriptionText;
  char16_t* licenseText;
  bool overwriteAll;
  bool skipExisting;
  bool updateNewer;
  bool freshenOnly;
  bool tempMode;
  bool tempModeDeclined;
  bool hasSetup;
  bool useSetupExitCode;
  bool savePathEnabled;
  char16_t savedPathKey[kPathSize];
  uint32_t setupExitCode;
  uint32_t exitDelayMs;

  // From the main dialog and the prompts.
  void* mainWindow;
  void* promptOwner;
  bool cancelRequested;
  bool extracting;
  bool runAborted;
  bool runFinished;
  int32_t messageCount;
  bool logShown;
  bool pauseAllowed;
  bool paused;
  HtmlViewer* startViewer;
  HtmlViewer* licenseViewer;
  ProcessHandle elevatedChild;
};

// Zero-initialised before main, as a static object.
extern SfxState sfx;

}  // namespace vek

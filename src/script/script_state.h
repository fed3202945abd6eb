#pragma once
#include <cstdint>

#include "base/path_names.h"

namespace vek {

// The part of the run's record that the comment script reads and sets. The
// prompts' record (PromptState) and the run's record (SfxState) extend it.
struct ScriptState {
  // From the command line; the script's Path gives way to it.
  char16_t destOverride[kPathSize];
  int32_t silentMode;      // 0 none, 1 fully silent, 2-9 shown but started at once
  bool silentFromCmdLine;  // -s given: the TempMode question is not asked

  char16_t* descriptionText;  // malloc'ed; the main dialog frees it once shown
  char16_t* licenseText;      // malloc'ed; freed once shown
  bool overwriteAll;
  bool skipExisting;
  bool updateNewer;
  bool freshenOnly;
  bool tempMode;
  bool hasSetup;
  bool useSetupExitCode;
  bool savePathEnabled;
};

}  // namespace vek

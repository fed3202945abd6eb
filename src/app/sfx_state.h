#pragma once
#include <cstddef>
#include <cstdint>

#include "app/handoff_block.h"
#include "app/process_wait.h"
#include "base/path_names.h"
#include "ui/prompt_state.h"

namespace vek {

// The one process-wide record of a run. Handles are kept opaque so that the
// record is the same for the dialog and the console front-end; the fields
// of the prompts and the message list are those of PromptState.
struct SfxState : PromptState {
  // From the command line and the hand-off.
  char16_t setupArgs[kPathSize];
  bool elevated;
  HandoffBlock handoff;
  char16_t modulePath[kPathSize];

  // From the comment script.
  char16_t* scriptText;  // malloc'ed
  uint32_t scriptLength;
  bool tempModeDeclined;
  char16_t savedPathKey[kPathSize];
  uint32_t setupExitCode;
  uint32_t exitDelayMs;

  // From the main dialog and the prompts.
  bool extracting;
  bool runAborted;
  bool runFinished;
  bool pauseAllowed;
  bool paused;
  ProcessHandle elevatedChild;
};

// Zero-initialised before main, as a static object.
extern SfxState sfx;

}  // namespace vek

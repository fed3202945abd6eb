#pragma once
#include "ui/prompt_state.h"

namespace vek {

// Control ids of the main dialog that the run writes to.
inline constexpr int kCurrentEntryId = 101;
inline constexpr int kMessageListId = 104;
inline constexpr int kProgressBarId = 106;

// Appends one line to the main dialog's message list: bold dark red in the
// error style, the control's default look otherwise. The first line
// replaces the description shown there before.
void appendLogLine(PromptState& state, bool error, const char16_t* text);

}  // namespace vek

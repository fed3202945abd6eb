#pragma once
#include <cstddef>
#include <cstdint>

#include "console/terminal.h"
#include "ui/progress_percent.h"

namespace vek {

// The line below the messages on an interactive terminal: the percentage
// of the run and the entry being extracted, rewritten in place. Messages
// and questions clear it first; it comes back with the next change.
class ProgressLine {
 public:
  explicit ProgressLine(Terminal& terminal) : terminal_(terminal) {}
  void setPercent(uint32_t percent);
  void setText(const char16_t* text);
  // Erases the line, leaving the cursor at its start.
  void clear();

 private:
  static constexpr size_t kTextSize = 2560;
  void draw();

  Terminal& terminal_;
  uint32_t percent_ = 0;
  char16_t text_[kTextSize] = {};
  size_t shownWidth_ = 0;  // 0 when nothing is on the screen
};

}  // namespace vek

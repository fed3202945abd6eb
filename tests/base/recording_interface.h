#pragma once
#include <string>
#include <vector>

#include "base/user_interface.h"

// Collects what the engine shows, in place of a user interface.
class RecordingInterface : public UserInterface {
 public:
  void outputMessage(const char16_t* text) override { lines.push_back(text); }
  void countMessage() override { ++counted; }
  bool askRetry(const char16_t* caption, const char16_t* text) override {
    retryCaption = caption;
    retryText = text;
    return retryAnswer;
  }
  // A pump is where the user's Cancel press would be handled.
  void pumpMessages() override {
    if (++pumps == cancelOnPump) cancelled = true;
  }
  bool isCancelled() override { return cancelled; }

  std::vector<std::u16string> lines;
  int counted = 0;
  bool retryAnswer = false;
  std::u16string retryCaption;
  std::u16string retryText;
  int pumps = 0;
  int cancelOnPump = 0;  // 0: never
  bool cancelled = false;
};

#pragma once
#include <string>
#include <vector>

#include "base/message_sink.h"

// Collects what the engine shows, in place of a user interface.
class RecordingSink : public MessageSink {
 public:
  void outputMessage(const char16_t* text) override { lines.push_back(text); }
  void countMessage() override { ++counted; }
  bool askRetry(const char16_t* caption, const char16_t* text) override {
    retryCaption = caption;
    retryText = text;
    return retryAnswer;
  }

  std::vector<std::u16string> lines;
  int counted = 0;
  bool retryAnswer = false;
  std::u16string retryCaption;
  std::u16string retryText;
};

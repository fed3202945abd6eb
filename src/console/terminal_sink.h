#pragma once
#include "base/message_sink.h"

// Messages of the console front-end: one line each on the terminal, counted
// in the run state; the retry question is asked at the terminal.
class TerminalSink : public MessageSink {
 public:
  void outputMessage(const char16_t* text) override;
  void countMessage() override;
  bool askRetry(const char16_t* caption, const char16_t* text) override;
};

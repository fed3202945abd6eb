#pragma once
#include "base/user_interface.h"

// The console front-end's side of the engine: messages are lines on the
// terminal, counted in the run state; questions are asked at the terminal.
class ConsoleInterface : public UserInterface {
 public:
  void outputMessage(const char16_t* text) override;
  void countMessage() override;
  bool askRetry(const char16_t* caption, const char16_t* text) override;
  // A terminal has no window messages to handle.
  void pumpMessages() override {}
  bool isCancelled() override;
  // The console shows no progress until it runs extractions.
  void showProgress(uint64_t, uint64_t, uint64_t, uint64_t) override {}
  // Nothing in the console run needs a password yet: the question is
  // answered with none.
  bool askPassword(PasswordKind, const char16_t*, ProtectedPassword&) override { return false; }
  void announceArchive(const char16_t*, bool) override {}
  bool announceEntry(const char16_t*, bool, bool, bool) override { return !isCancelled(); }
  // No extraction runs in the console yet; an existing file is kept.
  OverwriteAnswer askReplace(char16_t*, size_t, uint64_t, TimeStamp) override { return AnswerNo; }
};

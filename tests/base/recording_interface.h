#pragma once
#include <string>
#include <vector>

#include "base/user_interface.h"
#include "crypt/protected_password.h"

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
  void showProgress(uint64_t, uint64_t, uint64_t position, uint64_t total) override {
    ++progressCalls;
    lastPosition = position;
    lastTotal = total;
  }
  bool askPassword(PasswordKind kind, const char16_t* name, ProtectedPassword& store) override {
    ++passwordQuestions;
    passwordKind = kind;
    passwordName = name;
    store.setText(passwordAnswer.empty() ? nullptr : passwordAnswer.c_str());
    return store.isSet();
  }

  std::vector<std::u16string> lines;
  int counted = 0;
  bool retryAnswer = false;
  std::u16string retryCaption;
  std::u16string retryText;
  int pumps = 0;
  int cancelOnPump = 0;  // 0: never
  bool cancelled = false;
  int progressCalls = 0;
  uint64_t lastPosition = 0;
  uint64_t lastTotal = 0;
  int passwordQuestions = 0;
  PasswordKind passwordKind = PasswordForEntry;
  std::u16string passwordName;
  std::u16string passwordAnswer;  // empty: the question is cancelled
};

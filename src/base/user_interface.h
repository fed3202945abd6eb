#pragma once

// Everything the engine needs from the user. A front-end installs one
// implementation (the dialog, or the terminal); the engine never knows which.
class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // Appends one line to the message list and counts it; shows nothing while
  // a cancel is pending.
  virtual void outputMessage(const char16_t* text) = 0;
  // Counts a message without showing anything.
  virtual void countMessage() = 0;
  // Modal Retry/Cancel question; true for Retry.
  virtual bool askRetry(const char16_t* caption, const char16_t* text) = 0;
  // Handles at most one pending window message, so that a long operation
  // keeps the window responsive (Cancel and Pause work meanwhile).
  virtual void pumpMessages() = 0;
  // True once the user has asked to cancel the run.
  virtual bool isCancelled() = 0;
};

// Null until a front-end installs its interface; messages are dropped then.
UserInterface* userInterface();
void setUserInterface(UserInterface* ui);

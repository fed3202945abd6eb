#pragma once
#include <cstdint>

class ProtectedPassword;

// What a password is asked for.
enum PasswordKind : int {
  PasswordForEntry = 1,
  PasswordForHeaders = 2,
};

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
  // Progress of the packed data: `position` of `total` bytes. The file's
  // own counts come along for displays that show them.
  virtual void showProgress(uint64_t written, uint64_t fileSize, uint64_t position,
                            uint64_t total) = 0;
  // Asks for the password of an entry or of an archive's headers (`name`
  // is the entry's or the archive's) into `store`; true when one is set.
  virtual bool askPassword(PasswordKind kind, const char16_t* name,
                           ProtectedPassword& store) = 0;
};

// Null until a front-end installs its interface; messages are dropped then.
UserInterface* userInterface();
void setUserInterface(UserInterface* ui);

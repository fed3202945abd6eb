#pragma once
#include <cstddef>
#include <cstdint>

#include "base/time_stamp.h"

namespace vek {

class ProtectedPassword;

// Answers to the question whether an existing file is replaced.
enum OverwriteAnswer : int {
  AnswerYes = 0,
  AnswerNo = 1,
  AnswerYesToAll = 2,
  AnswerNoToAll = 3,
  AnswerRename = 4,
  AnswerCancel = 6,
};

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
  // A line telling which archive is being extracted (or tested).
  virtual void announceArchive(const char16_t* archiveName, bool extracting) = 0;
  // Shows the entry now being extracted, or skipped; false when the run is
  // to stop.
  virtual bool announceEntry(const char16_t* name, bool extracting, bool testing,
                             bool skipping) = 0;
  // Asks whether the existing file `name` (a buffer of `size` characters) is
  // replaced by the archived one of `fileSize` bytes and time `mtime`. For
  // AnswerRename the buffer holds the new name the user typed.
  virtual OverwriteAnswer askReplace(char16_t* name, size_t size, uint64_t fileSize,
                                     TimeStamp mtime) = 0;
  // Asks for the next volume; `name` (a buffer of `size` characters) holds
  // the expected name and receives the confirmed one. False when the user
  // gave up.
  virtual bool askNextVolume(char16_t* name, size_t size) = 0;
  // Shows the licence of the comment script, if there is one, and asks
  // whether it is accepted; true without a licence.
  virtual bool askLicense() = 0;
};

// Null until a front-end installs its interface; messages are dropped then.
UserInterface* userInterface();
void setUserInterface(UserInterface* ui);

}  // namespace vek

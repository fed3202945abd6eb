#pragma once
#include "base/user_interface.h"
#include "console/progress_line.h"
#include "console/terminal.h"

namespace vek {

// The console front-end's side of the engine: messages are lines on the
// terminal, counted in the run state; questions are asked at the terminal.
// On an interactive terminal the current entry and the percentage share one
// line rewritten in place; otherwise each entry gets a line of its own.
class ConsoleInterface : public UserInterface {
 public:
  explicit ConsoleInterface(Terminal& terminal) : terminal_(terminal), progress_(terminal) {}

  void outputMessage(const char16_t* text) override;
  void countMessage() override;
  bool askRetry(const char16_t* caption, const char16_t* text) override;
  // A terminal has no window messages to handle.
  void pumpMessages() override {}
  bool isCancelled() override;
  void showProgress(uint64_t written, uint64_t fileSize, uint64_t position,
                    uint64_t total) override;
  bool askPassword(PasswordKind kind, const char16_t* name, ProtectedPassword& store) override;
  void announceArchive(const char16_t* archiveName, bool extracting) override;
  bool announceEntry(const char16_t* name, bool extracting, bool testing, bool skipping) override;
  OverwriteAnswer askReplace(char16_t* name, size_t size, uint64_t fileSize,
                             TimeStamp mtime) override;
  bool askNextVolume(char16_t* name, size_t size) override;
  bool askLicense() override;

  // A line of its own for text that is no message, such as the run's
  // closing summary; not counted.
  void writeLine(const char16_t* text, bool error);
  // Takes the progress line off the screen at the end of the run.
  void finish();

 private:
  Terminal& terminal_;
  ProgressLine progress_;
};

}  // namespace vek

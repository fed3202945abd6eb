#pragma once
#include "base/user_interface.h"
#include "ui/prompt_state.h"

namespace vek {

// The GUI module's side of the engine: messages go to the main dialog's
// message list, progress to its progress bar and current-entry line, and
// questions to the module's modal dialogs. Everything runs on the
// user-interface thread.
class DialogInterface : public UserInterface {
 public:
  explicit DialogInterface(PromptState& state) : state_(state) {}

  void outputMessage(const char16_t* text) override;
  void countMessage() override;
  bool askRetry(const char16_t* caption, const char16_t* text) override;
  void pumpMessages() override;
  bool isCancelled() override;
  void showProgress(uint64_t written, uint64_t fileSize, uint64_t position, uint64_t total) override;
  bool askPassword(PasswordKind kind, const char16_t* name, ProtectedPassword& store) override;
  void announceArchive(const char16_t* archiveName, bool extracting) override;
  bool announceEntry(const char16_t* name, bool extracting, bool testing, bool skipping) override;
  OverwriteAnswer askReplace(char16_t* name, size_t size, uint64_t fileSize, TimeStamp mtime) override;
  bool askNextVolume(char16_t* name, size_t size) override;
  bool askLicense() override;

 private:
  PromptState& state_;
};

}  // namespace vek

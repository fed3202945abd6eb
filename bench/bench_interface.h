#pragma once
#include <cstdint>

#include "base/user_interface.h"

namespace vek {

// The user interface of a benchmark run: nobody is there to answer, so
// questions are declined, and every message is shown on stderr and counted
// so that a run with any complaint can fail.
class BenchInterface : public UserInterface {
 public:
  void outputMessage(const char16_t* text) override;
  void countMessage() override;
  bool askRetry(const char16_t* caption, const char16_t* text) override;
  void pumpMessages() override {}
  bool isCancelled() override { return false; }
  void showProgress(uint64_t, uint64_t, uint64_t, uint64_t) override {}
  bool askPassword(PasswordKind kind, const char16_t* name, ProtectedPassword& store) override;
  void announceArchive(const char16_t*, bool) override {}
  bool announceEntry(const char16_t*, bool, bool, bool) override { return true; }
  OverwriteAnswer askReplace(char16_t* name, size_t size, uint64_t fileSize, TimeStamp mtime) override;
  bool askNextVolume(char16_t*, size_t) override { return false; }
  bool askLicense() override { return false; }

  uint32_t messageCount() const { return messageCount_; }

 private:
  uint32_t messageCount_ = 0;
};

}  // namespace vek

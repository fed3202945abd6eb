/*
 * Checks that showMessage and printMessage leave the thread's last error as they found it, using
 * an interface that overwrites it on every output.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "base/error_state.h"
#include "recording_interface.h"

namespace vek {

namespace {

class LastErrorClobberingInterface : public RecordingInterface {
  void outputMessage(const char16_t* text) override {
    SetLastError(0);
    RecordingInterface::outputMessage(text);
  }
};

// The error that caused a message must survive showing it.
TEST(LastError, ShowingAMessageKeepsTheLastError) {
  LastErrorClobberingInterface sink;
  setUserInterface(&sink);
  SetLastError(ERROR_DISK_FULL);
  showMessage(MsgCannotOpen, nullptr, u"f");
  printMessage(u"text");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  // Two lines prove that the override really ran and set the error to 0.
  EXPECT_EQ(sink.lines.size(), 2u);
  setUserInterface(nullptr);
}

}  // namespace

}  // namespace vek

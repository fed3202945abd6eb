#include <gtest/gtest.h>

#include <cerrno>

#include "base/error_state.h"
#include "recording_interface.h"

namespace vek {

namespace {

class ErrnoClobberingInterface : public RecordingInterface {
  void outputMessage(const char16_t* text) override {
    errno = 0;
    RecordingInterface::outputMessage(text);
  }
};

// The error that caused a message must survive showing it.
TEST(LastError, ShowingAMessageKeepsErrno) {
  ErrnoClobberingInterface sink;
  setUserInterface(&sink);
  errno = EIO;
  showMessage(MsgCannotOpen, nullptr, u"f");
  printMessage(u"text");
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(sink.lines.size(), 2u);
  setUserInterface(nullptr);
}

}  // namespace

}  // namespace vek

#include <gtest/gtest.h>

#include <cerrno>

#include "base/error_state.h"
#include "recording_sink.h"

namespace {

class ErrnoClobberingSink : public RecordingSink {
  void outputMessage(const char16_t* text) override {
    errno = 0;
    RecordingSink::outputMessage(text);
  }
};

// The error that caused a message must survive showing it.
TEST(LastError, ShowingAMessageKeepsErrno) {
  ErrnoClobberingSink sink;
  setMessageSink(&sink);
  errno = EIO;
  showMessage(MsgCannotOpen, nullptr, u"f");
  printMessage(u"text");
  EXPECT_EQ(errno, EIO);
  EXPECT_EQ(sink.lines.size(), 2u);
  setMessageSink(nullptr);
}

}  // namespace

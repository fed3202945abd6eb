/*
 * Checks how errors are recorded, shown and raised. One global exit code collects the errors, and
 * recordError decides by precedence whether a new code replaces the stored one. The report
 * functions show a message and record a code; the fail functions also throw that code as a
 * VEK_EXIT. Messages and retry questions go to the interface set with setUserInterface, here one
 * that records them. Code and interface are both global, so the fixture sets them up before each
 * test.
 */
#include "base/error_state.h"

#include <gtest/gtest.h>

#include "base/last_error.h"
#include "recording_interface.h"

namespace vek {

namespace {

class ErrorStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A code left by an earlier test would take part in the precedence and change the result of
    // this one.
    errorState.code = ExitSuccess;
    setUserInterface(&sink);
  }
  // The sink is a member of the fixture and is destroyed with it, so the global pointer must be
  // cleared first.
  void TearDown() override { setUserInterface(nullptr); }
  // `shown` is the one expected line; an empty text means nothing was shown.
  void expectShown(const char16_t* shown) {
    if (*shown == 0) {
      EXPECT_TRUE(sink.lines.empty());
    } else {
      // The size is asserted, not just expected, so that lines[0] is not read from an empty list.
      ASSERT_EQ(sink.lines.size(), 1u);
      EXPECT_EQ(sink.lines[0], shown);
    }
  }
  RecordingInterface sink;
};

// The codes are recorded in this order; kept is what errorState must hold afterwards.
struct PrecedenceCase {
  VEK_EXIT first;
  VEK_EXIT second;
  VEK_EXIT kept;
};

class PrecedenceTest : public ErrorStateTest, public ::testing::WithParamInterface<PrecedenceCase> {};

TEST_P(PrecedenceTest, KeepsTheMoreSignificantCode) {
  recordError(GetParam().first);
  recordError(GetParam().second);
  EXPECT_EQ(errorState.code, GetParam().kept);
}

// The order of recording matters for some pairs. A bad password stays against a data error in both
// orders, while among data, open and create errors the later one wins. A fatal error replaces a
// warning but not a write error or a user break. A code outside the named ones, such as 42,
// replaces even a fatal error.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrecedenceTest,
    ::testing::Values(PrecedenceCase{ExitDataError, ExitWarning, ExitDataError},
                      PrecedenceCase{ExitWarning, ExitFatalError, ExitFatalError},
                      PrecedenceCase{ExitFatalError, ExitWarning, ExitFatalError},
                      PrecedenceCase{ExitBadPassword, ExitDataError, ExitBadPassword},
                      PrecedenceCase{ExitDataError, ExitBadPassword, ExitBadPassword},
                      PrecedenceCase{ExitFatalError, ExitUserBreak, ExitFatalError},
                      PrecedenceCase{ExitSuccess, ExitUserBreak, ExitUserBreak},
                      PrecedenceCase{ExitUserBreak, ExitFatalError, ExitUserBreak},
                      PrecedenceCase{ExitUserBreak, ExitDataError, ExitDataError},
                      PrecedenceCase{ExitDataError, ExitCreateError, ExitCreateError},
                      PrecedenceCase{ExitWriteError, ExitFatalError, ExitWriteError},
                      PrecedenceCase{ExitOpenError, ExitDataError, ExitDataError},
                      PrecedenceCase{ExitCreateError, ExitOpenError, ExitOpenError},
                      PrecedenceCase{ExitFatalError, VEK_EXIT(42), VEK_EXIT(42)}));

TEST_F(ErrorStateTest, RaiseThrowsThePassedCodeAndKeepsThePrecedence) {
  recordError(ExitBadPassword);
  try {
    // The thrown code and the stored code may differ: the caller catches the data error, while
    // errorState keeps the bad password recorded before it.
    raiseError(ExitDataError);
    FAIL() << "raiseError returned";
  } catch (VEK_EXIT code) {
    EXPECT_EQ(code, ExitDataError);
  }
  EXPECT_EQ(errorState.code, ExitBadPassword);
}

struct ShownCase {
  MessageKind kind;
  const char16_t* fileName;
  const char16_t* secondName;
  const char16_t* shown;  // empty: nothing shown
};

class ShowMessageTest : public ErrorStateTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(ShowMessageTest, FormatsTheCatalogueText) {
  const ShownCase& c = GetParam();
  // The archive name is the same in all rows, so it turns up in the output only where a text
  // really uses that position.
  showMessage(c.kind, u"archive.vek", c.fileName, c.secondName);
  expectShown(c.shown);
}

// The close message takes no name and the copy message takes both. The last four rows, among them
// a value outside the known kinds, must show nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowMessageTest,
    ::testing::Values(ShownCase{MsgChecksum, u"a.txt", nullptr, u"a.txt 校验和错误"},
                      ShownCase{MsgCannotOpen, u"b.bin", nullptr, u"无法打开 b.bin"},
                      ShownCase{MsgCloseFailed, u"c.txt", nullptr, u"文件关闭错误"},
                      ShownCase{MsgCopyFailed, u"x", u"y", u"无法复制 x 到 y。"},
                      ShownCase{MsgFileHeaderDamaged, u"d", nullptr, u"文件“d”头被破坏"},
                      ShownCase{MsgWrongPassword, nullptr, nullptr, u"指定的密码不正确。"},
                      // The link's name travels in the archive-name position.
                      ShownCase{MsgHardLinkFailed, u"ignored", nullptr, u"无法创建硬链接 archive.vek"},
                      ShownCase{MsgSeekFailed, u"e", nullptr, u""},
                      ShownCase{MsgServiceHeaderDamaged, u"f", nullptr, u""},
                      ShownCase{MsgNewerFormat, u"g", nullptr, u""},
                      ShownCase{MessageKind(99), u"h", nullptr, u""}));

TEST_F(ErrorStateTest, CountOnlyCountsWithoutShowing) {
  showMessage(MsgCountOnly, nullptr, nullptr);
  EXPECT_TRUE(sink.lines.empty());
  // This kind reaches the interface as a count and not as a line, so it needs no names.
  EXPECT_EQ(sink.counted, 1);
}

TEST_F(ErrorStateTest, PrintMessageCutsAt1023Characters) {
  std::u16string longText(1500, u'x');
  printMessage(u"%s", longText.c_str());
  ASSERT_EQ(sink.lines.size(), 1u);
  // Overlong text is cut and still shown as a single line, not dropped.
  EXPECT_EQ(sink.lines[0], std::u16string(1023, u'x'));
}

struct OperationCase {
  // This becomes part of the generated test name, so it must be unique and made of letters, digits
  // or underscores.
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything.
  void (*operation)();
  bool raises;
  // The code expected in errorState and, if the operation raises, also the one thrown.
  VEK_EXIT code;
  const char16_t* shown;
};

class OperationTest : public ErrorStateTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(OperationTest, ShowsRecordsAndRaises) {
  const OperationCase& c = GetParam();
  bool raised = false;
  try {
    c.operation();
  } catch (VEK_EXIT code) {
    raised = true;
    EXPECT_EQ(code, c.code);
  }
  // The flag stays false when the operation returns normally, so this catches both a missing throw
  // and an unwanted one.
  EXPECT_EQ(raised, c.raises);
  EXPECT_EQ(errorState.code, c.code);
  expectShown(c.shown);
}

// Each report function returns to its caller, and each fail function throws the code it has
// recorded. Read, close, seek and unknown-method errors share the fatal code, while open, create,
// write and memory errors have their own. The seek failure raises without any text, in line with
// the empty row for MsgSeekFailed above.
INSTANTIATE_TEST_SUITE_P(
    Cases, OperationTest,
    ::testing::Values(
        OperationCase{"reportOutOfMemory", [] { reportOutOfMemory(); }, false, ExitOutOfMemory, u"没有足够的内存"},
        OperationCase{"failOutOfMemory", [] { failOutOfMemory(); }, true, ExitOutOfMemory, u"没有足够的内存"},
        OperationCase{"reportOpenError", [] { reportOpenError(nullptr, u"f"); }, false, ExitOpenError, u"无法打开 f"},
        OperationCase{"reportCreateError", [] { reportCreateError(u"a", u"f"); }, false, ExitCreateError, u"无法创建 f"},
        OperationCase{"reportReadError", [] { reportReadError(nullptr, u"f"); }, false, ExitFatalError, u"在文件 f 中读取错误"},
        OperationCase{"failReadError", [] { failReadError(u"f"); }, true, ExitFatalError, u"在文件 f 中读取错误"},
        OperationCase{"reportWriteError", [] { reportWriteError(nullptr, u"f"); }, false, ExitWriteError,
                      u"在文件 f 中写入错误。磁盘可能已满"},
        OperationCase{"failWriteError", [] { failWriteError(nullptr, u"f"); }, true, ExitWriteError,
                      u"在文件 f 中写入错误。磁盘可能已满"},
        OperationCase{"reportUnknownMethod", [] { reportUnknownMethod(nullptr, u"f"); }, false, ExitFatalError,
                      u"未知方式于 f"},
        OperationCase{"failCloseError", [] { failCloseError(u"f"); }, true, ExitFatalError, u"文件关闭错误"},
        OperationCase{"failSeekError", [] { failSeekError(u"f"); }, true, ExitFatalError, u""}),
    [](const ::testing::TestParamInfo<OperationCase>& info) { return std::string(info.param.name); });

TEST_F(ErrorStateTest, RetryWriteAsksWithTheErrorCaptionAndTheFileName) {
  sink.retryAnswer = true;
  EXPECT_TRUE(askRetryWrite(u"out.dat"));
  EXPECT_EQ(sink.retryCaption, u"错误");
  EXPECT_EQ(sink.retryText, u"在文件 out.dat 中写入错误。磁盘可能已满");
  sink.retryAnswer = false;
  EXPECT_FALSE(askRetryWrite(u"out.dat"));
  // The answer is still false from the line above, so the read question must be declined as well.
  EXPECT_FALSE(askRetryRead(u"in.dat"));
}

TEST_F(ErrorStateTest, NothingIsShownWithoutASink) {
  // This takes away the sink that SetUp installed. The code must still be recorded, and a retry
  // question that nobody can answer counts as no.
  setUserInterface(nullptr);
  reportOpenError(nullptr, u"f");
  EXPECT_EQ(errorState.code, ExitOpenError);
  EXPECT_FALSE(askRetryWrite(u"f"));
}

}  // namespace

}  // namespace vek

#include "console/console_run.h"

#include "app/run_flow.h"
#include "base/message_sink.h"
#include "console/terminal_sink.h"

uint32_t runConsole(const char16_t* commandLine) {
  TerminalSink sink;
  setMessageSink(&sink);
  startRun(commandLine);
  uint32_t exitCode = finishRun();
  setMessageSink(nullptr);
  return exitCode;
}

#include "console/console_run.h"

#include "app/run_flow.h"
#include "base/user_interface.h"
#include "console/console_interface.h"

uint32_t runConsole(const char16_t* commandLine) {
  ConsoleInterface ui;
  setUserInterface(&ui);
  startRun(commandLine);
  uint32_t exitCode = finishRun();
  setUserInterface(nullptr);
  return exitCode;
}

#include "console/console_interface.h"

#include "app/sfx_state.h"
#include "console/terminal.h"

void ConsoleInterface::outputMessage(const char16_t* text) {
  if (sfx.cancelRequested || *text == 0) return;
  writeTerminal(text);
  writeTerminal(u"\n");
  ++sfx.messageCount;
}

void ConsoleInterface::countMessage() { ++sfx.messageCount; }

bool ConsoleInterface::askRetry(const char16_t* caption, const char16_t* text) {
  writeTerminal(caption);
  writeTerminal(u": ");
  writeTerminal(text);
  writeTerminal(u"\n[R]etry, [C]ancel? ");
  char16_t answer[16];
  if (!readTerminalLine(answer, 16)) return false;
  return answer[0] == u'r' || answer[0] == u'R';
}

bool ConsoleInterface::isCancelled() { return sfx.cancelRequested; }

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/utf8.h"
#include "console/terminal.h"

void writeTerminal(const char16_t* text) {
  char narrow[16384];
  utf8Encode(text, narrow, sizeof narrow);
  size_t length = std::strlen(narrow);
  for (size_t done = 0; done < length;) {
    ssize_t written = write(STDERR_FILENO, narrow + done, length - done);
    if (written <= 0) return;
    done += static_cast<size_t>(written);
  }
}

bool readTerminalLine(char16_t* buffer, size_t size) {
  char narrow[4096];
  if (!std::fgets(narrow, sizeof narrow, stdin)) return false;
  narrow[std::strcspn(narrow, "\r\n")] = 0;
  utf8Decode(narrow, buffer, size);
  return true;
}

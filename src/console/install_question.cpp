/*
 * Puts a yes-or-no question at the terminal and repeats only the prompt until an answer is
 * recognised. Title and question pass through `writeDisplayText`, since they are script text.
 */
#include "console/install_question.h"

#include "base/path_names.h"
#include "console/console_text.h"
#include "console/display_text.h"

namespace vek {

namespace {

constexpr size_t kAnswerSize = 64;

}  // namespace

bool askInstallQuestion(Terminal& terminal, const char16_t* title, const char16_t* question) {
  terminal.write(u"\n");
  if (*title != 0) {
    writeDisplayText(terminal, title);
    terminal.write(u"\n");
  }
  writeDisplayText(terminal, question);
  terminal.write(u"\n");
  for (;;) {
    terminal.write(consoleText(u"[Y]es, [N]o: "));
    char16_t line[kAnswerSize];
    // Without this exit, an ended input would repeat the prompt forever.
    if (!terminal.readLine(line, kAnswerSize, false)) return false;
    const char16_t* answer = line;
    while (isBlankChar(*answer)) ++answer;
    // Just the first character after the blanks counts, so "  Yes" and "yonder" both mean yes.
    if (*answer == u'y' || *answer == u'Y') return true;
    if (*answer == u'n' || *answer == u'N') return false;
  }
}

}  // namespace vek

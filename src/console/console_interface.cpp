/*
 * Answers the engine's requests on a terminal. Questions and lines of text first clear the
 * progress display, then write or hand over to the question functions. The global sfx holds the
 * message count and the cancel flag, which other parts of the run read as well, so what happens
 * here also decides how the run goes on.
 */
#include "console/console_interface.h"

#include <cstring>

#include "app/sfx_state.h"
#include "base/format_text.h"
#include "base/last_error.h"
#include "base/path_names.h"
#include "base/run_texts.h"
#include "base/text_by_id.h"
#include "base/wide_text.h"
#include "console/console_text.h"
#include "console/display.h"
#include "console/interrupt.h"
#include "console/password_question.h"
#include "console/replace_question.h"
#include "console/volume_question.h"

namespace vek {

void ConsoleInterface::outputMessage(const char16_t* text) {
  // A message dropped here is not counted either.
  if (sfx.cancelRequested || *text == 0) return;
  LastErrorGuard keepError;
  char16_t line[kMessageSize];
  makeDisplayName(text, line, kMessageSize, true);
  writeLine(line, true);
  // Any count above 0 keeps runConsoleExtraction from running the Setup pass.
  ++sfx.messageCount;
}

void ConsoleInterface::countMessage() { ++sfx.messageCount; }

bool ConsoleInterface::askRetry(const char16_t* caption, const char16_t* text) {
  progress_.clear();
  terminal_.write(caption);
  terminal_.write(u": ");
  terminal_.write(text);
  terminal_.write(u"\n");
  for (;;) {
    terminal_.write(consoleText(u"[R]etry, [C]ancel? "));
    char16_t answer[16];
    // A failed read counts as Cancel, so the loop cannot spin on an input that gives no more
    // lines.
    if (!terminal_.readLine(answer, 16, false)) return false;
    const char16_t* p = answer;
    while (isBlankChar(*p)) ++p;
    // Only the first character after blanks counts, so "retry" works too; anything else repeats
    // the question.
    if (*p == u'r' || *p == u'R') return true;
    if (*p == u'c' || *p == u'C') return false;
  }
}

bool ConsoleInterface::isCancelled() {
  // An interrupt takes effect when this is next called. It is copied into the shared flag, which
  // this class does not clear, so later calls stay true.
  if (interrupted()) sfx.cancelRequested = true;
  return sfx.cancelRequested;
}

void ConsoleInterface::showProgress(uint64_t, uint64_t, uint64_t position, uint64_t total) {
  if (terminal_.isInteractive()) progress_.setPercent(progressPercent(position, total));
}

bool ConsoleInterface::askPassword(PasswordKind kind, const char16_t* name, ProtectedPassword& store) {
  progress_.clear();
  return askPasswordQuestion(terminal_, kind, name, store);
}

void ConsoleInterface::announceArchive(const char16_t* archiveName, bool extracting) {
  const char16_t* format = textById(extracting ? kExtractingFromTextId : kTestingFromTextId);
  // An empty text means that nothing is announced.
  if (*format == 0) return;
  char16_t shown[kPathSize];
  makeDisplayName(fileNamePart(archiveName), shown, kPathSize);
  char16_t line[kEntryLineSize];
  formatText(line, kEntryLineSize, format, shown);
  writeLine(line, false);
}

bool ConsoleInterface::announceEntry(const char16_t* name, bool, bool, bool skipping) {
  char16_t shown[kPathSize];
  makeDisplayName(name, shown, kPathSize);
  char16_t line[kEntryLineSize];
  formatText(line, kEntryLineSize, textById(skipping ? kSkippingTextId : kExtractingTextId), shown);
  if (terminal_.isInteractive()) {
    // On an interactive terminal the name becomes the text of the progress display; otherwise
    // there is no such display, and the entry gets a line of its own.
    progress_.setText(line);
  } else {
    writeLine(line, false);
  }
  // The cancel test comes after the display, so a cancel between entries still shows the next name
  // before false stops the run.
  return !isCancelled();
}

OverwriteAnswer ConsoleInterface::askReplace(char16_t* name, size_t size, uint64_t fileSize,
                                             TimeStamp mtime) {
  progress_.clear();
  return askReplaceQuestion(terminal_, name, size, fileSize, mtime);
}

bool ConsoleInterface::askNextVolume(char16_t* name, size_t size) {
  progress_.clear();
  return askVolumeQuestion(terminal_, name, size);
}

bool ConsoleInterface::askLicense() {
  progress_.clear();
  return askLicenseQuestion(terminal_, sfx.licenseText);
}

void ConsoleInterface::writeLine(const char16_t* text, bool error) {
  progress_.clear();
  // A line in one write where it fits: every entry of a large archive is
  // announced, and each write is a system call.
  char16_t line[kEntryLineSize + 1];
  const size_t length = wideLength(text);
  // The longest text taken here has kEntryLineSize - 1 characters; the newline and the terminator
  // then fill the last two of the kEntryLineSize + 1 places.
  if (!error && length < kEntryLineSize) {
    std::memcpy(line, text, length * sizeof(char16_t));
    line[length] = u'\n';
    line[length + 1] = 0;
    terminal_.write(line);
    return;
  }
  // Error lines and longer texts bypass the buffer, so its size does not cut them.
  terminal_.write(text, error);
  terminal_.write(u"\n");
}

void ConsoleInterface::finish() { progress_.clear(); }

}  // namespace vek

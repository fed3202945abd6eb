/*
 * Turns failures into a shown message, a recorded exit code and, where the run cannot go on, a
 * thrown one. The report functions show their message, record their code and return to the caller;
 * the fail functions end in raiseError and never return. The codes meet in the process-wide
 * errorState, where outranks decides whether a new one replaces the old. Texts go to the user
 * interface and are dropped when there is none.
 */
#include "base/error_state.h"

#include <cstdarg>

#include "base/format_text.h"
#include "base/last_error.h"
#include "base/message_catalogue.h"
#include "base/text_by_id.h"
#include "base/user_interface.h"

namespace vek {

ErrorState errorState;

namespace {

constexpr uint32_t kErrorCaptionId = 150;
constexpr size_t kMessageSize = 4096;
constexpr size_t kPrintSize = 1024;
constexpr size_t kRetryTextSize = 2304;

// The order is not numeric: a warning or user break replaces only success, a fatal error also
// replaces a warning, a data error replaces anything but a bad password, and the remaining codes
// always win. After ExitWriteError (5), ExitFatalError (2) is ignored, but ExitDataError (3) takes
// its place.
bool outranks(VEK_EXIT code, VEK_EXIT current) {
  switch (code) {
    case ExitWarning:
    case ExitUserBreak:
      return current == ExitSuccess;
    case ExitFatalError:
      return current == ExitSuccess || current == ExitWarning;
    case ExitDataError:
      return current != ExitBadPassword;
    default:
      return true;
  }
}

// formatText would write a null %s argument as "(null)"; an empty string leaves the place blank.
const char16_t* orEmpty(const char16_t* s) { return s ? s : u""; }

void outputLine(const char16_t* text) {
  if (UserInterface* ui = userInterface()) ui->outputMessage(text);
}

}  // namespace

void recordError(VEK_EXIT code) {
  if (outranks(code, errorState.code)) errorState.code = code;
}

// Throws the code it was given, even when errorState keeps a higher-ranking one.
void raiseError(VEK_EXIT code) {
  recordError(code);
  throw code;
}

void showMessage(MessageKind kind, const char16_t* archiveName,
                 const char16_t* fileName, const char16_t* secondName) {
  // Lookup, formatting and display may change the system's last error; the guard restores it on
  // each way out.
  LastErrorGuard keepError;
  if (kind == MsgCountOnly) {
    if (UserInterface* ui = userInterface()) ui->countMessage();
    return;
  }
  const MessageEntry* entry = findMessage(kind);
  // A kind without an entry, or with an empty text, shows nothing; the report functions still
  // record their code.
  if (!entry) return;
  const char16_t* text = textById(entry->textId);
  if (*text == 0) return;

  char16_t line[kMessageSize];
  // The entry's args must match the conversions in its text, because formatText reads its
  // arguments by them.
  switch (entry->args) {
    case ArgsNone:
      formatText(line, kMessageSize, text);
      break;
    case ArgsFile:
      formatText(line, kMessageSize, text, orEmpty(fileName));
      break;
    case ArgsFileFile:
      formatText(line, kMessageSize, text, orEmpty(fileName), orEmpty(secondName));
      break;
    case ArgsArchive:
      formatText(line, kMessageSize, text, orEmpty(archiveName));
      break;
  }
  outputLine(line);
}

void printMessage(const char16_t* format, ...) {
  LastErrorGuard keepError;
  char16_t line[kPrintSize];
  va_list args;
  va_start(args, format);
  formatTextV(line, kPrintSize, format, args);
  va_end(args);
  outputLine(line);
}

void reportOutOfMemory() {
  showMessage(MsgOutOfMemory, nullptr, nullptr);
  recordError(ExitOutOfMemory);
}

void failOutOfMemory() {
  reportOutOfMemory();
  raiseError(ExitOutOfMemory);
}

void reportOpenError(const char16_t* archiveName, const char16_t* fileName) {
  showMessage(MsgCannotOpen, archiveName, fileName);
  recordError(ExitOpenError);
}

void reportCreateError(const char16_t* archiveName, const char16_t* fileName) {
  showMessage(MsgCannotCreate, archiveName, fileName);
  recordError(ExitCreateError);
}

void reportReadError(const char16_t* archiveName, const char16_t* fileName) {
  showMessage(MsgReadFailed, archiveName, fileName);
  recordError(ExitFatalError);
}

void failReadError(const char16_t* fileName) {
  reportReadError(nullptr, fileName);
  raiseError(ExitFatalError);
}

void reportWriteError(const char16_t* archiveName, const char16_t* fileName) {
  showMessage(MsgWriteFailed, archiveName, fileName);
  recordError(ExitWriteError);
}

void failWriteError(const char16_t* archiveName, const char16_t* fileName) {
  reportWriteError(archiveName, fileName);
  raiseError(ExitWriteError);
}

void reportUnknownMethod(const char16_t* archiveName, const char16_t* fileName) {
  showMessage(MsgUnknownMethod, archiveName, fileName);
  recordError(ExitFatalError);
}

void failCloseError(const char16_t* fileName) {
  showMessage(MsgCloseFailed, nullptr, fileName);
  raiseError(ExitFatalError);
}

void failSeekError(const char16_t* fileName) {
  showMessage(MsgSeekFailed, nullptr, fileName);
  raiseError(ExitFatalError);
}

bool askRetryWrite(const char16_t* fileName) {
  UserInterface* ui = userInterface();
  // With no user interface to ask, the answer is no retry.
  if (!ui) return false;
  LastErrorGuard keepError;
  char16_t text[kRetryTextSize];
  formatText(text, kRetryTextSize, textById(131), orEmpty(fileName));
  return ui->askRetry(textById(kErrorCaptionId), text);
}

bool askRetryRead(const char16_t*) { return false; }

}  // namespace vek

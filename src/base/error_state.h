#pragma once
#include "base/exit_code.h"
#include "base/message_kind.h"

namespace vek {

// The one process-wide record of the most significant exit code seen so far.
struct ErrorState {
  VEK_EXIT code = ExitSuccess;
};
extern ErrorState errorState;

// Keeps `code` in errorState when it outranks the code recorded before.
void recordError(VEK_EXIT code);
// Records `code`, then throws it.
[[noreturn]] void raiseError(VEK_EXIT code);

// Formats the catalogue text of `kind` with its names and hands it to the
// user interface. Names a kind does not use may be null or empty.
void showMessage(MessageKind kind, const char16_t* archiveName,
                 const char16_t* fileName, const char16_t* secondName = nullptr);
// Free text for messages without a string-table entry; cut at 1023 characters.
void printMessage(const char16_t* format, ...);

void reportOutOfMemory();
[[noreturn]] void failOutOfMemory();
void reportOpenError(const char16_t* archiveName, const char16_t* fileName);
void reportCreateError(const char16_t* archiveName, const char16_t* fileName);
void reportReadError(const char16_t* archiveName, const char16_t* fileName);
[[noreturn]] void failReadError(const char16_t* fileName);
void reportWriteError(const char16_t* archiveName, const char16_t* fileName);
[[noreturn]] void failWriteError(const char16_t* archiveName, const char16_t* fileName);
void reportUnknownMethod(const char16_t* archiveName, const char16_t* fileName);
[[noreturn]] void failCloseError(const char16_t* fileName);
[[noreturn]] void failSeekError(const char16_t* fileName);

// True when the user asks to retry a failed write of `fileName`.
bool askRetryWrite(const char16_t* fileName);
// Reads are never retried.
bool askRetryRead(const char16_t* fileName);

}  // namespace vek

/*
 * Settles what happens when a destination is already taken, looping until the mode or the user's
 * answer gives a decision. The "to all" answers are stored in options.overwriteMode, so later
 * calls with the same options return without asking. A rename is written into the caller's path
 * buffer, and a name that is also taken starts another round.
 */
#include "extract/overwrite_prompt.h"

#include "archive/extract_options.h"
#include "base/path_names.h"
#include "base/user_interface.h"
#include "base/wide_text.h"
#include "io/file_system.h"

namespace vek {

namespace {

// The user's new name replaces only the file name when it has no folder
// part, otherwise the whole path.
void applyRename(char16_t* path, size_t size, const char16_t* newName) {
  if (fileNamePart(newName) == newName) {
    replaceFileName(path, newName, size);
  } else {
    copyBounded(path, newName, size);
  }
}

}  // namespace

OverwriteDecision askOverwrite(ExtractOptions& options, char16_t* path, size_t size,
                               uint64_t fileSize, TimeStamp mtime) {
  for (;;) {
    if (options.overwriteMode == OverwriteNone) return OverwriteSkip;
    // Tested after OverwriteNone, so noPrompts does not turn a chosen skip into a replacement.
    if (options.noPrompts || options.overwriteMode == OverwriteAll) {
      clearAttributes(path);
      return OverwriteReplace;
    }
    UserInterface* ui = userInterface();
    if (ui == nullptr) return OverwriteSkip;
    char16_t name[kPathSize];
    // The prompt works on a copy; path changes only on AnswerRename.
    copyBounded(name, path, kPathSize);
    switch (ui->askReplace(name, kPathSize, fileSize, mtime)) {
      case AnswerYesToAll:
        options.overwriteMode = OverwriteAll;
        [[fallthrough]];
      case AnswerYes:
        clearAttributes(path);
        return OverwriteReplace;
      case AnswerNoToAll:
        options.overwriteMode = OverwriteNone;
        return OverwriteSkip;
      case AnswerNo:
        return OverwriteSkip;
      case AnswerRename:
        applyRename(path, size, name);
        if (exists(path)) continue;  // ask again about the new name
        return OverwriteReplace;
      default:
        return OverwriteCancel;
    }
  }
}

}  // namespace vek

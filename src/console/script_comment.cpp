#include "console/script_comment.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "app/sfx_state.h"
#include "archive/archive_reader.h"
#include "base/error_state.h"
#include "base/grow_array.h"

namespace vek {

namespace {

// A terminated copy of the comment; the script stays empty when there is no
// memory for it.
void keepComment(const GrowArray<char16_t>& comment) {
  const size_t length = comment.size();
  auto* text = static_cast<char16_t*>(std::malloc((length + 1) * sizeof(char16_t)));
  if (text == nullptr) return;
  if (length != 0) std::memcpy(text, comment.data(), length * sizeof(char16_t));
  text[length] = 0;
  sfx.scriptText = text;
  sfx.scriptLength = static_cast<uint32_t>(length);
}

}  // namespace

bool readScriptComment() {
  try {
    ArchiveReader reader;
    GrowArray<char16_t> comment;
    // A module without an archive has shown its message; the extraction
    // then finds nothing either.
    if (reader.openByName(sfx.modulePath) && reader.readComment(comment)) keepComment(comment);
    return true;
  } catch (VEK_EXIT) {
    return false;  // recorded where it was raised
  } catch (const std::bad_alloc&) {
    reportOutOfMemory();
    recordError(ExitOutOfMemory);
    return false;
  }
}

}  // namespace vek

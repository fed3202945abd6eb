#include "app/read_script.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "app/sfx_state.h"
#include "archive/archive_reader.h"
#include "base/error_state.h"
#include "base/grow_array.h"

namespace vek {

namespace {

void copyComment(const GrowArray<char16_t>& comment) {
  const size_t length = comment.size();
  if (length == 0) return;  // an empty comment is no script
  auto* text = static_cast<char16_t*>(std::malloc((length + 1) * sizeof(char16_t)));
  if (text == nullptr) return;  // no script, as without a comment
  std::memcpy(text, comment.data(), length * sizeof(char16_t));
  text[length] = 0;
  sfx.scriptText = text;
  sfx.scriptLength = static_cast<uint32_t>(length);
}

}  // namespace

bool readScript() {
  try {
    ArchiveReader reader;
    GrowArray<char16_t> comment;
    if (reader.openByName(sfx.modulePath) && reader.readComment(comment)) copyComment(comment);
    return true;
  } catch (const std::bad_alloc&) {
    reportOutOfMemory();
    recordError(ExitOutOfMemory);
  } catch (VEK_EXIT) {
    // Recorded and shown where it was raised.
  }
  return false;
}

}  // namespace vek

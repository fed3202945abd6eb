#include "archive/volume_switch.h"

#include "archive/archive_reader.h"
#include "base/error_state.h"

namespace vek {

// Sets of several volumes are not read yet: the data of an entry that goes
// on in a next volume ends where this volume ends, and the entry then fails
// its checksum.
bool switchVolume(ArchiveReader& archive, PackedStream*, char16_t) {
  showMessage(MsgVolumeMissing, archive.name(), nullptr);
  return false;
}

}  // namespace vek

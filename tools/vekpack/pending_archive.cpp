#include "pending_archive.h"

#include "pack_error.h"

namespace vek::pack {

PendingArchive::PendingArchive(const std::string& finalPath) : finalPath_(finalPath) {
  // A name left by a killed run is passed over, not reused.
  for (int serial = 1; serial <= 1000; serial++) {
    const std::string candidate = finalPath + ".vekpack-" + std::to_string(serial);
    if (file_.createNew(candidate)) {
      tempPath_ = candidate;
      return;
    }
  }
  throw PackError("cannot find a free temporary name beside '" + finalPath + "'");
}

PendingArchive::~PendingArchive() {
  if (committed_) return;
  try {
    if (file_.isOpen()) file_.close();
  } catch (const PackError&) {
    // The file goes anyway.
  }
  removeFile(tempPath_);
}

void PendingArchive::complete(bool executable) {
  if (executable) file_.makeExecutable();
  file_.close();
}

void PendingArchive::commit(bool executable) {
  if (file_.isOpen()) complete(executable);
  replaceFile(tempPath_, finalPath_);
  committed_ = true;
}

}  // namespace vek::pack

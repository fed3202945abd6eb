#include "volume_set.h"

#include "pack_error.h"

namespace vek::pack {

namespace {

// The extension scheme runs from v00 to z99 after the first volume.
constexpr size_t kExtensionVolumes = 1 + 5 * 100;

bool endsWithNoCase(const std::string& text, const char* ending) {
  const std::string tail(ending);
  if (text.size() <= tail.size()) return false;
  for (size_t i = 0; i < tail.size(); i++) {
    char c = text[text.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  // The ending must belong to a file name, not be all of it.
  const char before = text[text.size() - tail.size() - 1];
  return before != '/' && before != '\\';
}

std::string stemOf(const std::string& archive) {
  for (const char* ending : {".vek", ".exe", ".sfx"}) {
    if (endsWithNoCase(archive, ending)) return archive.substr(0, archive.size() - 4);
  }
  return archive;
}

}  // namespace

std::string volumeName(const std::string& archive, VolumeNaming naming, bool selfExtracting, size_t index) {
  const std::string stem = stemOf(archive);
  const char* firstEnding = selfExtracting ? ".exe" : ".vek";
  if (naming == VolumeNaming::Numbered) {
    return stem + ".part" + std::to_string(index + 1) + (index == 0 ? firstEnding : ".vek");
  }
  if (index == 0) return stem + firstEnding;
  if (index >= kExtensionVolumes) {
    throw PackError("the extension scheme names at most " + std::to_string(kExtensionVolumes) + " volumes");
  }
  const size_t number = (index - 1) % 100;
  const char letter = static_cast<char>('v' + (index - 1) / 100);
  return stem + "." + letter + static_cast<char>('0' + number / 10) + static_cast<char>('0' + number % 10);
}

VolumeSet::VolumeSet(const std::string& archive, VolumeNaming naming, bool selfExtracting, uint64_t volumeSize)
    : archive_(archive), naming_(naming), selfExtracting_(selfExtracting), volumeSize_(volumeSize) {
  startNext();
}

OutputFile& VolumeSet::startNext() {
  // A set of many volumes must not hold them all open.
  if (!volumes_.empty()) volumes_.back()->complete(volumes_.size() == 1 && selfExtracting_);
  volumes_.push_back(std::make_unique<PendingArchive>(volumeName(archive_, naming_, selfExtracting_, volumes_.size())));
  return current();
}

void VolumeSet::commit() {
  for (size_t i = 0; i < volumes_.size(); i++) volumes_[i]->commit(i == 0 && selfExtracting_);
}

}  // namespace vek::pack

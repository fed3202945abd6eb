#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "output_file.h"
#include "pending_archive.h"

namespace vek::pack {

// How the volumes of a set are named after the archive name given.
enum class VolumeNaming {
  Numbered,   // name.part1.vek, name.part2.vek ...
  Extension,  // name.vek, name.v00, name.v01 ... name.v99, name.w00 ...
};

// The name of volume `index` (0 for the first) of the set named `archive`.
// A self-extracting set's first volume ends in ".exe". A final ".vek",
// ".exe" or ".sfx" of `archive` gives way to the set's own endings.
std::string volumeName(const std::string& archive, VolumeNaming naming, bool selfExtracting, size_t index);

// The files of a volume set under construction. Each is written under a
// temporary name and takes its final name on commit; without a commit every
// volume written is removed again.
class VolumeSet {
 public:
  // `volumeSize` limits the archive bytes of each volume; a module in
  // front of the first does not count.
  VolumeSet(const std::string& archive, VolumeNaming naming, bool selfExtracting, uint64_t volumeSize);
  VolumeSet(const VolumeSet&) = delete;
  VolumeSet& operator=(const VolumeSet&) = delete;

  OutputFile& current() { return volumes_.back()->file(); }
  // Creates the next volume; the current one is complete and is closed.
  OutputFile& startNext();
  size_t count() const { return volumes_.size(); }
  uint64_t volumeSize() const { return volumeSize_; }
  void commit();

 private:
  std::string archive_;
  VolumeNaming naming_;
  bool selfExtracting_;
  uint64_t volumeSize_;
  std::vector<std::unique_ptr<PendingArchive>> volumes_;
};

}  // namespace vek::pack

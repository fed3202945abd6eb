#pragma once
#include <string>
#include <vector>

#include "archive_format.h"
#include "tree_scan.h"

namespace vek::pack {

// An item stored as a reference to an earlier item instead of with its data.
struct ItemRedirection {
  RedirType type = RedirNone;  // RedirHardLink, RedirFileCopy or none
  std::string target;          // the earlier item's archived name
};

// One entry per item. A file that the system shows under several names
// (hard links) becomes a hard link to the first of them in archive order.
// With `dedup`, a file whose contents equal those of an earlier stored file
// becomes a copy of it; equality is checked byte by byte, a checksum only
// picks the candidates.
std::vector<ItemRedirection> planRedirections(const std::vector<PackItem>& items, bool dedup);

}  // namespace vek::pack

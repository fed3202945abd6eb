#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "archive_format.h"
#include "entry_header.h"

namespace vek::pack {

// The input tree as the operating system shows it. Paths are UTF-8; the
// Windows layer converts at the API boundary. Failures throw PackError with
// the path and the system's reason.

enum class NodeKind : uint8_t { File, Folder, Link, Other };

struct NodeInfo {
  NodeKind kind = NodeKind::Other;
  uint64_t size = 0;
  uint32_t windowsAttributes = 0;  // from the system, or mapped from the mode
  uint32_t unixMode = 0;           // from the system, or made up from the attributes
  EntryTimes times;                // each time the system keeps (0 when it has none)
  // Identity of the underlying file, for finding hard links.
  uint64_t volume = 0;
  uint64_t fileId = 0;
  uint32_t linkCount = 1;
  // Links only.
  RedirType linkType = RedirNone;
  std::string linkTarget;
  bool linkToFolder = false;
  // Owner ids where the system has them.
  bool ownerKnown = false;
  uint64_t userId = 0;
  uint64_t groupId = 0;
};

// The node at `path`; with followLink a final symbolic link is followed.
NodeInfo readNode(const std::string& path, bool followLink);
// The names in a folder without "." and "..", in no particular order.
std::vector<std::string> listFolder(const std::string& path);
// `folder` and `name` joined by the system's separator.
std::string joinPath(const std::string& folder, const std::string& name);
// The last component of a path, trailing separators ignored.
std::string lastPathComponent(const std::string& path);
// True where the system names owners by user and group ids.
bool ownerIdsAvailable();
// The user and group names of the ids; empty when the system does not know one.
void ownerNames(uint64_t userId, uint64_t groupId, std::string& user, std::string& group);

}  // namespace vek::pack

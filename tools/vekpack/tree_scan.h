#pragma once
#include <string>
#include <vector>

#include "input_tree.h"

namespace vek::pack {

// One thing to archive: its archived name and where it is on disk.
struct PackItem {
  std::string name;    // UTF-8, `/` between components, never empty
  std::string source;  // the path to read it from
  NodeInfo node;
};

struct ScanResult {
  std::vector<PackItem> items;        // in archive order
  std::vector<std::string> warnings;  // inputs passed over, one line each
};

// Walks the inputs. A folder contributes everything below it, named
// relative to it; any other input is taken under its own name. Links below
// a folder are taken as links, an input that is itself a link is followed.
// Items are ordered by name, components compared byte by byte, so a folder
// comes right before its contents and the same tree always gives the same
// order. `skip` (when given) is the old archive that the new one replaces:
// it is left out where it appears in a folder, and refused as an input of
// its own. Throws PackError for an unreadable input, a name the format
// cannot hold, or two inputs that give one name.
ScanResult scanInputs(const std::vector<std::string>& inputs, const std::vector<std::string>& excludes,
                      const NodeInfo* skip);

// Whether a sorts before b in archive order.
bool archiveOrderLess(const std::string& a, const std::string& b);

}  // namespace vek::pack

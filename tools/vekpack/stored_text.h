#pragma once
#include <string>

namespace vek::pack {

// What keeps a name or link target from being stored, or null when nothing
// does: it must be UTF-8, and short enough that readers do not cut it (a cut
// name changes the entry, a cut target is dropped).
const char* storedTextProblem(const std::string& utf8);

}  // namespace vek::pack

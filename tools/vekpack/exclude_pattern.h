#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vek::pack {

// Wildcard matching of UTF-8 names: `*` matches any run of characters and
// `?` one character, neither of them a `/`; everything else matches itself,
// case included.
bool patternMatches(std::string_view pattern, std::string_view text);

// Whether an archived name (`/` between components) is left out: a pattern
// without `/` is tried on the name's last component, one with `/` on the
// whole name. Leaving out a folder leaves out everything below it, because
// the walk does not enter it.
bool isExcluded(const std::vector<std::string>& patterns, const std::string& name);

}  // namespace vek::pack

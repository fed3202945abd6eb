#include "exclude_pattern.h"

namespace vek::pack {

namespace {

// Bytes of the UTF-8 character starting at text[0] (1 for a stray byte).
size_t characterLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return length <= text.size() ? length : 1;
}

}  // namespace

bool patternMatches(std::string_view pattern, std::string_view text) {
  // Greedy matching with one backtrack point, the last `*` seen: a later
  // star makes retrying an earlier one pointless.
  size_t p = 0;
  size_t t = 0;
  size_t starPattern = std::string_view::npos;
  size_t starText = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starPattern = ++p;
      starText = t;
      continue;
    }
    if (p < pattern.size() && text[t] != '/') {
      if (pattern[p] == '?') {
        p++;
        t += characterLength(text.substr(t));
        continue;
      }
      if (pattern[p] == text[t]) {
        p++;
        t++;
        continue;
      }
    } else if (p < pattern.size() && pattern[p] == '/' && text[t] == '/') {
      p++;
      t++;
      continue;
    }
    // A star may swallow one more character, but never a `/`.
    if (starPattern == std::string_view::npos || text[starText] == '/') return false;
    starText += characterLength(text.substr(starText));
    p = starPattern;
    t = starText;
  }
  while (p < pattern.size() && pattern[p] == '*') p++;
  return p == pattern.size();
}

bool isExcluded(const std::vector<std::string>& patterns, const std::string& name) {
  const size_t slash = name.rfind('/');
  const std::string_view lastComponent =
      slash == std::string::npos ? std::string_view(name) : std::string_view(name).substr(slash + 1);
  for (const std::string& pattern : patterns) {
    const bool wholeName = pattern.find('/') != std::string::npos;
    if (patternMatches(pattern, wholeName ? std::string_view(name) : lastComponent)) return true;
  }
  return false;
}

}  // namespace vek::pack

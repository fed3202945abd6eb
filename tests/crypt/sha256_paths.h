#pragma once
#include <vector>

#include "crypt/sha256_compress.h"

namespace vek {

struct NamedSha256Path {
  const char* name;
  const Sha256Path* path;
};

// The SHA-256 compression paths this processor can run, for tests that must
// hold on each of them.
inline std::vector<NamedSha256Path> availableSha256Paths() {
  std::vector<NamedSha256Path> paths = {{"portable", &kSha256Portable}};
#if VEK_X86
  if (shaInstructionsAvailable()) paths.push_back({"instructions", &kSha256Instructions});
#endif
  return paths;
}

}  // namespace vek

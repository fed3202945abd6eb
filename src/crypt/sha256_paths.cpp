/*
 * Chooses between two SHA-256 compression paths, using the SHA instructions only when the
 * processor reports them.
 */
#include "crypt/sha256_compress.h"

namespace vek {

const Sha256Path& fastestSha256Path() {
#if VEK_X86
  if (shaInstructionsAvailable()) return kSha256Instructions;
#endif
  return kSha256Portable;
}

}  // namespace vek

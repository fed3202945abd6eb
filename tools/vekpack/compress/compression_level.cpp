#include "compress/compression_level.h"

namespace {

const CompressionLevel kLevels[] = {
    {{16, 1, 32, false}, 0, false, 1u << 16},
    {{17, 8, 32, true}, 1, true, 1u << 16},
    {{18, 24, 64, true}, 1, true, 1u << 16},
    {{19, 96, 192, true}, 1, true, 1u << 15},
    {{20, 768, 1024, true}, 2, true, 1u << 15},
};

}  // namespace

const CompressionLevel& compressionLevel(unsigned level) {
  if (level < 1) level = 1;
  if (level > 5) level = 5;
  return kLevels[level - 1];
}

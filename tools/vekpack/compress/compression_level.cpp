#include "compress/compression_level.h"

namespace vek::pack {

namespace {

const CompressionLevel kLevels[] = {
    // hash bits, depth, good, nice, triples; lazy steps, lazy length; hash
    // inside matches; tokens per block; tokens gathered and smallest block
    // when cut; the priced parse's hash bits, tree depth, nice length and
    // passes. The chains of a large window miss the cache at every step, so
    // the quick levels search only a few.
    {{16, 1, 32, 32, false}, 0, 0, false, 1u << 16, 0, 0, {}},
    {{16, 1, 8, 16, true}, 1, 12, true, 1u << 16, 0, 0, {}},
    {{16, 3, 8, 24, true}, 1, 12, true, 1u << 16, 0, 0, {}},
    {{18, 32, 32, 128, true}, 1, 64, true, 1u << 15, 0, 0, {}},
    // The chains serve the older method; the 5.0 stream searches the tree.
    {{20, 192, 256, 1024, true}, 2, 512, true, 1u << 15, 1u << 17, 1u << 10, {{20, 128, 273}, 3}},
};

}  // namespace

const CompressionLevel& compressionLevel(unsigned level) {
  if (level < 1) level = 1;
  if (level > 5) level = 5;
  return kLevels[level - 1];
}

}  // namespace vek::pack

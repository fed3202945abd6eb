#include "crc32_peer.h"

namespace vek {

// The Windows build links no zlib, so it measures our paths alone.
const Crc32Peer* crc32Peer() {
  return nullptr;
}

}  // namespace vek

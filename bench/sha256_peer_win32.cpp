#include "sha256_peer.h"

namespace vek {

// No digest tool can be counted on under Windows; ours is measured alone.
const char* sha256PeerName() {
  return nullptr;
}

bool runSha256Peer(const char*) {
  return false;
}

}  // namespace vek

#include "pbkdf2_peer.h"

namespace vek {

// No key derivation tool can be counted on under Windows; ours is measured
// alone.
const char* pbkdf2PeerName() {
  return nullptr;
}

bool runPbkdf2Peer(const char*, const uint8_t*, size_t, uint32_t, std::string&) {
  return false;
}

}  // namespace vek

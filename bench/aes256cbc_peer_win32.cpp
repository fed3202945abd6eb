#include "aes256cbc_peer.h"

namespace vek {

// No cipher tool can be counted on under Windows; ours is measured alone.
const char* aes256CbcPeerName() {
  return nullptr;
}

bool measureAes256CbcPeer(double&) {
  return false;
}

}  // namespace vek

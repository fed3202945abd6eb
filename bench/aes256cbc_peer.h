#pragma once

namespace vek {

// The speed to set against our AES-256-CBC decryption: what
// `openssl speed -evp aes-256-cbc -decrypt` measures on Linux over 16 KiB
// pieces for about a second, none elsewhere. Its pieces stay in the cache
// while ours go through the whole file in memory, so it slightly favours the
// peer. Null when this platform has no peer.
const char* aes256CbcPeerName();
// Runs one measurement; false when the tool could not be started, failed or
// printed no speed.
bool measureAes256CbcPeer(double& megabytesPerSecond);

}  // namespace vek

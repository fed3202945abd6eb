/*
 * Hashes the file with the openssl command, whose exit status decides success.
 */
#include "run_tool.h"
#include "sha256_peer.h"

namespace vek {

const char* sha256PeerName() {
  return "openssl-sha256";
}

bool runSha256Peer(const char* path) {
  return runTool({"openssl", "dgst", "-sha256", fileArgument(path)});
}

}  // namespace vek

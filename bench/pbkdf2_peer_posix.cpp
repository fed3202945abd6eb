/*
 * Has the openssl command derive the key that our PBKDF2 is checked and timed against, and
 * rewrites its printed form to match hexOf.
 */
#include <cctype>

#include "bench_commands.h"
#include "pbkdf2_peer.h"
#include "run_tool.h"

namespace vek {

const char* pbkdf2PeerName() {
  return "openssl-pbkdf2";
}

bool runPbkdf2Peer(const char* password, const uint8_t* salt, size_t saltLength,
                   uint32_t iterations, std::string& keyHex) {
  std::string output;
  if (!runTool({"openssl", "kdf", "-keylen", "32", "-kdfopt", "digest:SHA256", "-kdfopt",
                std::string("pass:") + password, "-kdfopt", "hexsalt:" + hexOf(salt, saltLength),
                "-kdfopt", "iter:" + std::to_string(iterations), "PBKDF2"},
               &output))
    return false;
  // The key is printed as colon-separated upper-case hex pairs.
  keyHex.clear();
  // Colons and line ends are skipped, so "A0:1F" becomes "a01f".
  for (char c : output)
    if (std::isxdigit(static_cast<unsigned char>(c))) keyHex += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // 32 bytes make 64 digits; any other count is a failure.
  return keyHex.size() == 64;
}

}  // namespace vek

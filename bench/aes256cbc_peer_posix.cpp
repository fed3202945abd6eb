/*
 * Runs the openssl command's own speed test through runTool and turns the figure it prints into
 * MB/s for the AES benchmark.
 */
#include <cstdlib>
#include <string>

#include "aes256cbc_peer.h"
#include "run_tool.h"

namespace vek {

const char* aes256CbcPeerName() {
  return "openssl-aes256cbc";
}

bool measureAes256CbcPeer(double& megabytesPerSecond) {
  std::string output;
  if (!runTool({"openssl", "speed", "-evp", "aes-256-cbc", "-decrypt", "-mr", "-bytes", "16384",
                "-seconds", "1"},
               &output))
    return false;
  // The machine-readable result: "+F:<n>:AES-256-CBC:<bytes per second>".
  const size_t line = output.find("+F:");
  if (line == std::string::npos) return false;
  const size_t speed = output.find("AES-256-CBC:", line);
  if (speed == std::string::npos) return false;
  // The 12 skips the label "AES-256-CBC:" itself. A result of 1500000000 becomes 1500 MB/s; text
  // that is no number reads as 0 and is refused below.
  const double bytesPerSecond = std::strtod(output.c_str() + speed + 12, nullptr);
  if (bytesPerSecond <= 0) return false;
  megabytesPerSecond = bytesPerSecond / 1e6;
  return true;
}

}  // namespace vek

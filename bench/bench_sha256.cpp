/*
 * Times our SHA-256 over bytes already in memory against an outside tool that opens the file by
 * its path. The two take turns in each round until the tool fails; ours then goes on alone, and
 * its speed is still printed with exit code 0.
 */
#include <cstdio>

#include "bench_commands.h"
#include "crypt/sha256.h"
#include "sha256_peer.h"

namespace vek {

int benchSha256(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vek-bench sha256 FILE\n");
    return 1;
  }
  const char* path = argv[1];
  std::vector<uint8_t> bytes;
  if (!readBenchFile(path, bytes)) return 1;
  const char* peer = sha256PeerName();

  uint8_t digest[Sha256Hasher::kDigestSize];
  bool peerRan = peer != nullptr;
  std::vector<double> oursSeconds, peerSeconds;
  for (int round = 0; round < kBenchRuns; round++) {
    oursSeconds.push_back(timeRun([&] {
      Sha256Hasher hasher;
      hasher.update(bytes.data(), bytes.size());
      hasher.result(digest);
    }));
    // The lambda writes the outcome back into peerRan, so one failure ends the peer's runs. The
    // failed run's time is stored too, but peerSeconds is used only while peerRan holds.
    if (peerRan) peerSeconds.push_back(timeRun([&] { peerRan = runSha256Peer(path); }));
  }
  keepResult(digest[0]);

  const double speed = medianSpeed(bytes.size(), oursSeconds);
  printSpeed("sha256", speed);
  if (peer == nullptr) {
    std::fprintf(stderr, "vek-bench: no SHA-256 peer on this platform\n");
    return 0;
  }
  if (!peerRan) {
    std::fprintf(stderr, "vek-bench: %s could not run; no comparison\n", peer);
    return 0;
  }
  const double peerSpeed = medianSpeed(bytes.size(), peerSeconds);
  printSpeed(peer, peerSpeed);
  printRatio("sha256", peer, speed, peerSpeed);
  return 0;
}

}  // namespace vek

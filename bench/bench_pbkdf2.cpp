/*
 * Measures PBKDF2 key derivation at one or more iteration counts on the fastest SHA-256 path, on
 * the portable one and, where there is one, with an outside tool. benchPbkdf2 picks the counts and
 * benchIterations handles each: it collects times in rounds, prints our own speeds first, and then
 * compares with the peer only if its runs succeeded and its key equals ours.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_commands.h"
#include "crypt/pbkdf2_sha256.h"
#include "pbkdf2_peer.h"

namespace vek {

namespace {

// A fixed password and salt: the speed does not depend on them.
constexpr char kPassword[] = "bench password";
constexpr uint8_t kSalt[16] = {0xa0, 0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7,
                               0xa8, 0xa9, 0xaa, 0xab, 0xac, 0xad, 0xae, 0xaf};

// "<name>-<iterations>", one row per count.
std::string rowName(const char* name, uint32_t iterations) {
  std::string row = name;
  row += '-';
  row += std::to_string(iterations);
  return row;
}

// Ours on each path and the peer at one iteration count, in rounds. The
// peer's start-up is timed with a single iteration in the same rounds and
// taken off its median.
void benchIterations(uint32_t iterations, const char* peer) {
  const std::string ours = rowName("pbkdf2", iterations);
  const std::string portable = rowName("pbkdf2-portable", iterations);
  const auto derive = [&](const Sha256Path& path, uint8_t key[32]) {
    // The length leaves out the terminating zero, since the peer gets the password as a C string
    // and must derive the same key.
    pbkdf2HmacSha256(reinterpret_cast<const uint8_t*>(kPassword), sizeof kPassword - 1, kSalt,
                     sizeof kSalt, iterations, key, path);
  };
  uint8_t key[32];
  bool peerRan = peer != nullptr;
  std::string peerKey;
  std::vector<double> oursSeconds, portableSeconds, peerSeconds, peerStartSeconds;
  for (int round = 0; round < kBenchRuns; round++) {
    oursSeconds.push_back(timeRun([&] { derive(fastestSha256Path(), key); }));
    portableSeconds.push_back(timeRun([&] { derive(kSha256Portable, key); }));
    // One failed run clears peerRan, which skips the peer in later rounds and drops its times
    // after the loop.
    if (peerRan) {
      peerSeconds.push_back(timeRun([&] {
        peerRan = runPbkdf2Peer(kPassword, kSalt, sizeof kSalt, iterations, peerKey);
      }));
      std::string startKey;
      peerStartSeconds.push_back(
          timeRun([&] { peerRan = peerRan && runPbkdf2Peer(kPassword, kSalt, sizeof kSalt, 1, startKey); }));
    }
  }
  keepResult(key[0]);

  // MB/s here means millions of iterations per second.
  const double speed = medianSpeed(iterations, oursSeconds);
  const double portableSpeed = medianSpeed(iterations, portableSeconds);
  printSpeed(ours.c_str(), speed);
  printSpeed(portable.c_str(), portableSpeed);
  if (peer == nullptr) {
    std::fprintf(stderr, "vek-bench: no PBKDF2 peer on this platform\n");
    return;
  }
  if (!peerRan) {
    std::fprintf(stderr, "vek-bench: %s could not run; no comparison\n", peer);
    return;
  }
  // key holds the portable path's result, as that path ran last in the round. Speeds are compared
  // only for the same derivation.
  if (peerKey != hexOf(key, sizeof key)) {
    std::fprintf(stderr, "vek-bench: %s derived another key; no comparison\n", peer);
    return;
  }
  const double peerWork = medianSeconds(peerSeconds) - medianSeconds(peerStartSeconds);
  if (peerWork <= 0) {
    std::fprintf(stderr, "vek-bench: %s ran no longer than its start-up; no comparison\n", peer);
    return;
  }
  // The start-up runs already contain one iteration, hence the minus 1. For 32768 iterations at a
  // median of 0.010 s and a start-up of 0.004 s, 32767 / 0.006 / 1e6 is about 5.5 million per
  // second.
  const double peerSpeed = (iterations - 1) / peerWork / 1e6;
  printSpeed(rowName(peer, iterations).c_str(), peerSpeed);
  printRatio(ours.c_str(), peer, speed, peerSpeed);
  printRatio(portable.c_str(), peer, portableSpeed, peerSpeed);
}

}  // namespace

int benchPbkdf2(int argc, char** argv) {
  // Without --log2, the archive default (2^15) and a strong count (2^20).
  std::vector<uint32_t> counts = {1u << 15, 1u << 20};
  if (argc == 3 && std::strcmp(argv[1], "--log2") == 0) {
    char* end = nullptr;
    const unsigned long log2 = std::strtoul(argv[2], &end, 10);
    // Empty text, trailing characters as in "15x" and values above 24 are refused; "-1" wraps to a
    // huge value and fails the same limit.
    if (*argv[2] == 0 || *end != 0 || log2 > 24) {
      std::fprintf(stderr, "usage: vek-bench pbkdf2 [--log2 N]  (N from 0 to 24)\n");
      return 1;
    }
    counts = {1u << log2};
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: vek-bench pbkdf2 [--log2 N]  (N from 0 to 24)\n");
    return 1;
  }
  const char* peer = pbkdf2PeerName();
  for (uint32_t iterations : counts) benchIterations(iterations, peer);
  return 0;
}

}  // namespace vek

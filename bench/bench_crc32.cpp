/*
 * Times two of our CRC-32 routines, and the peer's where there is one, over the same bytes in
 * memory. Each round runs every contender once. The checksums are compared before a speed is
 * printed, so a mismatch gives exit code 1 and no figures.
 */
#include <cstdio>

#include "bench_commands.h"
#include "crc32_peer.h"
#include "crypt/crc32.h"

namespace vek {

int benchCrc32(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vek-bench crc32 FILE\n");
    return 1;
  }
  std::vector<uint8_t> bytes;
  if (!readBenchFile(argv[1], bytes)) return 1;
  const uint8_t* data = bytes.data();
  const size_t size = bytes.size();
  const Crc32Peer* peer = crc32Peer();

  uint32_t ours = 0, slicing = 0, theirs = 0;
  std::vector<double> oursSeconds, slicingSeconds, peerSeconds;
  for (int round = 0; round < kBenchRuns; round++) {
    // Both of our routines work on the raw register, so the all-ones start and the final
    // complement are applied here; the peer's checksum comes already finished.
    oursSeconds.push_back(timeRun([&] { ours = ~crc32Update(0xFFFFFFFF, data, size); }));
    slicingSeconds.push_back(timeRun([&] { slicing = ~crc32UpdateSlicing(0xFFFFFFFF, data, size); }));
    if (peer != nullptr) peerSeconds.push_back(timeRun([&] { theirs = peer->checksum(data, size); }));
  }
  keepResult(ours ^ slicing ^ theirs);
  if (slicing != ours) {
    std::fprintf(stderr, "vek-bench: the CRC paths disagree (%08x, %08x)\n", unsigned(ours),
                 unsigned(slicing));
    return 1;
  }
  // Without a peer, theirs is still 0 and must not be compared.
  if (peer != nullptr && theirs != ours) {
    std::fprintf(stderr, "vek-bench: %s gives %08x, we give %08x\n", peer->name, unsigned(theirs),
                 unsigned(ours));
    return 1;
  }

  const double speed = medianSpeed(size, oursSeconds);
  printSpeed("crc32", speed);
  printSpeed("crc32-slicing", medianSpeed(size, slicingSeconds));
  if (peer == nullptr) {
    std::fprintf(stderr, "vek-bench: no CRC-32 peer on this platform\n");
    return 0;
  }
  const double peerSpeed = medianSpeed(size, peerSeconds);
  printSpeed(peer->name, peerSpeed);
  printRatio("crc32", peer->name, speed, peerSpeed);
  return 0;
}

}  // namespace vek

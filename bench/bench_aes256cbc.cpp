#include <algorithm>
#include <cstdio>
#include <cstring>

#include "aes256cbc_peer.h"
#include "bench_commands.h"
#include "crypt/aes_cbc.h"
#include "crypt/aes_decryption.h"

namespace vek {

namespace {

// A fixed key and IV: the speed does not depend on them.
void benchKey(uint8_t key[32], uint8_t iv[16]) {
  for (int i = 0; i < 32; i++) key[i] = static_cast<uint8_t>(i * 37 + 11);
  for (int i = 0; i < 16; i++) iv[i] = static_cast<uint8_t>(i * 53 + 7);
}

}  // namespace

int benchAes256Cbc(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vek-bench aes256cbc FILE\n");
    return 1;
  }
  const char* path = argv[1];
  std::vector<uint8_t> bytes;
  if (!readBenchFile(path, bytes)) return 1;
  if (bytes.size() < AesCbc::kBlockSize) {
    std::fprintf(stderr, "vek-bench: %s holds no whole 16-byte block\n", path);
    return 1;
  }
  uint8_t key[32], iv[16];
  benchKey(key, iv);
  const char* peer = aes256CbcPeerName();

  // The data is decrypted in place again in every run (a remainder of
  // count % 16 bytes is left); what it holds does not change the speed.
  // The peer's pieces stay in the cache; so do these, for a fair ratio: the
  // same amount of data, 16 KiB at a time through one piece of the file.
  const size_t cachedPiece = std::min<size_t>(bytes.size() / 16 * 16, 16384);
  bool peerRan = peer != nullptr;
  std::vector<double> oursSeconds, cachedSeconds, tablesSeconds, peerSpeeds;
  for (int round = 0; round < kBenchRuns; round++) {
    oursSeconds.push_back(timeRun([&] {
      AesCbc aes;
      aes.start(key, 256, iv);
      aes.decrypt(bytes.data(), bytes.size());
    }));
    cachedSeconds.push_back(timeRun([&] {
      AesCbc aes;
      aes.start(key, 256, iv);
      for (size_t done = 0; done + cachedPiece <= bytes.size(); done += cachedPiece)
        aes.decrypt(bytes.data(), cachedPiece);
    }));
    tablesSeconds.push_back(timeRun([&] {
      AesDecryptionKeys keys;
      expandAesDecryptionKeys(key, 256, keys);
      uint8_t chain[16];
      std::memcpy(chain, iv, sizeof chain);
      aesCbcDecryptTables(keys, chain, bytes.data(), bytes.size() / 16);
    }));
    if (peerRan) {
      double peerSpeed = 0;
      peerRan = measureAes256CbcPeer(peerSpeed);
      if (peerRan) peerSpeeds.push_back(peerSpeed);
    }
  }
  keepResult(bytes[0]);

  const double speed = medianSpeed(bytes.size(), oursSeconds);
  const double cachedSpeed = medianSpeed(bytes.size() / cachedPiece * cachedPiece, cachedSeconds);
  printSpeed("aes256cbc", speed);
  printSpeed("aes256cbc-cached", cachedSpeed);
  printSpeed("aes256cbc-tables", medianSpeed(bytes.size(), tablesSeconds));
  if (peer == nullptr) {
    std::fprintf(stderr, "vek-bench: no AES-256-CBC peer on this platform\n");
    return 0;
  }
  if (!peerRan) {
    std::fprintf(stderr, "vek-bench: %s could not run; no comparison\n", peer);
    return 0;
  }
  std::sort(peerSpeeds.begin(), peerSpeeds.end());
  const double peerSpeed = peerSpeeds[peerSpeeds.size() / 2];
  printSpeed(peer, peerSpeed);
  printRatio("aes256cbc", peer, speed, peerSpeed);
  printRatio("aes256cbc-cached", peer, cachedSpeed, peerSpeed);
  return 0;
}

}  // namespace vek

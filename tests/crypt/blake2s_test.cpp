#include "crypt/blake2s.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "crypt/blake2s_compress.h"
#include "hash_test_data.h"

namespace vek {

namespace {

std::string plainDigest(const std::vector<uint8_t>& data, size_t piece) {
  Blake2sHasher hasher;
  hasher.begin();
  for (size_t at = 0; at < data.size(); at += piece) {
    hasher.absorb(data.data() + at, std::min(piece, data.size() - at));
  }
  uint8_t digest[Blake2sHasher::kDigestSize];
  hasher.finish(digest);
  return toHex(digest, sizeof(digest));
}

// Plain BLAKE2s-256: "abc" is the example of RFC 7693; the other digests
// come from an independent BLAKE2s. 64 and 65 bytes sit at the block edge,
// where the last full block must wait for finish.
TEST(Blake2s, KnownAnswersWholeAndInPieces) {
  struct Case {
    std::vector<uint8_t> data;
    const char* digest;
  };
  const Case cases[] = {
      {{}, "69217a3079908094e11121d042354a7c1f55b6482ca1a51e1b250dfd1ed0eef9"},
      {{'a', 'b', 'c'}, "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982"},
      {patternBytes(64), "b09537398e20f8cd56dca19d34b4b467633721bef880f40f2f707ebffd097551"},
      {patternBytes(65), "8936ffcf32a157440820fc06674e4682f76fe78fa7184bfad264c2f6eff6a151"},
      {patternBytes(1000), "4e21ebcf5b9605782268030beac96a8462032b9ba0a1b9397b68e066413a64ad"},
  };
  for (const Case& c : cases) {
    for (size_t piece : {size_t(1), size_t(63), size_t(64), size_t(65), size_t(1000)}) {
      EXPECT_EQ(plainDigest(c.data, piece), c.digest)
          << c.data.size() << " bytes in pieces of " << piece;
    }
  }
}

#if VEK_X86
TEST(Blake2sCompress, VectorFormMatchesPortableForm) {
  if (simdLevel < 2) GTEST_SKIP() << "no SSE2 on this processor";
  std::mt19937 random(20240607);
  for (int trial = 0; trial < 2000; trial++) {
    Blake2sChain portable;
    for (uint32_t& word : portable.h) word = random();
    portable.t[0] = random();
    portable.t[1] = random();
    // Flags as the hasher sets them, and arbitrary words as well.
    const uint32_t flags[] = {0, 0xFFFFFFFF, static_cast<uint32_t>(random())};
    portable.f[0] = flags[trial % 3];
    portable.f[1] = flags[(trial / 3) % 3];
    uint8_t block[64 + 1];
    for (uint8_t& byte : block) byte = static_cast<uint8_t>(random());
    // An odd address as well: blocks come straight from the caller's data.
    const uint8_t* at = block + (trial & 1);
    Blake2sChain vector = portable;
    blake2sCompressPortable(portable, at);
    blake2sCompressSse2(vector, at);
    ASSERT_EQ(std::memcmp(portable.h, vector.h, sizeof(portable.h)), 0) << "trial " << trial;
    ASSERT_EQ(std::memcmp(portable.t, vector.t, sizeof(portable.t)), 0) << "trial " << trial;
  }
}
#endif

}  // namespace

}  // namespace vek

#include "crypt/aes128_sha1_key.h"

#include <cstring>

#include "base/grow_array.h"
#include "base/little_endian_text.h"
#include "base/wide_text.h"
#include "crypt/sha1.h"
#include "crypt/wipe_memory.h"

namespace vek {

namespace {

constexpr uint32_t kRounds = 0x40000;
constexpr uint32_t kRoundsPerIvByte = kRounds / 16;
constexpr size_t kSaltSize = 8;

}  // namespace

void deriveKeyAes128Sha1(const char16_t* password, const uint8_t* salt, uint8_t key[16],
                         uint8_t iv[16]) {
  const size_t passwordLength = wideLength(password);
  const size_t passwordBytes = 2 * passwordLength;
  // The same memory in every round: blocks of it hashed in place are
  // rewritten, and later rounds hash what is left there.
  GrowArray<uint8_t> input;
  input.resize(passwordBytes + (salt != nullptr ? kSaltSize : 0));
  wideToLittleEndian(password, input.data(), passwordLength);
  if (salt != nullptr) std::memcpy(input.data() + passwordBytes, salt, kSaltSize);

  Sha1Hasher hasher;
  for (uint32_t i = 0; i < kRounds; i++) {
    hasher.updateInPlace(input.data(), input.size());
    const uint8_t round[3] = {uint8_t(i), uint8_t(i >> 8), uint8_t(i >> 16)};
    hasher.update(round, sizeof round);
    if (i % kRoundsPerIvByte == 0) {
      Sha1Hasher sofar = hasher;
      uint8_t digest[Sha1Hasher::kDigestSize];
      sofar.result(digest);
      iv[i / kRoundsPerIvByte] = uint8_t(sofar.chainingWord(4));
      wipeMemory(digest, sizeof digest);
    }
  }
  uint8_t digest[Sha1Hasher::kDigestSize];
  hasher.result(digest);
  // Each key word is stored low byte first.
  for (size_t k = 0; k < 4; k++) {
    const uint32_t word = hasher.chainingWord(k);
    for (size_t j = 0; j < 4; j++) key[4 * k + j] = uint8_t(word >> (8 * j));
  }
  wipeMemory(digest, sizeof digest);
  wipeMemory(input.data(), input.size());
}

}  // namespace vek

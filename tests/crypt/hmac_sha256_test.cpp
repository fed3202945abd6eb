#include "crypt/hmac_sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "crypt/big_endian.h"
#include "hex_text.h"
#include "sha256_paths.h"

namespace vek {

namespace {

struct HmacCase {
  int number;
  std::string key;
  std::string data;
  // Compared over its length: case 5 gives only the first 128 bits.
  std::string tag;
};

// RFC 4231, test cases 1 to 7: short keys, a key shorter than the tag, data
// longer than a block, and keys longer than a block (hashed first).
const HmacCase kCases[] = {
    {1, std::string(20, '\x0b'), "Hi There",
     "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
    {2, "Jefe", "what do ya want for nothing?",
     "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
    {3, std::string(20, '\xaa'), std::string(50, '\xdd'),
     "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
    {4,
     "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17"
     "\x18\x19",
     std::string(50, '\xcd'), "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
    {5, std::string(20, '\x0c'), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b"},
    {6, std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
     "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
    {7, std::string(131, '\xaa'),
     "This is a test using a larger than block-size key and a larger than block-size data. The key "
     "needs to be hashed before being used by the HMAC algorithm.",
     "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
};

TEST(HmacSha256, Rfc4231Cases) {
  for (const HmacCase& c : kCases) {
    uint8_t tag[32];
    computeHmacSha256(c.key.data(), c.key.size(), c.data.data(), c.data.size(), tag);
    EXPECT_EQ(hexText(tag, sizeof tag).substr(0, c.tag.size()), c.tag) << "case " << c.number;
    for (const NamedSha256Path& p : availableSha256Paths()) {
      HmacSha256(c.key.data(), c.key.size(), *p.path).compute(c.data.data(), c.data.size(), tag);
      EXPECT_EQ(hexText(tag, sizeof tag).substr(0, c.tag.size()), c.tag) << "case " << c.number << " " << p.name;
    }
  }
}

// iterate() builds its blocks from words; it must chain and sum the same
// tags as compute() on the bytes.
TEST(HmacSha256, IterateChainsTheTagsOfCompute) {
  for (const NamedSha256Path& p : availableSha256Paths()) {
    const HmacSha256 hmac("iteration key", 13, *p.path);
    uint8_t expectedLast[32], expectedSum[32] = {};
    for (int i = 0; i < 32; i++) expectedLast[i] = static_cast<uint8_t>(i * 29 + 3);
    uint32_t last[8], sum[8] = {};
    for (int i = 0; i < 8; i++) last[i] = readBigEndian32(expectedLast + 4 * i);
    for (uint32_t count : {0u, 1u, 5u}) {
      for (uint32_t n = 0; n < count; n++) {
        hmac.compute(expectedLast, 32, expectedLast);
        for (int i = 0; i < 32; i++) expectedSum[i] ^= expectedLast[i];
      }
      hmac.iterate(last, sum, count);
      uint8_t lastBytes[32], sumBytes[32];
      for (int i = 0; i < 8; i++) {
        writeBigEndian32(lastBytes + 4 * i, last[i]);
        writeBigEndian32(sumBytes + 4 * i, sum[i]);
      }
      EXPECT_EQ(hexText(lastBytes, 32), hexText(expectedLast, 32)) << p.name << " " << count;
      EXPECT_EQ(hexText(sumBytes, 32), hexText(expectedSum, 32)) << p.name << " " << count;
    }
  }
}

// Keys up to one block are padded, longer ones hashed: the lengths around
// the block size (and the empty key) take each branch.
TEST(HmacSha256, KeyLengthsAroundTheBlockSize) {
  struct Case {
    size_t keyLength;
    const char* tag;
  };
  const Case cases[] = {
      {0, "eb08c1f56d5ddee07f7bdf80468083da06b64cf4fac64fe3a90883df5feacae4"},
      {63, "e27efa30bcbfbc25b4d936ffd8553392f398eb2edada1dac2423a961af0c305b"},
      {64, "890f3a16e0ca0aaa3bf180f70fa8e3970b3fd6505e98fde157988dcc19d1685c"},
      {65, "0c256505306af48015530c139bb7add5ad7a6a9291cd511278a067e765816fbd"},
  };
  for (const Case& c : cases) {
    const std::string key(c.keyLength, 'k');
    uint8_t tag[32];
    computeHmacSha256(key.data(), key.size(), "message", 7, tag);
    EXPECT_EQ(hexText(tag, sizeof tag), c.tag) << c.keyLength << "-byte key";
  }
}

}  // namespace

}  // namespace vek

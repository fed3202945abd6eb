/*
 * Drives DataHash through init, update and then result or matches, and checks the HashValue
 * functions beside it. The small builders at the top make a HashValue of each type to stand for a
 * stored checksum; the tests compare it with what the object computed. One object serves several
 * streams, since init starts afresh, and reading a result does not end the stream. For the keyed
 * checks a stored value is put in its MAC form, and matches gets the same key.
 */
#include "crypt/data_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "crypt/crc32.h"
#include "hash_test_data.h"

namespace vek {

namespace {

// The reset has to come first: it sets the type and also writes the checksum of empty input, which
// would overwrite a CRC stored earlier.
HashValue crcValue(uint32_t crc) {
  HashValue value;
  resetHashValue(value, HashCrc32);
  value.crc32 = crc;
  return value;
}

HashValue blake2spValue(const std::string& hex) {
  HashValue value;
  resetHashValue(value, HashBlake2sp);
  const std::vector<uint8_t> bytes = fromHex(hex);
  // The copy takes the full digest size whatever fromHex returned, so `hex` must be 64 valid
  // digits; fromHex gives an empty vector for malformed text.
  std::memcpy(value.digest, bytes.data(), sizeof(value.digest));
  return value;
}

HashValue noValue() {
  HashValue value;
  resetHashValue(value, HashNone);
  return value;
}

std::vector<uint8_t> testKey() {
  std::vector<uint8_t> key(kHashKeySize);
  // The keyed constants further down were computed with exactly these bytes, so changing the key
  // means recomputing them.
  for (size_t i = 0; i < key.size(); i++) key[i] = static_cast<uint8_t>(32 + i);
  return key;
}

const char kEmptyBlake2sp[] = "dd0e891776933f43c7d032b08a917e25741f8aa9a12c12e1cac8801500f2ca4f";
// BLAKE2sp of patternBytes(100000), from an independent implementation.
const char kLongBlake2sp[] = "566059c008dd96a7d73fd5a20618a5d1fab85a352bec235f92ae098e497f07c5";

TEST(DataHash, Crc32IsTheComplementedRegisterOfCrc32Update) {
  const std::vector<uint8_t> data = patternBytes(100000);
  DataHash hash;
  hash.init(HashCrc32, 4);
  EXPECT_EQ(hash.result().crc32, 0u) << "no data";
  // Uneven pieces, so the register carries across calls.
  for (size_t at = 0, piece = 1; at < data.size(); at += piece, piece = piece * 3 + 1) {
    // The pieces grow 1, 4, 13, 40 and so on. After ten of them 44281 bytes are done, and the
    // next, 88573, is cut by std::min to the remaining 55719.
    hash.update(data.data() + at, std::min(piece, data.size() - at));
  }
  const HashValue value = hash.result();
  EXPECT_EQ(value.type, HashCrc32);
  EXPECT_EQ(value.crc32, ~crc32Update(0xFFFFFFFF, data.data(), data.size()));

  // A fixed answer as well, because the comparison above would still pass if DataHash and
  // crc32Update shared the same error.
  hash.init(HashCrc32, 1);
  hash.update("123456789", 9);
  EXPECT_EQ(hash.result().crc32, 0xCBF43926u);
}

TEST(DataHash, Blake2spWithAndWithoutThreads) {
  const std::vector<uint8_t> data = patternBytes(100000);
  for (uint32_t threads : {1u, 2u, 8u}) {
    DataHash hash;
    hash.init(HashBlake2sp, threads);
    EXPECT_TRUE(hashValuesEqual(hash.result(), blake2spValue(kEmptyBlake2sp)));
    // 30000 bytes are 58 rows of 512 and 304 bytes more, so the second update starts inside a row.
    // The result read before it must not have disturbed the state either.
    hash.update(data.data(), 30000);
    hash.update(data.data() + 30000, data.size() - 30000);
    const HashValue value = hash.result();
    EXPECT_EQ(value.type, HashBlake2sp);
    EXPECT_EQ(toHex(value.digest, sizeof(value.digest)), kLongBlake2sp) << "threads " << threads;
  }
}

TEST(DataHash, ResultInTheMiddleLeavesTheStreamGoingOn) {
  const std::vector<uint8_t> data = patternBytes(100000);
  DataHash hash;
  hash.init(HashBlake2sp, 2);
  hash.update(data.data(), 777);
  // 777 bytes are one full row and 265 bytes of the next, so this result is taken while a row is
  // partly filled. Finishing must leave that row and the leaf states as they were, or the full
  // digest below comes out wrong.
  const HashValue early = hash.result();
  hash.update(data.data() + 777, data.size() - 777);
  const HashValue full = hash.result();
  EXPECT_EQ(toHex(full.digest, sizeof(full.digest)), kLongBlake2sp);
  EXPECT_FALSE(hashValuesEqual(early, full));
}

TEST(DataHash, InitStartsTheNextEntryOnTheSameObject) {
  DataHash hash;
  hash.init(HashBlake2sp, 8);
  hash.update("leftover of the previous entry", 30);
  // The 30 bytes above do not fill a row, so init must also drop input that is still waiting in
  // the buffer.
  hash.init(HashBlake2sp, 8);
  EXPECT_TRUE(hashValuesEqual(hash.result(), blake2spValue(kEmptyBlake2sp)));
  hash.init(HashCrc32, 1);
  hash.update("x", 1);
  hash.init(HashCrc32, 1);
  EXPECT_EQ(hash.result().crc32, 0u);
}

TEST(DataHash, NoneTakesDataAndMatchesAnything) {
  DataHash hash;
  hash.init(HashNone, 1);
  hash.update("ignored", 7);
  EXPECT_EQ(hash.result().type, HashNone);
  // HashNone on either side counts as equal, so an entry without a checksum passes whatever type
  // the other value has.
  EXPECT_TRUE(hash.matches(crcValue(0x12345678), nullptr));
  EXPECT_TRUE(hash.matches(blake2spValue(kEmptyBlake2sp), nullptr));
}

TEST(DataHash, ThreadCountIsLimitedToOneToEight) {
  DataHash hash;
  // Pairs of the count asked for and the count kept: 0 is raised to 1, 20 is cut to 8, and those
  // between stay. BLAKE2sp has eight leaves, so more threads would find no work.
  const uint32_t cases[][2] = {{0, 1}, {1, 1}, {7, 7}, {8, 8}, {20, 8}};
  for (const auto& c : cases) {
    hash.init(HashBlake2sp, c[0]);
    EXPECT_EQ(hash.threadCount(), c[1]) << "asked for " << c[0];
  }
}

TEST(HashValue, ResetGivesTheChecksumsOfEmptyInput) {
  // Starts from a nonzero CRC, so that the 0 below can only come from the reset.
  HashValue value = crcValue(0xDEADBEEF);
  resetHashValue(value, HashCrc32);
  EXPECT_EQ(value.crc32, 0u);
  resetHashValue(value, HashBlake2sp);
  EXPECT_EQ(value.type, HashBlake2sp);
  EXPECT_EQ(toHex(value.digest, sizeof(value.digest)), kEmptyBlake2sp);
}

TEST(HashValue, Equality) {
  const HashValue otherDigest =
      blake2spValue("00000000000000000000000000000000000000000000000000000000000000ff");
  struct Case {
    HashValue a, b;
    bool equal;
    const char* what;
  };
  // The type is compared before the content: CRC 0 and the empty digest both describe empty input
  // and still differ. Only HashNone equals another type.
  const Case cases[] = {
      {crcValue(5), crcValue(5), true, "same CRC"},
      {crcValue(5), crcValue(6), false, "other CRC"},
      {blake2spValue(kEmptyBlake2sp), blake2spValue(kEmptyBlake2sp), true, "same digest"},
      {blake2spValue(kEmptyBlake2sp), otherDigest, false, "other digest"},
      {crcValue(0), blake2spValue(kEmptyBlake2sp), false, "CRC against digest"},
      {noValue(), crcValue(5), true, "stored value without checksum"},
      {blake2spValue(kEmptyBlake2sp), noValue(), true, "computed value without checksum"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hashValuesEqual(c.a, c.b), c.equal) << c.what;
  }
}

// Expected keyed forms from an independent HMAC-SHA-256, key bytes 32..63.
TEST(HashValue, MacFormOfEachType) {
  const std::vector<uint8_t> key = testKey();
  HashValue crc = crcValue(0xCBF43926);
  // Works in place and keeps the type; a CRC's keyed form is again 32 bits wide, so it fits the
  // same field.
  toMacForm(crc, key.data());
  EXPECT_EQ(crc.crc32, 0x3C5CFE90u);

  HashValue digest = blake2spValue(kEmptyBlake2sp);
  toMacForm(digest, key.data());
  EXPECT_EQ(toHex(digest.digest, sizeof(digest.digest)),
            "026b67012836c73f01ff930aae3f124f9164853d8a3bf80b2873e63429a1c2cf");

  HashValue none = noValue();
  toMacForm(none, key.data());
  EXPECT_EQ(none.type, HashNone);
}

TEST(DataHash, MatchesComparesTheKeyedFormWhenGivenAKey) {
  const std::vector<uint8_t> key = testKey();
  DataHash hash;
  hash.init(HashCrc32, 1);
  hash.update("123456789", 9);
  // Four checks on one finished stream: matches must convert a copy, or the keyed check would
  // spoil the plain one after it.
  EXPECT_TRUE(hash.matches(crcValue(0xCBF43926), nullptr));
  EXPECT_FALSE(hash.matches(crcValue(0xCBF43926), key.data())) << "plain value, keyed check";
  EXPECT_TRUE(hash.matches(crcValue(0x3C5CFE90), key.data()));
  EXPECT_FALSE(hash.matches(crcValue(0x3C5CFE90), nullptr)) << "keyed value, plain check";

  hash.init(HashBlake2sp, 1);
  HashValue keyed = blake2spValue(kEmptyBlake2sp);
  toMacForm(keyed, key.data());
  EXPECT_TRUE(hash.matches(keyed, key.data()));
  EXPECT_FALSE(hash.matches(blake2spValue(kEmptyBlake2sp), key.data()));
  // This number matched under the same key above, but there the stream was a CRC; here the type
  // alone decides.
  EXPECT_FALSE(hash.matches(crcValue(0x3C5CFE90), key.data())) << "other type";
}

}  // namespace

}  // namespace vek

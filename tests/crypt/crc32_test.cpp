#include "crypt/crc32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace vek {

namespace {

using Crc32Function = uint32_t (*)(uint32_t, const void*, size_t);

// One bit at a time, the reflected polynomial division itself: shares
// nothing with the table or folding code.
uint32_t bitwiseCrc32(uint32_t crc, const uint8_t* data, size_t length) {
  for (size_t i = 0; i < length; i++) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; bit++) crc = (crc >> 1) ^ ((crc & 1) ? 0xEDB88320 : 0);
  }
  return crc;
}

struct NamedPath {
  const char* name;
  Crc32Function update;
};

// The dispatcher and the table method always; the folding path where the
// processor has it.
std::vector<NamedPath> pathsOnThisMachine() {
  std::vector<NamedPath> paths = {{"crc32Update", crc32Update}, {"slicing", crc32UpdateSlicing}};
  if (crc32FoldingAvailable()) paths.push_back({"folding", crc32UpdateFolding});
  return paths;
}

// A buffer whose `at(offset)` lies `offset` bytes past a 64-byte boundary,
// filled with reproducible pseudo-random bytes.
class AlignedBytes {
 public:
  AlignedBytes(size_t length, uint32_t seed) : storage_(length + 64 + 16) {
    const size_t misalignment = reinterpret_cast<uintptr_t>(storage_.data()) % 64;
    base_ = storage_.data() + (64 - misalignment) % 64;
    std::mt19937 random(seed);
    for (uint8_t& byte : storage_) byte = static_cast<uint8_t>(random());
  }
  uint8_t* at(size_t offset) { return base_ + offset; }

 private:
  std::vector<uint8_t> storage_;
  uint8_t* base_;
};

TEST(Crc32, KnownAnswersOnEveryPathAndAlignment) {
  struct Case {
    const char* text;
    uint32_t crc;
  };
  const Case cases[] = {
      {"", 0x00000000},
      {"a", 0xE8B7BE43},
      {"abc", 0x352441C2},
      {"123456789", 0xCBF43926},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339},
  };
  AlignedBytes buffer(64, 1);
  for (const NamedPath& path : pathsOnThisMachine()) {
    for (const Case& c : cases) {
      const size_t length = std::strlen(c.text);
      for (size_t alignment = 0; alignment < 16; alignment++) {
        std::memcpy(buffer.at(alignment), c.text, length);
        EXPECT_EQ(~path.update(0xFFFFFFFF, buffer.at(alignment), length), c.crc)
            << path.name << " \"" << c.text << "\" at alignment " << alignment;
      }
    }
  }
}

// Long enough for the folding path's main loop; many copies of the check
// string, so the expected value comes from an independent calculation.
TEST(Crc32, LongInputMatchesBitwiseDivision) {
  std::vector<uint8_t> data;
  for (int i = 0; i < 1000; i++) data.insert(data.end(), {'1', '2', '3', '4', '5', '6', '7', '8', '9'});
  const uint32_t expected = bitwiseCrc32(0xFFFFFFFF, data.data(), data.size());
  for (const NamedPath& path : pathsOnThisMachine()) {
    EXPECT_EQ(path.update(0xFFFFFFFF, data.data(), data.size()), expected) << path.name;
  }
}

TEST(Crc32, TableMethodMatchesBitwiseDivision) {
  AlignedBytes buffer(300, 2);
  std::mt19937 random(3);
  for (size_t length = 0; length <= 200; length++) {
    for (size_t alignment = 0; alignment < 16; alignment++) {
      const uint32_t start = static_cast<uint32_t>(random());
      ASSERT_EQ(crc32UpdateSlicing(start, buffer.at(alignment), length),
                bitwiseCrc32(start, buffer.at(alignment), length))
          << "length " << length << " alignment " << alignment;
    }
  }
}

TEST(Crc32, FoldingMatchesTableMethod) {
  if (!crc32FoldingAvailable()) GTEST_SKIP() << "no carry-less multiplication here";
  std::mt19937 random(4);
  std::vector<size_t> lengths;
  for (size_t length = 0; length <= 300; length++) lengths.push_back(length);
  for (int i = 0; i < 200; i++) lengths.push_back(random() % 5001);
  for (size_t large : {size_t(1) << 20, (size_t(1) << 20) + 13, (size_t(3) << 20) + 63}) {
    lengths.push_back(large);
  }
  AlignedBytes buffer((size_t(3) << 20) + 63, 5);
  for (size_t length : lengths) {
    for (size_t alignment = 0; alignment < 16; alignment++) {
      const uint32_t start = static_cast<uint32_t>(random());
      ASSERT_EQ(crc32UpdateFolding(start, buffer.at(alignment), length),
                crc32UpdateSlicing(start, buffer.at(alignment), length))
          << "length " << length << " alignment " << alignment;
    }
  }
}

// A CRC taken in pieces, each piece by any path, equals the CRC taken at
// once: the register carries everything between calls.
TEST(Crc32, ChainedUpdatesMatchOneCall) {
  const size_t length = 20000;
  AlignedBytes buffer(length, 6);
  const uint8_t* data = buffer.at(3);
  const uint32_t whole = crc32UpdateSlicing(0xFFFFFFFF, data, length);
  const std::vector<NamedPath> paths = pathsOnThisMachine();
  std::mt19937 random(7);
  for (int trial = 0; trial < 200; trial++) {
    uint32_t crc = 0xFFFFFFFF;
    size_t done = 0;
    int pieces = 0;
    while (done < length) {
      // Mostly short pieces, now and then a long one.
      const size_t limit = random() % 4 == 0 ? 5000 : 100;
      const size_t piece = std::min<size_t>(random() % (limit + 1), length - done);
      const NamedPath& path = paths[random() % paths.size()];
      crc = path.update(crc, data + done, piece);
      done += piece;
      pieces++;
    }
    ASSERT_EQ(crc, whole) << "trial " << trial << " in " << pieces << " pieces";
  }
}

}  // namespace

}  // namespace vek

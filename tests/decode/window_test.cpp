#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "base/error_state.h"
#include "decode_fixture.h"
#include "script50.h"

namespace vek {

namespace {

using WindowTest = DecodeTest;

TEST_F(WindowTest, SmallWindowsBecome256KiBAndNeverShrink) {
  EXPECT_EQ(decoder.windowSize(), 0u);
  decoder.prepareWindow(0x10000, false);
  EXPECT_EQ(decoder.windowSize(), 0x40000u);

  Script50 s;
  s.stream.tables();
  s.literals(noiseBytes(0x3000, 1));
  s.stream.endBlock();
  ASSERT_EQ(decode(s.stream.bytes(), s.want.size()), s.want);

  // Equal or smaller sizes keep the window and what it holds.
  decoder.prepareWindow(0x40000, false);
  decoder.prepareWindow(0x20000, true);
  EXPECT_EQ(decoder.windowSize(), 0x40000u);
  Script50 next;
  next.want = s.want;
  next.match(0x1000, 0x3000);
  next.stream.endBlock();
  const std::vector<uint8_t> second(next.want.begin() + 0x3000, next.want.end());
  EXPECT_EQ(decode(next.stream.bytes(), second.size(), true), second);
}

TEST_F(WindowTest, SizeZeroFailsAsOutOfMemory) {
  try {
    decoder.prepareWindow(0, false);
    ADD_FAILURE() << "no error raised";
  } catch (VEK_EXIT code) {
    EXPECT_EQ(code, ExitOutOfMemory);
  }
  errorState.code = ExitSuccess;
}

// A solid entry with a larger dictionary finds the older bytes at the same
// distances, also when the old window had wrapped.
TEST_F(WindowTest, GrowingWithContentsKeepsDistances) {
  decoder.prepareWindow(0x40000, false);
  Script50 s;
  s.stream.tables();
  s.literals(noiseBytes(0x20000, 2));
  s.literals(noiseBytes(0x30000, 3));  // wraps the 256 KiB window
  s.stream.endBlock();
  const std::vector<uint8_t> first = s.want;
  ASSERT_EQ(decode(s.stream.bytes(), first.size()), first);

  decoder.prepareWindow(0x100000, true);
  EXPECT_EQ(decoder.windowSize(), 0x100000u);
  Script50 next;
  next.want = first;
  next.stream.tables();
  next.match(4000, 0x40000);  // the oldest byte still held
  next.match(3000, 0x3F000);
  next.match(700, 0x10000);
  next.match(9, 9);
  next.stream.endBlock();
  const std::vector<uint8_t> second(next.want.begin() + static_cast<ptrdiff_t>(first.size()), next.want.end());
  EXPECT_EQ(decode(next.stream.bytes(), second.size(), true), second);
}

// A copy in whole pieces runs past a short match; a match from nearly the
// whole window back right after it reads those bytes as they were. Its
// source, wrapped, lies a little after it.
TEST_F(WindowTest, AMatchFromAWindowBackReadsPastTheMatchBeforeIt) {
  decoder.prepareWindow(0x40000, false);
  Script50 s;
  s.stream.tables();
  s.literals(noiseBytes(0x40000 + 100, 4));
  for (uint32_t length : {2u, 3u, 15u, 17u, 40u}) {
    for (uint32_t distance : {0x40000u, 0x40000u - 15, 0x40000u - 16, 0x40000u - 20}) {
      s.match(length, 20);
      s.match(30, distance);
    }
  }
  s.stream.endBlock();
  EXPECT_EQ(decode(s.stream.bytes(), s.want.size()), s.want);
}

// Allocations above a limit fail, the others succeed; every size tried is
// recorded.
struct LimitedMemory {
  static inline size_t limit = 0;
  static inline std::vector<size_t> tries;
  static void* allocate(size_t bytes) {
    tries.push_back(bytes);
    return bytes <= limit ? std::calloc(bytes, 1) : nullptr;
  }
  static void use(Decoder& decoder, size_t newLimit) {
    limit = newLimit;
    tries.clear();
    decoder.allocateWindow = allocate;
  }
};

constexpr uint32_t kMiB = 1 << 20;

TEST_F(WindowTest, FragmentsShrinkByAThirtySecondUntilOneFits) {
  // 64 MiB fails as one block; the first fragment that fits is
  // 62 MiB, and the 2 MiB left are below the 4 MiB smallest fragment.
  LimitedMemory::use(decoder, 62 * kMiB);
  EXPECT_THROW(decoder.prepareWindow(64 * kMiB, false), std::bad_alloc);
  const std::vector<size_t> tried = {64 * kMiB, 64 * kMiB, 62 * kMiB};
  EXPECT_EQ(LimitedMemory::tries, tried);
  EXPECT_EQ(decoder.windowSize(), 0u);

  // Nothing is decoded without a window.
  Script50 s;
  s.stream.tables();
  s.literals({1, 2, 3});
  s.stream.endBlock();
  EXPECT_TRUE(decode(s.stream.bytes(), 3).empty());

  // With a limit that leaves enough for more fragments they follow.
  LimitedMemory::use(decoder, 40 * kMiB);
  decoder.prepareWindow(64 * kMiB, false);
  EXPECT_TRUE(decoder.isSplit());
  const SplitWindow& split = decoder.splitWindow();
  ASSERT_EQ(split.fragmentCount(), 2u);
  size_t expected = 64 * kMiB;
  while (expected > 40 * kMiB) expected -= expected / 32;
  EXPECT_EQ(split.fragmentSize(0), expected);
  EXPECT_EQ(split.fragmentSize(0) + split.fragmentSize(1), 64 * kMiB);
}

TEST_F(WindowTest, SmallWindowsAreNeverFragmented) {
  LimitedMemory::use(decoder, 0);
  EXPECT_THROW(decoder.prepareWindow(8 * kMiB, false), std::bad_alloc);
  EXPECT_FALSE(decoder.isSplit());
}

TEST_F(WindowTest, GrowingWithContentsFailsWhenTheNewBlockFails) {
  decoder.prepareWindow(32 * kMiB, false);
  LimitedMemory::use(decoder, 16 * kMiB);
  EXPECT_THROW(decoder.prepareWindow(64 * kMiB, true), std::bad_alloc);
  // The old window survives.
  EXPECT_EQ(decoder.windowSize(), 32 * kMiB);
  EXPECT_FALSE(decoder.isSplit());
}

TEST_F(WindowTest, SplitWindowDecodesAcrossFragments) {
  LimitedMemory::use(decoder, 6 * kMiB);
  decoder.prepareWindow(16 * kMiB, false);
  ASSERT_TRUE(decoder.isSplit());
  const SplitWindow& split = decoder.splitWindow();
  ASSERT_GE(split.fragmentCount(), 3u);
  const uint32_t boundary = split.fragmentSize(0);

  Script50 s;
  s.stream.tables();
  s.literals(noiseBytes(0x10000, 4));
  s.fillTo(boundary - 3000, 0x10000);
  s.literals(noiseBytes(5000, 5));  // literals over the boundary
  s.match(4000, 4321);              // a match read and written across it
  s.match(3000, boundary - 100);    // from the first fragment's start
  s.fillTo(boundary + split.fragmentSize(1) + 0x20000, 0x12345);
  s.stream.endBlock();
  ASSERT_EQ(decode(s.stream.bytes(), s.want.size()), s.want);

  // Fragments are made fresh only: they cannot grow with their contents.
  EXPECT_THROW(decoder.prepareWindow(32 * kMiB, true), std::bad_alloc);
  LimitedMemory::use(decoder, 12 * kMiB);
  decoder.prepareWindow(32 * kMiB, false);
  EXPECT_TRUE(decoder.isSplit());
  EXPECT_EQ(decoder.windowSize(), 32 * kMiB);
}

}  // namespace

}  // namespace vek

/*
 * Checks a growable array that keeps a length and a capacity, both counted in elements. grow
 * extends the length by a number of elements and push appends one; the buffer is enlarged by a
 * fixed rule when the capacity runs out. A maximum length can be given to the constructor.
 * Exceeding it, or overflowing a size, shows a message, records ExitOutOfMemory and throws it,
 * which is why the fixture sets up the global error code and interface.
 */
#include "base/grow_array.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "base/error_state.h"
#include "recording_interface.h"

namespace vek {

namespace {

class GrowArrayTest : public testing::Test {
 protected:
  void SetUp() override {
    errorState.code = ExitSuccess;
    setUserInterface(&sink_);
  }
  void TearDown() override {
    setUserInterface(nullptr);
    errorState.code = ExitSuccess;
  }

  // Runs `action`, which must raise, and returns the raised code.
  template <typename Action>
  VEK_EXIT raisedBy(Action action) {
    try {
      action();
    } catch (VEK_EXIT code) {
      return code;
    }
    // A function with a return value cannot use FAIL, so the failure is added and ExitSuccess
    // returned, which also fails the caller's comparison.
    ADD_FAILURE() << "nothing was raised";
    return ExitSuccess;
  }

  RecordingInterface sink_;
};

TEST_F(GrowArrayTest, StartsEmpty) {
  GrowArray<uint8_t> bytes;
  EXPECT_EQ(bytes.size(), 0u);
  EXPECT_EQ(bytes.capacity(), 0u);
  EXPECT_EQ(bytes.data(), nullptr);
  bytes.grow(0);
  EXPECT_EQ(bytes.capacity(), 0u);
}

// n is the increment passed to grow; length and capacity are the totals expected after it.
struct GrowStep {
  size_t n;
  size_t length;
  size_t capacity;
};

TEST_F(GrowArrayTest, CapacityFollowsTheGrowthRule) {
  // new capacity = max(new length, capacity + capacity / 4 + 32)
  const GrowStep steps[] = {
      {1, 1, 32},      // max(1, 0 + 0 + 32)
      {31, 32, 32},    // fits
      {1, 33, 72},     // max(33, 32 + 8 + 32)
      {39, 72, 72},    // fits
      {100, 172, 172}, // max(172, 72 + 18 + 32 = 122)
      {1, 173, 247},   // max(173, 172 + 43 + 32)
      {0, 173, 247},
  };
  GrowArray<char16_t> text;
  // All steps run on the same array, so each row starts from the state the row before it left.
  for (const GrowStep& step : steps) {
    text.grow(step.n);
    EXPECT_EQ(text.size(), step.length) << "after growing by " << step.n;
    EXPECT_EQ(text.capacity(), step.capacity) << "after growing by " << step.n;
  }
  EXPECT_TRUE(sink_.lines.empty());
}

TEST_F(GrowArrayTest, PushKeepsTheContentAcrossReallocations) {
  GrowArray<char16_t> text;
  for (size_t i = 0; i < 1000; i++) text.push(static_cast<char16_t>(u'a' + i % 26));
  ASSERT_EQ(text.size(), 1000u);
  for (size_t i = 0; i < 1000; i++) ASSERT_EQ(text[i], static_cast<char16_t>(u'a' + i % 26)) << i;
  // An element of the array itself can be appended while it moves.
  for (int i = 0; i < 100; i++) text.push(text[0]);
  // By the growth rule the capacity stands at 1059 after 1000 pushes, so the 100 pushes of text[0]
  // cross one reallocation. The value must be read before the old buffer goes.
  EXPECT_EQ(text[1099], u'a');
}

TEST_F(GrowArrayTest, ResizeSetsTheLengthWithinTheCapacity) {
  GrowArray<uint8_t> bytes;
  bytes.resize(10);
  EXPECT_EQ(bytes.size(), 10u);
  EXPECT_EQ(bytes.capacity(), 32u);
  bytes[9] = 0x5A;
  bytes.resize(3);
  EXPECT_EQ(bytes.size(), 3u);
  EXPECT_EQ(bytes.capacity(), 32u);
  bytes.resize(32);
  EXPECT_EQ(bytes.capacity(), 32u);
  // Shrinking changes only the length, so the byte written at index 9 is still there when the
  // length grows again within the capacity.
  EXPECT_EQ(bytes[9], 0x5A);
  bytes.resize(33);  // grows by 1 from 32
  EXPECT_EQ(bytes.size(), 33u);
  EXPECT_EQ(bytes.capacity(), 72u);
  bytes.resize(0);
  EXPECT_EQ(bytes.size(), 0u);
  EXPECT_EQ(bytes.capacity(), 72u);
}

TEST_F(GrowArrayTest, ClearFreesTheBuffer) {
  GrowArray<uint8_t> bytes(100);
  bytes.grow(50);
  // Unlike resize(0), which keeps the capacity, clear gives up the buffer itself.
  bytes.clear();
  EXPECT_EQ(bytes.size(), 0u);
  EXPECT_EQ(bytes.capacity(), 0u);
  EXPECT_EQ(bytes.data(), nullptr);
  bytes.grow(100);  // the maximum stays
  EXPECT_EQ(raisedBy([&] { bytes.push(1); }), ExitOutOfMemory);
}

TEST_F(GrowArrayTest, MovingTransfersTheBuffer) {
  GrowArray<uint8_t> first;
  first.push(7);
  const uint8_t* buffer = first.data();
  GrowArray<uint8_t> second(std::move(first));
  // The same pointer shows that the buffer changed owner and was not copied; the source is left
  // empty.
  EXPECT_EQ(second.data(), buffer);
  EXPECT_EQ(second.size(), 1u);
  EXPECT_EQ(first.data(), nullptr);
  EXPECT_EQ(first.size(), 0u);
  GrowArray<uint8_t> third;
  // The target owns a buffer of its own before the assignment, so the move has to replace it.
  third.grow(5);
  third = std::move(second);
  EXPECT_EQ(third.data(), buffer);
  EXPECT_EQ(third[0], 7);
}

struct MaximumCase {
  size_t maximum;
  size_t first;   // grown first, within the maximum
  size_t second;  // then grown by this, beyond it
  const char16_t* message;
};

class GrowArrayMaximumTest : public GrowArrayTest,
                             public testing::WithParamInterface<MaximumCase> {};

TEST_P(GrowArrayMaximumTest, ExceedingTheMaximumFailsAsOutOfMemory) {
  const MaximumCase& c = GetParam();
  GrowArray<uint8_t> bytes(c.maximum);
  bytes.grow(c.first);
  ASSERT_EQ(bytes.size(), c.first);
  EXPECT_TRUE(sink_.lines.empty());

  EXPECT_EQ(raisedBy([&] { bytes.grow(c.second); }), ExitOutOfMemory);
  EXPECT_EQ(errorState.code, ExitOutOfMemory);
  // The text for lack of memory may be shown as well, so the line only has to be among those
  // recorded.
  EXPECT_THAT(sink_.lines, testing::Contains(std::u16string(c.message)));
  EXPECT_EQ(bytes.size(), c.first);  // unchanged by the failed grow
}

// The maximum itself is allowed, and one more element is not. In the last row 5 + SIZE_MAX would
// wrap to 4 and seem to fit under the maximum of 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, GrowArrayMaximumTest,
    testing::Values(MaximumCase{10, 10, 1, u"Maximum allowed array size (10) is exceeded"},
                    MaximumCase{10, 0, 11, u"Maximum allowed array size (10) is exceeded"},
                    MaximumCase{1000, 999, 2, u"Maximum allowed array size (1000) is exceeded"},
                    // would wrap around size_t without the overflow check
                    MaximumCase{5, 5, SIZE_MAX, u"Maximum allowed array size (5) is exceeded"}));

TEST_F(GrowArrayTest, ResizeWithinTheCapacityStillHonoursTheMaximum) {
  GrowArray<uint8_t> bytes(10);
  bytes.grow(1);
  // The growth rule gives 32 places even though only 10 may be used. The maximum therefore has to
  // be checked against the length, also when nothing needs to be allocated.
  ASSERT_EQ(bytes.capacity(), 32u);
  EXPECT_EQ(raisedBy([&] { bytes.resize(11); }), ExitOutOfMemory);
  EXPECT_EQ(bytes.size(), 1u);
}

TEST_F(GrowArrayTest, OverflowingSizesFailAsOutOfMemory) {
  GrowArray<uint8_t> bytes;
  bytes.grow(1);
  // 1 + SIZE_MAX wraps to 0, which would look like a length that fits.
  EXPECT_EQ(raisedBy([&] { bytes.grow(SIZE_MAX); }), ExitOutOfMemory);
  EXPECT_EQ(bytes.size(), 1u);

  GrowArray<char16_t> text;  // the byte count would overflow
  // This many two-byte elements need SIZE_MAX + 1 bytes, which wraps to 0. The failure must come
  // before length or capacity changes.
  EXPECT_EQ(raisedBy([&] { text.grow(SIZE_MAX / 2 + 1); }), ExitOutOfMemory);
  EXPECT_EQ(text.size(), 0u);
  EXPECT_EQ(text.capacity(), 0u);
  EXPECT_EQ(errorState.code, ExitOutOfMemory);
}

}  // namespace

}  // namespace vek

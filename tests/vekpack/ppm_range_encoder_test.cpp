#include "compress/ppm_range_encoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace vek::pack {

namespace {

// The range decoder as the block format describes it, with a count of the
// times normalisation had to cut the range.
class ReferenceDecoder {
 public:
  ReferenceDecoder(const std::vector<uint8_t>& bytes, size_t at) : bytes_(bytes), position_(at) {
    for (int i = 0; i < 4; i++) code_ = code_ << 8 | nextByte();
  }
  uint32_t count(uint32_t total) { return (code_ - low_) / (range_ /= total); }
  uint32_t countShift(unsigned bits) { return (code_ - low_) / (range_ >>= bits); }
  void apply(uint32_t lowCount, uint32_t highCount) {
    low_ += range_ * lowCount;
    range_ *= highCount - lowCount;
  }
  void normalise() {
    for (;;) {
      if ((low_ ^ (low_ + range_)) >= (1u << 24)) {
        if (range_ >= (1u << 15)) return;
        range_ = (0 - low_) & 0x7FFF;
        cuts_++;
      }
      code_ = code_ << 8 | nextByte();
      range_ <<= 8;
      low_ <<= 8;
    }
  }
  size_t position() const { return position_; }
  bool overran() const { return overran_; }
  unsigned cuts() const { return cuts_; }

 private:
  uint8_t nextByte() {
    if (position_ >= bytes_.size()) {
      overran_ = true;
      return 0;
    }
    return bytes_[position_++];
  }

  const std::vector<uint8_t>& bytes_;
  size_t position_;
  uint32_t low_ = 0, code_ = 0, range_ = 0xFFFFFFFF;
  bool overran_ = false;
  unsigned cuts_ = 0;
};

struct Interval {
  uint32_t low, high, total;  // total 0: a shift of 14 bits
};

std::vector<Interval> randomIntervals(uint32_t seed, size_t n) {
  std::mt19937 random(seed);
  std::vector<Interval> intervals;
  for (size_t i = 0; i < n; i++) {
    // Narrow intervals of large totals, which shrink the range fastest,
    // among wide ones and binary ones. After normalisation the range is at
    // least 2^15, so no total may exceed that.
    const unsigned kind = random() % 4;
    const uint32_t total = kind == 0 ? 0 : kind == 1 ? 2 + random() % 300 : 20000 + random() % 12769;
    const uint32_t span = total == 0 ? 1u << 14 : total;
    const uint32_t low = random() % span;
    const uint32_t width = kind == 3 ? 1 : 1 + random() % (span - low);
    intervals.push_back({low, low + width, total});
  }
  return intervals;
}

void encodeAll(PpmRangeEncoder& encoder, const std::vector<Interval>& intervals) {
  for (const Interval& i : intervals) {
    if (i.total == 0) encoder.encodeShift(i.low, i.high, 14);
    else encoder.encode(i.low, i.high, i.total);
    encoder.normalise();
  }
  encoder.flush();
}

// Decodes the intervals from `at`; the decoder must end right after them.
void expectDecoded(const std::vector<uint8_t>& bytes, size_t at, size_t end, const std::vector<Interval>& intervals,
                   unsigned* cuts = nullptr) {
  ReferenceDecoder decoder(bytes, at);
  for (size_t n = 0; n < intervals.size(); n++) {
    const Interval& i = intervals[n];
    const uint32_t count = i.total == 0 ? decoder.countShift(14) : decoder.count(i.total);
    ASSERT_GE(count, i.low) << "interval " << n;
    ASSERT_LT(count, i.high) << "interval " << n;
    decoder.apply(i.low, i.high);
    decoder.normalise();
  }
  EXPECT_FALSE(decoder.overran());
  EXPECT_EQ(decoder.position(), end);
  if (cuts) *cuts = decoder.cuts();
}

TEST(PpmRangeEncoderTest, FlushPutsOutTheFourBytesOfLow) {
  std::vector<uint8_t> out;
  PpmRangeEncoder encoder;
  encoder.start(out);
  encoder.flush();
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 0, 0}));

  out.clear();
  encoder.start(out);
  encoder.encode(1, 2, 2);  // low = range = 0x7FFFFFFF: nothing settled yet
  encoder.normalise();
  EXPECT_TRUE(out.empty());
  encoder.flush();
  EXPECT_EQ(out, (std::vector<uint8_t>{0x7F, 0xFF, 0xFF, 0xFF}));
}

TEST(PpmRangeEncoderTest, ASettledTopByteGoesOutAtOnce) {
  std::vector<uint8_t> out;
  PpmRangeEncoder encoder;
  encoder.start(out);
  encoder.encode(0, 1, 256);  // [0, 0x00FFFFFF): the top byte is 0
  encoder.normalise();
  EXPECT_EQ(out, (std::vector<uint8_t>{0}));
  encoder.flush();
  EXPECT_EQ(out, (std::vector<uint8_t>{0, 0, 0, 0, 0}));
}

TEST(PpmRangeEncoderTest, ReferenceDecoderFindsEveryInterval) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const std::vector<Interval> intervals = randomIntervals(seed, 200000);
    std::vector<uint8_t> out;
    PpmRangeEncoder encoder;
    encoder.start(out);
    encodeAll(encoder, intervals);
    unsigned cuts = 0;
    expectDecoded(out, 0, out.size(), intervals, &cuts);
    EXPECT_GT(cuts, 0u) << "the range below 2^15 across a boundary never came up";
  }
}

TEST(PpmRangeEncoderTest, BlocksFollowEachOtherWithoutGaps) {
  // Each block starts a fresh coder right after the previous one's bytes;
  // a marker byte between the blocks is not consumed by any of them.
  std::vector<uint8_t> out;
  PpmRangeEncoder encoder;
  std::vector<std::vector<Interval>> blocks;
  std::vector<size_t> starts, ends;
  for (uint32_t seed = 10; seed < 16; seed++) {
    blocks.push_back(randomIntervals(seed, seed == 10 ? 0 : seed * 37));
    starts.push_back(out.size());
    encoder.start(out);
    encodeAll(encoder, blocks.back());
    ends.push_back(out.size());
    out.push_back(0xA5);
  }
  for (size_t b = 0; b < blocks.size(); b++) {
    SCOPED_TRACE(b);
    expectDecoded(out, starts[b], ends[b], blocks[b]);
  }
}

}  // namespace

}  // namespace vek::pack

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "compress/ppm_encoder.h"
#include "decode/ppm_model.h"
#include "ppm_test_data.h"

namespace vek::pack {

namespace {

// The decoder's input: the encoded bytes, and where it has read up to.
class BufferSource final : public vek::PpmByteSource {
 public:
  explicit BufferSource(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  uint8_t nextByte() override {
    if (position_ >= bytes_.size()) {
      overran_ = true;
      return 0;
    }
    return bytes_[position_++];
  }
  size_t position() const { return position_; }
  bool overran() const { return overran_; }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t position_ = 0;
  bool overran_ = false;
};

struct Block {
  bool newModel;
  unsigned order;
  unsigned memoryMiB;
  uint8_t escape;
  std::vector<uint8_t> data;
  uint8_t endCode = 0;
};

struct Encoded {
  std::vector<uint8_t> bytes;
  std::vector<size_t> ends;  // where each block's bytes end
};

Encoded encodeBlocks(const std::vector<Block>& blocks) {
  Encoded encoded;
  PpmEncoder encoder;
  for (const Block& block : blocks) {
    encoder.beginBlock(encoded.bytes, block.newModel, block.order, block.memoryMiB, block.escape);
    for (uint8_t byte : block.data) encoder.encodeByte(byte);
    encoder.endBlock(block.endCode);
    encoded.ends.push_back(encoded.bytes.size());
  }
  return encoded;
}

// Decodes a block's data the way the method's decoding loop does, up to its
// end code (-1 on a model error or an unexpected code). Stops a little past
// `expected` bytes, so that a decoder that never ends does not run away.
int decodeBlock(vek::PpmModel& model, BufferSource& source, uint32_t escape, size_t expected,
                std::vector<uint8_t>& out) {
  while (out.size() <= expected) {
    const int c = model.decodeByte(source);
    if (c < 0) return -1;
    if (static_cast<uint32_t>(c) != escape) {
      out.push_back(static_cast<uint8_t>(c));
      continue;
    }
    const int code = model.decodeByte(source);
    if (code < 0 || code == 3 || code == 4 || code == 5) return -1;
    if (code == 0 || code == 2) return code;
    out.push_back(static_cast<uint8_t>(c));
  }
  return -1;
}

// Encodes the blocks back to back and decodes them with the decoder's model:
// each block must give back its data and end code, and end exactly where its
// bytes end.
void expectRoundTrip(const std::vector<Block>& blocks) {
  const Encoded encoded = encodeBlocks(blocks);
  BufferSource source(encoded.bytes);
  vek::PpmModel model;
  uint32_t escape = 2;
  for (size_t b = 0; b < blocks.size(); b++) {
    SCOPED_TRACE("block " + std::to_string(b));
    ASSERT_TRUE(model.init(source, escape));
    EXPECT_EQ(escape, blocks[b].escape);
    std::vector<uint8_t> decoded;
    const int code = decodeBlock(model, source, escape, blocks[b].data.size(), decoded);
    size_t firstDifference = 0;
    while (firstDifference < decoded.size() && firstDifference < blocks[b].data.size() &&
           decoded[firstDifference] == blocks[b].data[firstDifference])
      firstDifference++;
    ASSERT_EQ(decoded.size(), blocks[b].data.size()) << "first difference at " << firstDifference;
    ASSERT_EQ(firstDifference, decoded.size());
    ASSERT_EQ(code, blocks[b].endCode);
    ASSERT_FALSE(source.overran());
    ASSERT_EQ(source.position(), encoded.ends[b]);
  }
}

TEST(PpmRoundTripTest, TextAndBinaryAtEachOrder) {
  for (unsigned order : {2u, 6u, 16u, 64u}) {
    SCOPED_TRACE(order);
    const std::vector<uint8_t> data = concatBytes({ppmTestText(order, 60000), ppmTestBinary(order, 40000)});
    expectRoundTrip({{true, order, 8, 2, data, 2}});
  }
}

TEST(PpmRoundTripTest, EveryByteValueAndTheEscapeByteItself) {
  for (uint8_t escape : {uint8_t{2}, uint8_t{0}, uint8_t{0xFF}, uint8_t{0x65}}) {
    SCOPED_TRACE(int{escape});
    const std::vector<uint8_t> data = concatBytes({ppmTestAllByteValues(), ppmTestEscapeHeavy(escape, escape)});
    expectRoundTrip({{true, 6, 1, escape, data, 2}});
  }
}

TEST(PpmRoundTripTest, EmptyAndSingleByteBlocks) {
  expectRoundTrip({{true, 4, 1, 2, {}, 0},
                   {false, 4, 1, 2, {2}, 0},
                   {false, 4, 1, 7, {7}, 0},
                   {false, 4, 1, 7, {}, 2}});
}

TEST(PpmRoundTripTest, ManyBlocksContinueOrRestartTheModel) {
  std::vector<Block> blocks = {
      {true, 6, 4, 2, ppmTestText(1, 20000)},
      {false, 6, 4, 2, ppmTestBinary(2, 10000)},
      {false, 6, 4, 0xE9, concatBytes({ppmTestEscapeHeavy(0xE9, 3), ppmTestText(3, 3000)})},
      {true, 2, 1, 0xE9, ppmTestAllByteValues()},
      {false, 2, 1, 0, concatBytes({ppmTestBinary(4, 5000), ppmTestEscapeHeavy(0, 4)})},
      {true, 64, 2, 2, ppmTestText(5, 30000)},
      {false, 64, 2, 2, {}},
      {true, 17, 3, 2, ppmTestText(6, 8000)},
      {false, 19, 3, 2, ppmTestBinary(7, 8000), 2},
  };
  // Short blocks, now and then with a new model; escapes 0, 1 and 2.
  for (uint32_t n = 0; n < 40; n++) {
    const uint8_t escape = static_cast<uint8_t>(n % 3);
    blocks.push_back({n % 7 == 6, 3 + n % 5, 1 + n % 3, escape, ppmTestText(100 + n, 500 + 97 * n)});
  }
  blocks.back().endCode = 2;
  expectRoundTrip(blocks);
}

TEST(PpmRoundTripTest, ModelMemoryRunsOutAndRestarts) {
  // Far more varied data than 1 MiB of model holds: within the first block
  // the model merges free blocks, takes units from the text area, runs out
  // and restarts, many times over.
  const std::vector<uint8_t> data = concatBytes(
      {ppmTestText(11, 300000), ppmTestBinary(12, 500000), ppmTestText(13, 200000), ppmTestBinary(14, 300000)});
  for (unsigned order : {2u, 6u, 16u, 64u}) {
    SCOPED_TRACE(order);
    expectRoundTrip({{true, order, 1, 2, data, 0}, {false, order, 1, 2, ppmTestText(15, 50000), 2}});
  }
}

}  // namespace

}  // namespace vek::pack

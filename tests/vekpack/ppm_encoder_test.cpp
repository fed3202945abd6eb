#include "compress/ppm_encoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "ppm_test_data.h"

namespace vek::pack {

namespace {

// The range-coded bytes of one block (its header left out).
std::vector<uint8_t> codedBody(PpmEncoder& encoder, const std::vector<uint8_t>& data, unsigned order,
                               unsigned memoryMiB) {
  std::vector<uint8_t> out;
  encoder.beginBlock(out, true, order, memoryMiB, 2);
  const size_t header = out.size();
  for (uint8_t byte : data) encoder.encodeByte(byte);
  encoder.endBlock(2);
  return {out.begin() + static_cast<std::ptrdiff_t>(header), out.end()};
}

std::vector<uint8_t> codedBody(const std::vector<uint8_t>& data, unsigned order, unsigned memoryMiB) {
  PpmEncoder encoder;
  return codedBody(encoder, data, order, memoryMiB);
}

TEST(PpmEncoderTest, MemorySizeMattersOnlyOnceItRunsOut) {
  // With memory to spare the model does not depend on its size; in 1 MiB
  // this input fills the text area (an eighth) more than twice, and the
  // model restarts.
  const std::vector<uint8_t> data = concatBytes({ppmTestText(21, 150000), ppmTestBinary(22, 250000)});
  const std::vector<uint8_t> ample = codedBody(data, 4, 64);
  EXPECT_EQ(codedBody(data, 4, 32), ample);
  EXPECT_NE(codedBody(data, 4, 1), ample);
}

TEST(PpmEncoderTest, ANewModelInUsedMemoryCodesAsInFreshMemory) {
  // The second model keeps the first one's memory block with all its
  // records; nothing of them may leak into the new model.
  const std::vector<uint8_t> first = ppmTestBinary(31, 300000);
  const std::vector<uint8_t> second = concatBytes({ppmTestText(32, 100000), ppmTestBinary(33, 100000)});
  PpmEncoder reused;
  codedBody(reused, first, 8, 1);
  EXPECT_EQ(codedBody(reused, second, 8, 1), codedBody(second, 8, 1));
}

TEST(PpmEncoderTest, TextCodesSmall) {
  // A sanity bound that a broken model (coding every byte near order 0)
  // would miss by far: this text's words repeat a lot.
  const std::vector<uint8_t> data = ppmTestText(41, 200000);
  EXPECT_LT(codedBody(data, 6, 8).size(), data.size() / 3);
}

}  // namespace

}  // namespace vek::pack

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "decode/ppm_model.h"
#include "ppm_buffer_source.h"

namespace vek {

// Drives the model from byte strings; reaches into its memory where a test
// needs the memory full.
class PpmModelTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kEscape = 2;

  // Bytes from a fixed generator: no structure for the model to find.
  static std::vector<uint8_t> noise(size_t count, uint32_t seed) {
    std::vector<uint8_t> bytes(count);
    for (auto& b : bytes) {
      seed = seed * 1103515245 + 12345;
      b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
  }

  static std::vector<uint8_t> withHeader(std::vector<uint8_t> header, const std::vector<uint8_t>& coded) {
    header.insert(header.end(), coded.begin(), coded.end());
    return header;
  }

  // Decodes until an error, the end of the input or `limit` bytes.
  static std::vector<int> decodeAll(PpmModel& model, PpmBufferSource& input, size_t limit) {
    std::vector<int> out;
    while (out.size() < limit && !input.exhausted()) {
      const int c = model.decodeByte(input);
      out.push_back(c);
      if (c < 0) break;
    }
    return out;
  }

  static void fillText(PpmModel& model) {
    while (model.memory_.textLimit() - model.memory_.textTop() > 1) model.memory_.appendText(0x61);
  }
  static void fillUnits(PpmModel& model) {
    while (model.memory_.allocContext() != 0) {
    }
  }
  static PpmRef textTop(const PpmModel& model) { return model.memory_.textTop(); }
  static PpmRef unitsHigh(const PpmModel& model) { return model.memory_.unitsHigh(); }
  static PpmRef memoryEnd(const PpmModel& model) { return model.memory_.memoryEnd(); }
  static uint32_t currentSymbols(const PpmModel& model) {
    return model.memory_.context(model.current_).symbols();
  }
  static uint8_t* mask(PpmModel& model) { return model.mask_; }
  static uint8_t& escapeStamp(PpmModel& model) { return model.escapeStamp_; }
};

namespace {

struct HeaderCase {
  const char* name;
  bool priorModel;  // started by flags 0xA4 and memory byte 1: order 5, 2 MiB
  std::vector<uint8_t> header;
  bool result;
  uint32_t order;
  uint32_t memoryMiB;
  uint32_t escape;
  size_t taken;  // header bytes read, then the four of the range decoder
};

TEST_F(PpmModelTest, BlockHeaderStartsOrContinuesAModel) {
  const HeaderCase cases[] = {
      {"order 2", false, {0xA1, 0x00}, true, 2, 1, kEscape, 2 + 4},
      {"order 16, 4 MiB", false, {0xAF, 0x03}, true, 16, 4, kEscape, 2 + 4},
      {"order 17 becomes 19", false, {0xB0, 0x00}, true, 19, 1, kEscape, 2 + 4},
      {"order 32 becomes 64, 16 MiB", false, {0xBF, 0x0F}, true, 64, 16, kEscape, 2 + 4},
      {"new escape byte", false, {0xE1, 0x00, 0x07}, true, 2, 1, 7, 3 + 4},
      {"order 1 fails", false, {0xA0, 0x00}, false, 0, 0, kEscape, 2 + 4},
      {"continuation without a model", false, {0x80}, false, 0, 0, kEscape, 1},
      {"escape without a model", false, {0xC0, 0x09}, false, 0, 0, kEscape, 1},
      {"continuation", true, {0x80}, true, 5, 2, kEscape, 1 + 4},
      {"continuation with an escape byte", true, {0xC0, 0x09}, true, 5, 2, 9, 2 + 4},
      {"order 1 frees the model", true, {0xA0, 0x00}, false, 0, 0, kEscape, 2 + 4},
      {"new model of another size", true, {0xA2, 0x00}, true, 3, 1, kEscape, 2 + 4},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.name);
    PpmModel model;
    uint32_t escape = kEscape;
    if (c.priorModel) {
      PpmBufferSource prior({0xA4, 0x01, 0, 0, 0, 0});
      ASSERT_TRUE(model.init(prior, escape));
    }
    PpmBufferSource input(withHeader(c.header, {0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(model.init(input, escape), c.result);
    EXPECT_EQ(input.taken(), c.taken);
    EXPECT_EQ(escape, c.escape);
    EXPECT_EQ(model.memorySize(), c.memoryMiB << 20);
    if (c.result) {
      EXPECT_EQ(model.order(), c.order);
      EXPECT_EQ(model.decodeByte(input), 0);
    } else {
      EXPECT_EQ(model.decodeByte(input), -1);
    }
  }
}

TEST_F(PpmModelTest, ZeroCodeBytesAlwaysDecodeTheLikeliestSymbol) {
  // The count stays 0: every context gives its first symbol, which for a
  // fresh model is 0, through ever longer contexts.
  for (uint8_t flags : {0xA1, 0xA5, 0xBF}) {
    PpmModel model;
    uint32_t escape = kEscape;
    PpmBufferSource input({flags, 0x00});
    ASSERT_TRUE(model.init(input, escape));
    for (int i = 0; i < 100000; i++) ASSERT_EQ(model.decodeByte(input), 0) << "byte " << i;
  }
}

TEST_F(PpmModelTest, AFreshModelsFirstByteIsTheCountAmongItsEqualSymbols) {
  // 256 symbols of frequency 1 and a sum of 257: the range is cut into
  // 257 parts of 0xFF00FF, the last of which is the escape from the root.
  struct Case {
    uint32_t code;
    int byte;
  };
  for (const Case c : {Case{0, 0}, {0xFF00FFu, 1}, {0x41 * 0xFF00FFu + 0x1234, 0x41}, {0xFF * 0xFF00FFu, 0xFF},
                       {0x100 * 0xFF00FFu, -1}}) {
    PpmModel model;
    uint32_t escape = kEscape;
    PpmBufferSource input({0xA1, 0x00, static_cast<uint8_t>(c.code >> 24), static_cast<uint8_t>(c.code >> 16),
                           static_cast<uint8_t>(c.code >> 8), static_cast<uint8_t>(c.code)});
    ASSERT_TRUE(model.init(input, escape));
    EXPECT_EQ(model.decodeByte(input), c.byte) << std::hex << c.code;
  }
}

TEST_F(PpmModelTest, ACountAtTheTotalIsAnError) {
  PpmModel model;
  uint32_t escape = kEscape;
  // 0xFFFFFFFF / (0xFFFFFFFF / 257) is the root's total, 257.
  PpmBufferSource input({0xA1, 0x00, 0xFF, 0xFF, 0xFF, 0xFF});
  ASSERT_TRUE(model.init(input, escape));
  EXPECT_EQ(model.decodeByte(input), -1);
}

TEST_F(PpmModelTest, ArbitraryBytesDecodeTheSameWayEveryTime) {
  for (uint32_t seed = 0; seed < 64; seed++) {
    SCOPED_TRACE(seed);
    const std::vector<uint8_t> header = {static_cast<uint8_t>(0xA1 + seed % 31), static_cast<uint8_t>(seed % 3)};
    const std::vector<uint8_t> bytes = withHeader(header, noise(20000, seed));
    std::vector<int> runs[2];
    for (auto& run : runs) {
      PpmModel model;
      uint32_t escape = kEscape;
      PpmBufferSource input(bytes);
      ASSERT_TRUE(model.init(input, escape));
      run = decodeAll(model, input, 1u << 20);
    }
    EXPECT_EQ(runs[0], runs[1]);
  }
}

TEST_F(PpmModelTest, ANewModelInAKeptBlockDecodesAsInAFreshOne) {
  // What an earlier model left in the block must not show.
  for (uint32_t seed = 0; seed < 16; seed++) {
    SCOPED_TRACE(seed);
    const std::vector<uint8_t> header = {static_cast<uint8_t>(0xA3 + seed), 0x00};
    const std::vector<uint8_t> second = withHeader(header, noise(20000, seed + 100));
    PpmModel reused;
    uint32_t escape = kEscape;
    PpmBufferSource first(withHeader({0xBF, 0x00}, noise(20000, seed)));
    ASSERT_TRUE(reused.init(first, escape));
    decodeAll(reused, first, 1u << 20);
    PpmBufferSource again(second);
    ASSERT_TRUE(reused.init(again, escape));
    PpmModel fresh;
    PpmBufferSource once(second);
    ASSERT_TRUE(fresh.init(once, escape));
    EXPECT_EQ(decodeAll(reused, again, 1u << 20), decodeAll(fresh, once, 1u << 20));
  }
}

TEST_F(PpmModelTest, ResetLeavesAFreshModelOfOrderTwoInOneMebibyte) {
  const std::vector<uint8_t> coded = noise(20000, 7);
  PpmModel fresh;
  uint32_t escape = kEscape;
  PpmBufferSource once(withHeader({0xA1, 0x00}, coded));
  ASSERT_TRUE(fresh.init(once, escape));

  PpmModel model;
  PpmBufferSource broken({0xAF, 0x07, 0xFF, 0xFF, 0xFF, 0xFF});
  ASSERT_TRUE(model.init(broken, escape));
  ASSERT_EQ(model.decodeByte(broken), -1);
  model.reset();
  EXPECT_EQ(model.order(), 2u);
  EXPECT_EQ(model.memorySize(), 1u << 20);
  // The next block continues the reset model with a fresh range decoder.
  PpmBufferSource again(withHeader({0x80}, coded));
  ASSERT_TRUE(model.init(again, escape));
  EXPECT_EQ(decodeAll(model, again, 1u << 20), decodeAll(fresh, once, 1u << 20));
}

TEST_F(PpmModelTest, AFullTextAreaRestartsTheModelAndClearsTheMask) {
  PpmModel model;
  uint32_t escape = kEscape;
  PpmBufferSource input({0xA5, 0x00, 0, 0, 0, 0});
  ASSERT_TRUE(model.init(input, escape));
  fillText(model);
  // Masks left from escapes of this stamp.
  std::memset(mask(model), 9, 256);
  escapeStamp(model) = 9;
  // The first byte of a model goes to the text area, which is full now.
  EXPECT_EQ(model.decodeByte(input), 0);
  EXPECT_EQ(textTop(model), 0u);
  EXPECT_EQ(currentSymbols(model), 256u);
  EXPECT_EQ(escapeStamp(model), 1);
  EXPECT_EQ(std::vector<uint8_t>(mask(model), mask(model) + 256), std::vector<uint8_t>(256, 0));
  // Decoding goes on as in a fresh model.
  EXPECT_EQ(model.decodeByte(input), 0);
  EXPECT_EQ(textTop(model), 1u);
}

TEST_F(PpmModelTest, UnitsRunningOutRestartTheModel) {
  PpmModel model;
  uint32_t escape = kEscape;
  PpmBufferSource input({0xA5, 0x00, 0, 0, 0, 0});
  ASSERT_TRUE(model.init(input, escape));
  fillUnits(model);
  // The first byte only goes to the text; the second needs a context.
  EXPECT_EQ(model.decodeByte(input), 0);
  EXPECT_EQ(textTop(model), 1u);
  EXPECT_EQ(model.decodeByte(input), 0);
  EXPECT_EQ(textTop(model), 0u);
  EXPECT_EQ(currentSymbols(model), 256u);
  // Only the root is taken from the units.
  EXPECT_EQ(unitsHigh(model), memoryEnd(model) - PpmMemory::kUnitSize);
  for (int i = 0; i < 1000; i++) ASSERT_EQ(model.decodeByte(input), 0);
}

}  // namespace

}  // namespace vek

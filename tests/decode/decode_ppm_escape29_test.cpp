// PPMd blocks written by the writer's context-model encoder, with every
// escape code. The encoder sends only data, the literal escape and the
// block ends; the other codes (runs, matches, filter code) are written by
// coding the block with a stand-in escape byte that none of its bytes
// holds and then putting the wanted escape byte into the block header,
// which the model itself never reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "compress/filter_program29.h"
#include "compress/filter_transform29.h"
#include "compress/ppm_encoder.h"
#include "decode_fixture.h"
#include "script29.h"

namespace vek {

namespace {

constexpr unsigned kOrder = 6;
constexpr unsigned kMemoryMiB = 1;

// One PPMd block of symbols as the decoder sees them, escape codes and all.
class PpmBlock {
 public:
  // `escape` is the escape byte the decoder will use; `standIn` the one the
  // encoder codes with: neither may occur among the symbols except where an
  // escape is meant.
  PpmBlock(uint8_t escape, uint8_t standIn) : escape_(escape), standIn_(standIn) {}

  void symbols(const std::vector<uint8_t>& bytes) { symbols_.insert(symbols_.end(), bytes.begin(), bytes.end()); }
  void escaped(const std::vector<uint8_t>& bytes) {
    symbols_.push_back(escape_);
    symbols(bytes);
  }
  // The block coded with a new model and ended with the encoder's own end
  // code, which the decoder never reaches when the symbols end the data.
  std::vector<uint8_t> bytes() const {
    pack::PpmEncoder encoder;
    std::vector<uint8_t> out;
    encoder.beginBlock(out, true, kOrder, kMemoryMiB, standIn_);
    // Flags, memory, then the escape byte.
    EXPECT_EQ(out.size() >= 3 ? out[2] : -1, standIn_);
    for (uint8_t symbol : symbols_) {
      EXPECT_NE(symbol, standIn_) << "the stand-in escape among the symbols";
      encoder.encodeByte(symbol);
    }
    encoder.endBlock(2);
    out[2] = escape_;
    return out;
  }

 private:
  uint8_t escape_;
  uint8_t standIn_;
  std::vector<uint8_t> symbols_;
};

// A byte value that none of `used` holds.
uint8_t unusedByte(const std::vector<uint8_t>& used, uint8_t after = 0) {
  for (uint32_t b = after + 1u; b < 256; b++) {
    if (std::find(used.begin(), used.end(), static_cast<uint8_t>(b)) == used.end()) return static_cast<uint8_t>(b);
  }
  ADD_FAILURE() << "every byte value is used";
  return 0;
}

std::vector<uint8_t> text(const char* words) { return std::vector<uint8_t>(words, words + std::strlen(words)); }

class DecodePpmEscape29Test : public DecodeTest {
 protected:
  void SetUp() override { decoder.prepareWindow(0x40000, false); }
};

TEST_F(DecodePpmEscape29Test, EveryEscapeCode) {
  std::vector<uint8_t> data;
  for (int i = 0; i < 40; i++) {
    const std::string line = "line " + std::to_string(i * 37 % 101) + ", ";
    data.insert(data.end(), line.begin(), line.end());
  }
  // Both above the text's bytes and the codes' values below.
  const uint8_t escape = unusedByte(data, 0x80);
  const uint8_t standIn = unusedByte(data, escape);
  PpmBlock block(escape, standIn);
  std::vector<uint8_t> want;
  block.symbols(data);
  want.insert(want.end(), data.begin(), data.end());
  block.escaped({4, 0, 0, 20, 3});  // distance 22, 35 bytes
  appendMatch(want, 35, 22);
  block.escaped({4, 0, 1, 0, 0});  // distance 258, 32 bytes
  appendMatch(want, 32, 258);
  block.escaped({1});  // the escape byte itself
  want.push_back(escape);
  block.escaped({77});  // any code without a meaning of its own: the same
  want.push_back(escape);
  block.symbols({'x'});
  want.push_back('x');
  block.escaped({5, 0});  // a run of 4 at distance 1
  appendMatch(want, 4, 1);
  block.escaped({5, 255});  // the longest run
  appendMatch(want, 259, 1);
  block.symbols({'!', '?'});
  want.insert(want.end(), {'!', '?'});
  block.escaped({2});  // the end of the entry's data
  block.symbols(text("never decoded"));
  Stream29 s;
  s.ppmBytes(block.bytes());
  EXPECT_EQ(decode(s.takeEntry(), want.size() + 100, false, 29), want);
}

// Filter code from the model's bytes, as long as one length byte can say.
TEST_F(DecodePpmEscape29Test, FilterCodeFromTheModel) {
  std::vector<uint8_t> code(600, 0x90);
  for (size_t i = 3; i + 5 <= code.size(); i += 23) {
    code[i] = 0xE8;
    const uint32_t target = static_cast<uint32_t>(i * 7 + 100);
    std::memcpy(&code[i + 1], &target, 4);
  }
  const std::vector<uint8_t> prefix = text("before the code: ");
  std::vector<uint8_t> encoded = code;
  pack::forwardE8Std29(encoded.data(), encoded.size(), static_cast<uint32_t>(prefix.size()), false);
  FilterCode filter;
  filter.blockStart = 0;
  filter.hasLength = true;
  filter.blockLength = static_cast<uint32_t>(code.size());
  filter.program = pack::standardFilterProgram29(StdE8);
  const std::vector<uint8_t> filterBytes = filter.bytes();
  ASSERT_GT(filterBytes.size(), 6u);
  ASSERT_LT(filterBytes.size(), 7u + 256u);

  std::vector<uint8_t> used = prefix;
  used.insert(used.end(), encoded.begin(), encoded.end());
  used.insert(used.end(), filterBytes.begin(), filterBytes.end());
  const uint8_t first = filter.first() | 6;  // a length byte follows
  used.push_back(first);
  used.push_back(static_cast<uint8_t>(filterBytes.size() - 7));
  used.insert(used.end(), {2, 3});  // the escape codes
  const uint8_t escape = unusedByte(used, 2);
  const uint8_t standIn = unusedByte(used, escape);
  PpmBlock block(escape, standIn);
  block.symbols(prefix);
  block.escaped({3, first, static_cast<uint8_t>(filterBytes.size() - 7)});
  block.symbols(filterBytes);
  block.symbols(encoded);
  block.escaped({2});
  Stream29 s;
  s.ppmBytes(block.bytes());
  std::vector<uint8_t> want = prefix;
  want.insert(want.end(), code.begin(), code.end());
  EXPECT_EQ(decode(s.takeEntry(), want.size(), false, 29), want);
}

// Matches of a PPMd block leave the repeated distances and the last length
// of the LZ blocks as they were: the next solid entry's LZ block uses them.
TEST_F(DecodePpmEscape29Test, PpmdMatchesLeaveTheRepeatedDistances) {
  Script29 s;
  s.stream.tables();
  s.literals(noiseBytes(400, 1));
  s.match(17, 300);
  s.match(11, 90);
  s.stream.endOfBlock(Stream29::BlockEnd::NewTables);
  PpmBlock block(0xFD, 0xFE);
  block.symbols({'a', 'b', 'c'});
  block.escaped({4, 0, 0, 1, 10});  // distance 3, 42 bytes
  block.escaped({5, 6});
  block.escaped({2});
  s.stream.ppmBytes(block.bytes());
  std::vector<uint8_t> want = s.want;
  want.insert(want.end(), {'a', 'b', 'c'});
  appendMatch(want, 42, 3);
  appendMatch(want, 10, 1);
  ASSERT_EQ(decode(s.stream.takeEntry(), want.size(), false, 29), want);

  Script29 next;
  next.want = want;
  std::copy(std::begin(s.rep), std::end(s.rep), next.rep);
  next.lastLength = s.lastLength;
  next.stream.tables();
  next.repeatLast();
  next.repMatch(1, 20);
  next.stream.endOfBlock(Stream29::BlockEnd::EntryEnds);
  EXPECT_EQ(decode(next.stream.takeEntry(), next.want.size() - want.size(), true, 29), next.since(want.size()));
}

// Text through the encoder as it is, escape bytes included; an LZ table set
// after the block, then the model goes on in a second block; the entry
// ends with the encoder's end code and the next solid entry starts with a
// block header that keeps the model.
TEST_F(DecodePpmEscape29Test, BlocksOfTheEncoderBetweenLzBlocksAndEntries) {
  std::vector<uint8_t> words;
  for (int i = 0; i < 300; i++) {
    const std::vector<uint8_t> line = text(i % 3 == 0 ? "the escape \x02 byte; " : "some text, ");
    words.insert(words.end(), line.begin(), line.end());
  }
  pack::PpmEncoder encoder;
  Script29 s;
  s.stream.tables();
  s.literals(noiseBytes(100, 2));
  s.match(30, 50);
  s.stream.endOfBlock(Stream29::BlockEnd::NewTables);
  std::vector<uint8_t> out;
  encoder.beginBlock(out, true, 8, 2, 2);
  for (uint8_t b : words) encoder.encodeByte(b);
  encoder.endBlock(0);
  s.stream.ppmBytes(out);
  s.want.insert(s.want.end(), words.begin(), words.end());
  s.stream.tables();
  s.repeatLast();
  s.literals({1, 2, 3});
  s.stream.endOfBlock(Stream29::BlockEnd::NewTables);
  out.clear();
  encoder.beginBlock(out, false, 8, 2, 0x40);  // the same model, another escape byte
  for (uint8_t b : text("more @ text")) encoder.encodeByte(b);
  encoder.endBlock(2);
  s.stream.ppmBytes(out);
  const std::vector<uint8_t> more = text("more @ text");
  s.want.insert(s.want.end(), more.begin(), more.end());
  ASSERT_EQ(decode(s.stream.takeEntry(), s.want.size(), false, 29), s.want);

  out.clear();
  encoder.beginBlock(out, false, 8, 2, 0x40);
  for (uint8_t b : words) encoder.encodeByte(b);
  encoder.endBlock(2);
  EXPECT_EQ(decode(out, words.size(), true, 29), words);
}

// The longest PPMd match into exactly its length of free room before the
// unwritten data: the window is written out first.
TEST_F(DecodePpmEscape29Test, LongestMatchIntoTheLastFreeBytesKeepsTheWindow) {
  constexpr uint32_t kWindow = 0x100000;
  decoder.prepareWindow(kWindow, false);
  Script29 s;
  s.stream.tables();
  s.literals(noiseBytes(0x1000, 3));
  s.fillTo(kWindow - 287 - 300 - 258, 0x1000);
  s.literals(noiseBytes(kWindow - 287 - 300 - s.want.size(), 4));
  s.match(258, 0x1000);
  s.match(42, 0x1000);
  ASSERT_EQ(s.want.size(), kWindow - 287);
  s.stream.endOfBlock(Stream29::BlockEnd::NewTables);
  PpmBlock block(0xFD, 0xFA);
  block.escaped({4, 0, 0x0F, 0xFE, 255});  // distance 0x1000, 287 bytes
  block.symbols({'e', 'n', 'd'});
  block.escaped({2});
  s.stream.ppmBytes(block.bytes());
  std::vector<uint8_t> want = s.want;
  appendMatch(want, 287, 0x1000);
  want.insert(want.end(), {'e', 'n', 'd'});
  const std::vector<uint8_t> got = decode(s.stream.takeEntry(), want.size(), false, 29);
  ASSERT_EQ(got.size(), want.size());
  EXPECT_TRUE(got == want);
}

}  // namespace

}  // namespace vek

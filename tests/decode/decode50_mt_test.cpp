// The decoder on several threads against the decoder on one: the same
// streams, made by the archive writer's compressor or by hand, must come
// out byte for byte the same, and the same as what went in.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "compress/stream_compressor.h"
#include "decode/decoder.h"
#include "decode_fixture.h"
#include "memory_source.h"
#include "script50.h"

namespace vek {

namespace {

using Bytes = std::vector<uint8_t>;

uint32_t nextRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

// Words from a small vocabulary: many short and long repeats.
Bytes textLike(size_t size, uint32_t seed) {
  std::vector<std::string> words;
  for (int i = 0; i < 400; i++) {
    std::string word;
    for (uint32_t n = 2 + nextRandom(seed) % 8; n > 0; n--) word += static_cast<char>('a' + nextRandom(seed) % 26);
    words.push_back(word);
  }
  Bytes text;
  while (text.size() < size) {
    const std::string& word = words[nextRandom(seed) % words.size()];
    text.insert(text.end(), word.begin(), word.end());
    text.push_back(nextRandom(seed) % 12 == 0 ? '\n' : ' ');
  }
  text.resize(size);
  return text;
}

// Code-like bytes with a relative call every few bytes, for the x86 filters.
Bytes programLike(size_t size, uint32_t seed) {
  Bytes code;
  while (code.size() < size) {
    for (uint32_t n = nextRandom(seed) % 12; n > 0; n--) code.push_back(static_cast<uint8_t>(0x40 + nextRandom(seed) % 16));
    code.push_back(0xE8);
    const uint32_t target = nextRandom(seed) % 0x8000 - static_cast<uint32_t>(code.size());
    for (int i = 0; i < 4; i++) code.push_back(static_cast<uint8_t>(target >> (8 * i)));
  }
  code.resize(size);
  return code;
}

// Text with runs of noise: between a third and a half of it barely packs.
Bytes mixed(size_t size, uint32_t seed) {
  Bytes data = textLike(size, seed);
  for (size_t at = 0; at + 4096 < size; at += 12288) {
    const Bytes noise = noiseBytes(4096, seed + static_cast<uint32_t>(at));
    std::copy(noise.begin(), noise.end(), data.begin() + static_cast<ptrdiff_t>(at));
  }
  return data;
}

struct Packed {
  std::vector<Bytes> entries;  // each entry's packed stream
  std::vector<Bytes> plain;
};

Packed compress(const std::vector<Bytes>& entries, unsigned level, uint32_t window, bool solid,
                const pack::FilterPlan& filter = pack::FilterPlan()) {
  pack::StreamCompressor packer(level, window);
  Packed packed;
  for (size_t i = 0; i < entries.size(); i++) {
    packer.beginEntry(entries[i].size(), solid && i > 0, filter);
    packer.write(entries[i].data(), entries[i].size());
    packer.finishEntry();
    packed.entries.push_back(std::move(packer.output()));
    packer.output().clear();
    packed.plain.push_back(entries[i]);
  }
  return packed;
}

// Decodes the entries one after another with one decoder, as a run does.
// Entries of any size take the threaded path unless a minimum is given.
std::vector<Bytes> decodeAll(const std::vector<Bytes>& packed, const std::vector<size_t>& sizes,
                             uint32_t window, bool solid, uint32_t threads, uint64_t threadedMinSize = 0) {
  Decoder decoder;
  decoder.threadCount = threads;
  decoder.threadedMinSize = threadedMinSize;
  decoder.prepareWindow(window, false);
  std::vector<Bytes> out;
  for (size_t i = 0; i < packed.size(); i++) {
    MemorySource source(packed[i]);
    VectorSink sink;
    decoder.expectedSize = sizes[i];
    decoder.decode(source, sink, 50, solid && i > 0);
    out.push_back(std::move(sink.bytes));
  }
  return out;
}

std::vector<size_t> sizesOf(const std::vector<Bytes>& entries) {
  std::vector<size_t> sizes;
  for (const Bytes& entry : entries) sizes.push_back(entry.size());
  return sizes;
}

// One thread gives back the input; two and three give the same bytes.
void expectSameOnAllThreadCounts(const Packed& packed, uint32_t window, bool solid) {
  const std::vector<size_t> sizes = sizesOf(packed.plain);
  const std::vector<Bytes> single = decodeAll(packed.entries, sizes, window, solid, 1);
  for (size_t i = 0; i < single.size(); i++) ASSERT_TRUE(single[i] == packed.plain[i]) << "entry " << i;
  for (uint32_t threads : {2u, 3u}) {
    const std::vector<Bytes> several = decodeAll(packed.entries, sizes, window, solid, threads);
    for (size_t i = 0; i < single.size(); i++) {
      EXPECT_TRUE(several[i] == single[i]) << threads << " threads, entry " << i;
    }
  }
}

struct LevelCase {
  unsigned level;
  uint32_t window;
  bool solid;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << "-m" << c.level << ", window " << (c.window >> 10) << " KiB" << (c.solid ? ", solid" : "");
}

class MtLevelTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(MtLevelTest, CompressedEntriesDecodeAlike) {
  const LevelCase c = GetParam();
  // The second entry repeats part of the first: in a solid run it is
  // mostly matches into the previous entry.
  Bytes first = mixed(1200000, c.level);
  Bytes second(first.begin() + 1000, first.begin() + 300000);
  const Bytes tail = textLike(200000, 99);
  second.insert(second.end(), tail.begin(), tail.end());
  expectSameOnAllThreadCounts(compress({first, second, textLike(3000, 7)}, c.level, c.window, c.solid), c.window,
                              c.solid);
}

INSTANTIATE_TEST_SUITE_P(Levels, MtLevelTest,
                         ::testing::Values(LevelCase{1, 0x40000, false}, LevelCase{1, 4u << 20, true},
                                           LevelCase{2, 0x40000, true}, LevelCase{2, 4u << 20, false},
                                           LevelCase{3, 0x40000, false}, LevelCase{3, 32u << 20, true},
                                           LevelCase{4, 4u << 20, true}, LevelCase{4, 0x40000, false},
                                           LevelCase{5, 0x40000, true}, LevelCase{5, 4u << 20, false}),
                         [](const ::testing::TestParamInfo<LevelCase>& info) {
                           char name[32];
                           std::snprintf(name, sizeof name, "m%u_%uK%s", info.param.level,
                                         info.param.window >> 10, info.param.solid ? "_solid" : "");
                           return std::string(name);
                         });

TEST(MtDecodeTest, FilteredEntriesDecodeAlike) {
  const struct {
    FilterKind kind;
    uint8_t channels;
    uint32_t window;
  } kCases[] = {{KindE8, 0, 0x40000}, {KindE8E9, 0, 4u << 20}, {KindArm, 0, 4u << 20},
                {KindDelta, 4, 0x40000}, {KindDelta, 3, 4u << 20}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    pack::FilterPlan filter;
    filter.enabled = true;
    filter.kind = c.kind;
    filter.channels = c.channels;
    filter.blockSize = c.window / 4 / 12 * 12;
    const Bytes data = c.kind == KindDelta ? mixed(900000, 5) : programLike(900000, 6);
    expectSameOnAllThreadCounts(compress({data, programLike(100000, 8)}, 2, c.window, true, filter), c.window, true);
  }
}

// More than one 4 MiB chunk of packed data: blocks run past a chunk's end
// and are finished after the next read.
TEST(MtDecodeTest, PackedDataLongerThanAChunk) {
  Bytes data = noiseBytes(5000000, 3);
  const Bytes text = textLike(1000000, 4);
  data.insert(data.begin() + 2000000, text.begin(), text.end());
  const Packed packed = compress({data}, 1, 4u << 20, false);
  ASSERT_GT(packed.entries[0].size(), 4u << 20);
  expectSameOnAllThreadCounts(packed, 4u << 20, false);
}

// With the usual minimum, a solid run goes from one path to the other
// between entries: small entries on one thread, a large one on several.
TEST(MtDecodeTest, SolidRunAcrossTheThreadedMinimum) {
  const Bytes large = mixed(Decoder::kThreadedMinSize + 500000, 2);
  const Bytes small(large.begin() + 7000, large.begin() + 90000);
  const Packed packed = compress({small, large, small, textLike(5000, 3)}, 1, 4u << 20, true);
  const std::vector<size_t> sizes = sizesOf(packed.plain);
  const std::vector<Bytes> several = decodeAll(packed.entries, sizes, 4u << 20, true, 2, Decoder::kThreadedMinSize);
  for (size_t i = 0; i < sizes.size(); i++) EXPECT_TRUE(several[i] == packed.plain[i]) << "entry " << i;
}

// The output is complete in the middle of the data, while the blocks after
// it are being decoded already: decoding stops where one thread stops.
TEST(MtDecodeTest, OutputCompleteBeforeTheDataEnds) {
  const Packed packed = compress({mixed(3000000, 1)}, 1, 0x40000, false);
  for (size_t wanted : {size_t{1}, size_t{70000}, size_t{1500000}}) {
    SCOPED_TRACE(wanted);
    const std::vector<Bytes> single = decodeAll(packed.entries, {wanted}, 0x40000, false, 1);
    ASSERT_GE(single[0].size(), wanted);
    for (uint32_t threads : {2u, 3u}) {
      EXPECT_TRUE(decodeAll(packed.entries, {wanted}, 0x40000, false, threads)[0] == single[0]) << threads;
    }
  }
}

// A damaged block that claims more data than the entry has: one thread
// decodes while its reader stands at the data's end, and so must several.
TEST(MtDecodeTest, SymbolReadAtTheEndOfTheData) {
  const Bytes packed = {0xc2, 0x80, 0x18, 0x44, 0x32, 0x3f, 0xb3, 0x28, 0xff, 0x71, 0xdc, 0x2f, 0x04, 0x4d, 0x9b, 0x7b, 0xc2, 0x80, 0x0c, 0x00, 0x19, 0xc1, 0x31, 0xe9, 0xc8, 0x80};
  const std::vector<size_t> sizes = {3200};
  const Bytes single = decodeAll({packed}, sizes, 0x40000, false, 1)[0];
  EXPECT_TRUE(decodeAll({packed}, sizes, 0x40000, false, 2)[0] == single) << single.size();
}

// Hand-made streams for what the compressor does not make on purpose.
class MtScriptTest : public ::testing::Test {
 protected:
  Bytes decodeWith(const Script50& script, uint32_t threads, uint32_t window = 0x40000) {
    Decoder decoder;
    decoder.threadCount = threads;
    decoder.threadedMinSize = 0;
    decoder.prepareWindow(window, false);
    MemorySource source(script.stream.bytes());
    VectorSink sink;
    decoder.expectedSize = script.want.size();
    decoder.decode(source, sink, 50, false);
    return sink.bytes;
  }
  void expectAlike(const Script50& script, uint32_t window = 0x40000) {
    EXPECT_TRUE(decodeWith(script, 1, window) == script.want);
    for (uint32_t threads : {2u, 3u}) {
      EXPECT_TRUE(decodeWith(script, threads, window) == script.want) << threads;
    }
  }
};

// The longest match can end exactly where the bytes not yet written out
// begin, in a replayed block and in one decoded straight into the window.
TEST_F(MtScriptTest, ALongestMatchEndingAtTheUnwrittenDataIsWrittenOut) {
  const uint32_t window = 0x100000;
  const uint32_t distance = 0x40001;
  const uint32_t longest = Script50::longestMatch(distance);
  for (uint32_t blockSize : {0x10000u, window}) {
    Script50 s;
    s.stream.tables();
    for (uint32_t left = window - longest; left > 0;) {
      const uint32_t n = std::min(left, blockSize);
      s.literals(noiseBytes(n, left));
      left -= n;
      if (left > 0) s.stream.endBlock({.last = false});
    }
    s.match(longest, distance);
    s.literals(noiseBytes(3000, 8));
    s.stream.endBlock();
    expectAlike(s, window);
  }
}

// A block without tables goes on with the tables of the block before it,
// whichever slot and pass that block was decoded in.
TEST_F(MtScriptTest, BlocksWithoutTablesUseThePreviousBlocksTables) {
  Script50 s;
  for (uint32_t block = 0; block < 14; block++) {
    if (block % 3 != 2) {
      Tables50 tables;
      // Each set of tables a different code: literals 0 to 127 shorter,
      // or the others.
      for (uint32_t symbol = 0; symbol < 256; symbol++) {
        tables.main[symbol] = static_cast<uint8_t>((symbol < 128) == (block % 2 == 0) ? 8 : 10);
      }
      s.stream.tables(tables);
    }
    // Enough for the block to be handed out alone; the literal codes
    // decide the bytes.
    for (uint32_t n = 0; n < 40; n++) {
      s.literals(noiseBytes(40, block * 100 + n));
      s.match(30, 17 + n);
    }
    s.stream.endBlock({.last = block == 13});
  }
  expectAlike(s);
}

// A block above 384 KiB is decoded straight into the window; the small
// blocks after it, one without tables of its own, go back to the workers.
TEST_F(MtScriptTest, LargeBlockAndTheBlocksAfterIt) {
  Script50 s;
  s.stream.tables();
  s.literals(noiseBytes(1000, 1));
  s.stream.endBlock({.last = false});
  s.stream.tables();
  s.literals(noiseBytes(420000, 2));
  s.match(4000, 149000);
  s.stream.endBlock({.last = false});
  s.literals(noiseBytes(2000, 3));
  s.repMatch(0, 500);
  s.stream.endBlock({.last = false});
  s.stream.tables();
  s.literals(noiseBytes(1000, 4));
  s.stream.endBlock();
  ASSERT_GT(s.stream.bytes().size(), 0x60000u);
  expectAlike(s);
}

// Large and small blocks in turn past a 4 MiB chunk: the blocks that
// continue past the chunk's end are both kinds, and a pass with a large
// block reads the next data only after its replay.
TEST_F(MtScriptTest, LargeAndSmallBlocksPastAChunk) {
  Script50 s;
  for (uint32_t block = 0; block < 24; block++) {
    s.stream.tables();
    s.literals(noiseBytes(block % 2 == 0 ? 420000 : 3000 + 100 * block, 10 + block));
    s.match(300, 2000 + block);
    s.stream.endBlock({.last = block == 23});
  }
  ASSERT_GT(s.stream.bytes().size(), 4u << 20);
  expectAlike(s);
}

// Small blocks through several chunks: a pass that runs out of data reads
// the rest into the other chunk while the blocks before it are still
// decoded from the first, and the chunks take turns. Blocks of many sizes
// end near each chunk's end; some have no tables of their own.
TEST_F(MtScriptTest, SmallBlocksThroughSeveralChunks) {
  Script50 s;
  const uint32_t blocks = 150;
  for (uint32_t block = 0; block < blocks; block++) {
    if (block % 7 != 3) s.stream.tables();
    s.literals(noiseBytes(60000 + 977 * (block % 41), 20 + block));
    s.match(200, 50000 + 13 * block);
    s.stream.endBlock({.last = block == blocks - 1});
  }
  ASSERT_GT(s.stream.bytes().size(), 12u << 20);
  expectAlike(s, 4u << 20);
}

// A block that ends in the last bytes of a chunk: decoding stops short of
// the data's end, so it is finished only after the next read, from the
// chunk it was handed out from.
TEST_F(MtScriptTest, BlockEndingJustBeforeAChunksEnd) {
  const size_t chunk = 4u << 20;
  Script50 start;
  while (start.stream.bytes().size() + 150000 < chunk) {
    start.stream.tables();
    start.literals(noiseBytes(100000, static_cast<uint32_t>(start.want.size())));
    start.stream.endBlock({.last = false});
  }
  // What a block of the default tables and no literals takes.
  Script50 empty = start;
  empty.stream.tables();
  empty.stream.endBlock({.last = false});
  const size_t overhead = empty.stream.bytes().size() - start.stream.bytes().size();
  for (size_t before : {0, 1, 8, 15, 16, 17, 40}) {
    // Literals take 9 bits each; the header's size field grows by a byte.
    const size_t room = chunk - before - start.stream.bytes().size() - overhead - 1;
    for (size_t literals = room * 8 / 9; ; literals++) {
      Script50 s = start;
      s.stream.tables();
      s.literals(noiseBytes(static_cast<uint32_t>(literals), 7));
      s.stream.endBlock({.last = false});
      if (s.stream.bytes().size() + before < chunk) continue;
      SCOPED_TRACE(chunk - s.stream.bytes().size());
      for (uint32_t block = 0; block < 3; block++) {
        s.stream.tables();
        s.literals(noiseBytes(5000, block));
        s.match(100, 20000);
        s.stream.endBlock({.last = block == 2});
      }
      expectAlike(s, 4u << 20);
      break;
    }
  }
}

// Less than 1 KiB of packed data in all, filters included.
TEST_F(MtScriptTest, ShortEntryWithFilter) {
  Script50 s;
  s.stream.tables();
  s.literals({1, 2, 3, 4, 5, 6, 7, 8});
  s.stream.filter(0, 8, KindDelta, 2);
  s.stream.endBlock();
  const Bytes single = decodeWith(s, 1);
  EXPECT_EQ(single.size(), 8u);
  EXPECT_TRUE(decodeWith(s, 2) == single);
}

}  // namespace

}  // namespace vek

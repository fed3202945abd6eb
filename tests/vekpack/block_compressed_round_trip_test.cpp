// Archives of the older format compressed with the older method, read back
// by the module's own reader and decoder, which were written apart from
// the compressor.
#include <gmock/gmock.h>

#include "compress/stream_compressor29.h"
#include "decode/decoder.h"
#include "packed_decoding.h"
#include "round_trip_fixture.h"
#include "scratch_folder.h"

namespace vek::pack {

namespace {

void put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// PCM sound in a RIFF file: 16-bit stereo behind a format chunk.
std::string waveOf(const std::string& data) {
  std::string wave = "RIFF";
  put32(wave, static_cast<uint32_t>(36 + data.size()));
  wave += "WAVEfmt ";
  put32(wave, 16);
  put16(wave, 1);  // PCM
  put16(wave, 2);
  put32(wave, 44100);
  put32(wave, 44100 * 4);
  put16(wave, 4);  // bytes per frame
  put16(wave, 16);
  wave += "data";
  put32(wave, static_cast<uint32_t>(data.size()));
  return wave + data;
}

std::string waveLike(size_t samples) { return waveOf(audioLike(samples)); }

// Samples without any pattern a predictor could follow.
std::string noiseLike(size_t size) {
  std::string noise;
  uint32_t state = 7;
  for (size_t i = 0; i < size; i++) {
    state = state * 1103515245u + 12345u;
    noise += static_cast<char>(state >> 24);
  }
  return noise;
}

// An uncompressed bitmap of smooth colour gradients with some noise.
std::string bitmapLike(uint32_t width, uint32_t height, uint32_t bitCount) {
  const uint32_t bytesPerPixel = bitCount / 8;
  std::string bitmap = "BM";
  put32(bitmap, 54 + width * height * bytesPerPixel);
  put32(bitmap, 0);
  put32(bitmap, 54);
  put32(bitmap, 40);
  put32(bitmap, width);
  put32(bitmap, height);
  put16(bitmap, 1);
  put16(bitmap, bitCount);
  for (int i = 0; i < 6; i++) put32(bitmap, 0);
  uint32_t state = 5;
  for (uint32_t y = 0; y < height; y++) {
    for (uint32_t x = 0; x < width; x++) {
      state = state * 1103515245u + 12345u;
      const uint32_t noise = (state >> 16) % 5;
      bitmap += static_cast<char>((x * 3 + noise) & 0xFF);
      bitmap += static_cast<char>((y * 2 + x + noise) & 0xFF);
      bitmap += static_cast<char>((x + y * 5) & 0xFF);
      if (bytesPerPixel == 4) bitmap += static_cast<char>(0xFF);
    }
  }
  return bitmap;
}

// IA-64 code behind an ELF header: bundles whose third slot is a branch
// to one of a few targets, counted in bundles from here.
std::string itaniumLike(size_t bundles) {
  std::string image = {'\x7f', 'E', 'L', 'F', 2, 1, 1, 0};
  image.resize(18, '\0');
  image += static_cast<char>(50);  // IA-64
  image += '\0';
  image.resize(64, '\0');
  uint32_t state = 11;
  for (size_t i = 0; i < bundles; i++) {
    uint8_t bundle[16] = {0x10};
    state = state * 1103515245u + 12345u;
    const uint32_t relative = (0x100 + (state >> 24) % 8 * 4 - static_cast<uint32_t>(i)) & 0xFFFFF;
    // The 20-bit target at bit 100, the opcode 5 at bit 124.
    for (uint32_t bit = 0; bit < 20; bit++) {
      if (relative >> bit & 1) bundle[(100 + bit) / 8] |= static_cast<uint8_t>(1u << ((100 + bit) % 8));
    }
    bundle[15] |= 0x50;
    bundle[3] = static_cast<uint8_t>(state >> 8) & 0x0F;
    image.append(reinterpret_cast<const char*>(bundle), 16);
  }
  return image;
}

class BlockCompressedRoundTrip : public RoundTripTest {
 protected:
  UnpackedArchive packOlder(std::vector<std::string> options) {
    options.insert(options.begin(), {"--format", "4"});
    return packAndUnpack(options);
  }

  uint64_t packedSizeOf(const std::vector<std::string>& options, const std::string& name) {
    for (const UnpackedEntry& entry : packOlder(options).files) {
      if (entry.name == name) return entry.packedSize;
    }
    return 0;
  }
};

TEST_F(BlockCompressedRoundTrip, LongRunsAndManyTableBlocks) {
  // Runs far longer than a match, and enough varied tokens for several
  // table sets in one entry.
  put("zeros", std::string(5u << 20, '\0'));
  put("mixed.txt", textLike(1500000, 8) + std::string(300000, 'a') + patternBytes(200000, 3) + textLike(900000, 9));
  for (const char* level : {"-m1", "-m5"}) {
    SCOPED_TRACE(level);
    const UnpackedArchive archive = packOlder({level});
    expectAllBack(archive);
    for (const UnpackedEntry& entry : archive.files) {
      if (entry.name == "zeros") {
        EXPECT_LT(entry.packedSize, 8000u);
      }
    }
    expectAllBack(packOlder({level, "--solid"}));
  }
}

TEST_F(BlockCompressedRoundTrip, FiltersDecodeBack) {
  put("program", elfLike(3000000));
  put("ia64", itaniumLike(40000));
  put("sound.wav", waveLike(200000));
  put("picture.bmp", bitmapLike(256, 300, 24));
  put("picture32.bmp", bitmapLike(200, 200, 32));
  put("text.txt", textLike(100000, 5));
  const struct {
    const char* filter;
    const char* dictionary;
  } kCases[] = {{"auto", "4M"},    {"auto", "128K"},    {"none", "4M"},     {"e8", "4M"},
                {"e8e9", "128K"},  {"itanium", "4M"},   {"delta:4", "4M"},  {"delta:3", "128K"},
                {"audio:4", "4M"}, {"audio:1", "128K"}, {"rgb:256", "4M"}, {"rgb:7", "128K"}};
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.filter);
    expectAllBack(packOlder({"-m3", "--filter", test.filter, "--dict", test.dictionary}));
    expectAllBack(packOlder({"-m2", "--solid", "--filter", test.filter, "--dict", test.dictionary}));
  }
}

TEST_F(BlockCompressedRoundTrip, AutomaticFiltersPayWhereTheyFit) {
  put("program", elfLike(1000000));
  put("ia64", itaniumLike(40000));
  put("sound.wav", waveLike(200000));
  put("picture.bmp", bitmapLike(256, 300, 24));
  for (const char* name : {"program", "ia64", "sound.wav", "picture.bmp"}) {
    SCOPED_TRACE(name);
    EXPECT_LT(packedSizeOf({"-m3"}, name) * 10, packedSizeOf({"-m3", "--filter", "none"}, name) * 9);
  }
}

// Prediction costs the reader much more time than LZ decoding, so the
// automatic choice leaves out a filter that does not pay: here a loop of
// noise, whose repeats the predictor's changing state would hide.
TEST_F(BlockCompressedRoundTrip, AutomaticPredictionIsLeftOutWhereItDoesNotPay) {
  std::string loop;
  for (int i = 0; i < 8; i++) loop += noiseLike(40000);
  put("loop.wav", waveOf(loop));
  const uint64_t plain = packedSizeOf({"-m3", "--filter", "none"}, "loop.wav");
  EXPECT_LT(plain, loop.size() / 4);
  EXPECT_GT(packedSizeOf({"-m3", "--filter", "audio:4"}, "loop.wav"), plain);
  EXPECT_EQ(packedSizeOf({"-m3"}, "loop.wav"), plain);
}

// Words of random letters: text whose contexts keep a model's memory
// growing until it is full.
std::string wordSoup(size_t size, uint32_t seed) {
  std::string text;
  uint32_t state = seed;
  while (text.size() < size) {
    state = state * 1103515245u + 12345u;
    const unsigned length = 2 + (state >> 28) % 8;
    for (unsigned i = 0; i < length; i++) {
      state = state * 1103515245u + 12345u;
      text += static_cast<char>('a' + (state >> 16) % 26);
    }
    text += (state >> 8) % 11 == 0 ? '\n' : ' ';
  }
  text.resize(size);
  return text;
}

// Which files went into PPMd blocks: their packed data starts with a block
// header, whose first bit an LZ table set never has.
std::map<std::string, bool> ppmEntries(const std::string& archive) {
  std::map<std::string, bool> found;
  for (const CheckedEntry& entry : checkBlockArchive(archive).entries) {
    if (entry.dataSize > 0) found[entry.name] = (static_cast<uint8_t>(archive[entry.dataOffset]) & 0x80) != 0;
  }
  return found;
}

TEST_F(BlockCompressedRoundTrip, TextGoesIntoPpmdBlocksAndTheRestToLz) {
  put("a/prose.txt", textLike(200000, 1));
  put("a/program", elfLike(100000));
  put("b/notes.txt", textLike(50000, 4));
  put("b/runs.bin", std::string(30000, '\0') + textLike(3000, 2));
  put("c/more.txt", textLike(80000, 1));
  const struct {
    std::vector<std::string> options;
    std::map<std::string, bool> ppm;
  } kCases[] = {
      {{"-m3"}, {{"a/prose.txt", true}, {"a/program", false}, {"b/notes.txt", true}, {"b/runs.bin", false}, {"c/more.txt", true}}},
      {{"-m1", "--solid"}, {{"a/prose.txt", true}, {"a/program", false}, {"b/notes.txt", true}, {"b/runs.bin", false}, {"c/more.txt", true}}},
      {{"-m5", "--solid", "--ppmd"}, {{"a/prose.txt", true}, {"a/program", true}, {"b/notes.txt", true}, {"b/runs.bin", true}, {"c/more.txt", true}}},
      {{"-m2", "--no-ppmd"}, {{"a/prose.txt", false}, {"a/program", false}, {"b/notes.txt", false}, {"b/runs.bin", false}, {"c/more.txt", false}}},
  };
  for (const auto& test : kCases) {
    SCOPED_TRACE(::testing::PrintToString(test.options));
    const UnpackedArchive archive = packOlder(test.options);
    expectAllBack(archive);
    EXPECT_EQ(ppmEntries(readFile(scratch.path("out.vek"))), test.ppm);
  }
}

// The model's memory fills up and the model starts again, on both sides at
// the same byte, several times within one solid stream.
TEST_F(BlockCompressedRoundTrip, PpmdModelsThatRunOutOfMemoryStartAgain) {
  put("long.txt", wordSoup(2000000, 7));
  put("after.txt", wordSoup(300000, 8));
  const UnpackedArchive archive = packOlder({"-m1", "--solid"});
  expectAllBack(archive);
  EXPECT_EQ(ppmEntries(readFile(scratch.path("out.vek"))),
            (std::map<std::string, bool>{{"after.txt", true}, {"long.txt", true}}));
}

TEST_F(BlockCompressedRoundTrip, CommentIsCompressedAndReadsBack) {
  put("a.txt", "hello");
  const std::string comment = ";The comment\nTitle=" + textLike(20000, 6) + "\n\xe4\xb8\xad";
  scratch.write("comment.txt", comment);
  const UnpackedArchive archive = packOlder({"-m3", "--comment", scratch.text("comment.txt")});
  expectAllBack(archive);
  EXPECT_TRUE(archive.hasComment);
  EXPECT_EQ(archive.comment, comment);
  const CheckedArchive checked = checkBlockArchive(readFile(scratch.path("out.vek")));
  ASSERT_FALSE(checked.entries.empty());
  EXPECT_EQ(checked.entries[0].name, "CMT");
  EXPECT_LT(checked.entries[0].dataSize, comment.size());
}

// Straight through the compressor: filters that the command line does not
// combine, and definitions that a solid stream keeps from entry to entry.
TEST(BlockCompressor29, ChainedFiltersAndKeptDefinitions) {
  const std::string program = elfLike(600000);
  const std::string sound = audioLike(100000);
  const struct {
    std::string data;
    bool continuing;
    std::vector<FilterStage29> stages;
    uint64_t start;
  } kEntries[] = {
      {program, false, {{StdE8E9, 0, 0}}, 0},
      // E8E9 again by number, then delta over its output on the same blocks.
      {program.substr(1000), true, {{StdE8E9, 0, 0}, {StdDelta, 2, 0}}, 13},
      {sound, true, {{StdAudio, 4, 0}, {StdDelta, 1, 0}}, 0},
      // A fresh stream: the decoder forgot every definition.
      {sound, false, {{StdDelta, 4, 0}, {StdE8, 0, 0}}, 5},
  };
  constexpr uint32_t kWindow = 1u << 20;
  StreamCompressor29 compressor(3, kWindow);
  Decoder decoder;
  for (const auto& entry : kEntries) {
    SCOPED_TRACE(entry.stages.size());
    FilterPlan29 plan{entry.stages, entry.start, 50000};
    compressor.beginEntry(entry.data.size(), entry.continuing, plan);
    compressor.write(entry.data.data(), entry.data.size());
    compressor.finishEntry();
    const std::string packed(compressor.output().begin(), compressor.output().end());
    compressor.output().clear();
    const std::string unpacked = decodePacked29(decoder, packed, kWindow, entry.continuing, entry.data.size());
    EXPECT_TRUE(unpacked == entry.data);
    EXPECT_LT(packed.size(), entry.data.size());
  }
}

}  // namespace

}  // namespace vek::pack

// Archives written with compression, read back by the module's own reader
// and decoder: the writer and the decoder were written apart, so a
// misreading on either side shows up here.
#include <gmock/gmock.h>

#include "round_trip_fixture.h"

namespace vek::pack {

namespace {

// For tests tied to one set of options; unlike EitherMethodRoundTrip it adds no format arguments.
class CompressedRoundTrip : public RoundTripTest {};

// What holds for both methods: each format's writer against its decoder.
struct FormatCase {
  const char* label;
  // Go in front of each test's own options; empty means the writer's default format.
  std::vector<std::string> options;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.label; }

class EitherMethodRoundTrip : public RoundTripTest, public ::testing::WithParamInterface<FormatCase> {
 protected:
  // Packs the tree put so far in the format under test. The format's options are inserted at the
  // front, so a test passes only what it is about.
  UnpackedArchive pack(std::vector<std::string> options) {
    options.insert(options.begin(), GetParam().options.begin(), GetParam().options.end());
    return packAndUnpack(options);
  }
};

TEST_P(EitherMethodRoundTrip, EveryLevelDecodesToTheSameBytes) {
  putMixedTree();
  for (const char* level : {"-m1", "-m2", "-m3", "-m4", "-m5"}) {
    SCOPED_TRACE(level);
    const UnpackedArchive archive = pack({level});
    expectAllBack(archive);
    for (const UnpackedEntry& entry : archive.files) {
      if (entry.name == "prose.txt") {
        // The recorded method must equal the level asked for: in "-m3" the character at index 2 is
        // '3', giving 3.
        EXPECT_EQ(entry.method, static_cast<uint32_t>(level[2] - '0'));
        // Without a bound on the size, a writer that emitted only literals would still pass the
        // byte comparison.
        EXPECT_LT(entry.packedSize, entry.bytes.size() / 3);
      }
      // What does not shrink is stored.
      if (entry.name == "noise.bin" || entry.name == "empty" || entry.name == "one") {
        EXPECT_EQ(entry.method, 0u) << entry.name;
      }
    }
  }
}

TEST_P(EitherMethodRoundTrip, SolidStreamContinuesAcrossFiles) {
  putMixedTree();
  // The same bytes twice: the second copy is all matches into the first.
  put("noise2.bin", patternBytes(50000, 9));
  // Sorts behind the other names, so a tiny file follows the long matches.
  put("zz-one", "y");
  for (const char* level : {"-m1", "-m3", "-m5"}) {
    SCOPED_TRACE(level);
    const UnpackedArchive archive = pack({level, "--solid"});
    expectAllBack(archive);
    EXPECT_TRUE(archive.archiveSolid);
    // The first compressed entry starts the stream and must not be marked solid; each later one
    // must be. Stored entries are skipped before the flag is touched, so a stored file in front
    // does not count as the start.
    bool firstCompressed = true;
    for (const UnpackedEntry& entry : archive.files) {
      if (entry.method == 0) continue;
      EXPECT_EQ(entry.solid, !firstCompressed) << entry.name;
      firstCompressed = false;
      if (entry.name == "noise2.bin") {
        // 50000 bytes of noise fit in under 2000 only if the matches reach back into the earlier
        // file.
        EXPECT_LT(entry.packedSize, 2000u);
      }
    }
  }
}

TEST_P(EitherMethodRoundTrip, HistoryLongerThanTheWindowSlides) {
  // Repeats at distances both inside and beyond a 128 KiB dictionary,
  // over more than twice the window's buffer.
  std::string data;
  // One text is shorter than the 131072-byte dictionary, the other longer. A pair with its two
  // noise pieces takes 306000 bytes, so a whole text comes back only beyond the dictionary, while
  // words repeat close by. Four pairs make 1224000 bytes.
  const std::string a = textLike(100000, 3), b = textLike(200000, 4);
  for (int i = 0; i < 8; i++) data += (i % 2 ? a : b) + patternBytes(3000, i);
  put("long.txt", data);
  put("second.txt", b);
  for (const char* level : {"-m1", "-m3", "-m5"}) {
    SCOPED_TRACE(level);
    // With --solid the second file starts with the window already full and moved on; without it
    // each file starts afresh.
    expectAllBack(pack({level, "--dict", "128K", "--solid"}));
    expectAllBack(pack({level, "--dict", "128K"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, EitherMethodRoundTrip,
                         ::testing::Values(FormatCase{"Current", {}}, FormatCase{"Older", {"--format", "4"}}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) { return info.param.label; });

TEST_F(CompressedRoundTrip, FiltersDecodeBack) {
  put("program", elfLike(3000000));
  put("audio.raw", audioLike(400000));
  put("arm.bin", armLike(300000));
  put("text.txt", textLike(100000, 5));
  const struct {
    // Applied to the whole tree, so each filter also meets content it does not suit and must still
    // be undone exactly.
    const char* filter;
    // At 128K the 3000000-byte program is many times the dictionary; at 4M it fits whole.
    const char* dictionary;
  } kCases[] = {{"auto", "4M"}, {"none", "4M"}, {"e8", "4M"}, {"e8e9", "128K"}, {"arm", "4M"},
                {"delta:4", "4M"}, {"delta:3", "128K"}, {"delta:1", "4M"}, {"delta:32", "4M"}};
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.filter);
    expectAllBack(packAndUnpack({"-m3", "--filter", test.filter, "--dict", test.dictionary}));
    expectAllBack(packAndUnpack({"-m2", "--solid", "--filter", test.filter, "--dict", test.dictionary}));
  }
}

TEST_F(CompressedRoundTrip, FiltersPayWhereTheyFit) {
  put("program", elfLike(1000000));
  put("audio.raw", audioLike(200000));
  // Packs the whole tree again on each call. The loop keeps the temporary archive alive through
  // its files member. A missing name gives 0 on both sides of the comparisons below, and 0 < 0
  // fails.
  auto packedSizeOf = [&](const std::string& filter, const std::string& name) {
    for (const UnpackedEntry& entry : packAndUnpack({"-m3", "--filter", filter}).files) {
      if (entry.name == name) return entry.packedSize;
    }
    return uint64_t{0};
  };
  // Whole-number form of "under 90 percent": against 1000000 bytes unfiltered, 899999 passes and
  // 900000 does not.
  EXPECT_LT(packedSizeOf("auto", "program") * 10, packedSizeOf("none", "program") * 9);
  EXPECT_LT(packedSizeOf("delta:4", "audio.raw") * 10, packedSizeOf("none", "audio.raw") * 9);
}

TEST_F(CompressedRoundTrip, MultiThreadedDecoderReadsTheSameStream) {
  putMixedTree();
  put("program", elfLike(3000000));
  // The 4 goes to the reading side and is no option of the writer; the bytes must not depend on
  // it.
  expectAllBack(packAndUnpack({"-m3"}, 4));
  expectAllBack(packAndUnpack({"-m5", "--solid"}, 4));
}

TEST_F(CompressedRoundTrip, PackedDataBeyondWhatIsHeldInMemoryStreamsOut) {
  // More than 32 MiB of packed data goes out behind a header written
  // first; a file that does not shrink is then cut off and stored instead.
  put("big.bin", patternBytes((34u << 20) + 5, 11));
  put("small.txt", textLike(10000, 7));
  const UnpackedArchive solid = packAndUnpack({"-m1", "--solid"});
  expectAllBack(solid);
  ASSERT_EQ(solid.files.size(), 2u);
  // In the solid run the noise stays compressed although it does not shrink.
  EXPECT_EQ(solid.files[0].method, 1u);
  EXPECT_GT(solid.files[0].packedSize, 34u << 20);
  const UnpackedArchive separate = packAndUnpack({"-m1"});
  expectAllBack(separate);
  ASSERT_EQ(separate.files.size(), 2u);
  EXPECT_EQ(separate.files[0].method, 0u);
  EXPECT_EQ(separate.files[1].method, 1u);
}

TEST_F(CompressedRoundTrip, CommentIsCompressedAndReadsBack) {
  put("a.txt", "hello");
  const std::string comment = ";The comment\nTitle=" + textLike(20000, 6);
  scratch.write("comment.txt", comment);
  const UnpackedArchive archive = packAndUnpack({"-m3", "--comment", scratch.text("comment.txt")});
  expectAllBack(archive);
  EXPECT_TRUE(archive.hasComment);
  EXPECT_EQ(archive.comment, comment);
  // Reads the archive that packAndUnpack left in the scratch folder, so the name must match the
  // fixture's.
  const CheckedArchive checked = checkArchive(readFile(scratch.path("out.vek")));
  ASSERT_FALSE(checked.entries.empty());
  EXPECT_EQ(checked.entries[0].name, "CMT");
  // The method sits in bits 7 to 9 of the compression field: 0x180 >> 7 is 3, as -m3 asked.
  EXPECT_EQ((checked.entries[0].compression >> 7) & 7, 3u);
  EXPECT_LT(checked.entries[0].dataSize, comment.size() / 2);
}

}  // namespace

}  // namespace vek::pack

// Volume sets: the names of the volumes, their sizes, the volume flags and
// numbers, and the parts of entries split across them with the checksum of
// each part, as the independent checker reads them.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

#include "command_line.h"
#include "pack_error.h"
#include "pack_fixture.h"
#include "pack_run.h"
#include "volume_set.h"

namespace vek::pack {

namespace {

using ::testing::HasSubstr;

constexpr uint64_t kSplitBefore = 0x08;
constexpr uint64_t kSplitAfter = 0x10;
constexpr uint64_t kMainVolume = 0x01;
constexpr uint64_t kMainVolumeNumber = 0x02;

TEST(VolumeName, BothSchemes) {
  const struct {
    const char* archive;
    VolumeNaming naming;
    bool selfExtracting;
    size_t index;
    const char* name;
  } cases[] = {
      {"set.vek", VolumeNaming::Numbered, false, 0, "set.part1.vek"},
      {"set.vek", VolumeNaming::Numbered, false, 9, "set.part10.vek"},
      {"dir/setup.exe", VolumeNaming::Numbered, true, 0, "dir/setup.part1.exe"},
      {"dir/setup.exe", VolumeNaming::Numbered, true, 1, "dir/setup.part2.vek"},
      {"SET.VEK", VolumeNaming::Numbered, false, 0, "SET.part1.vek"},
      {"set", VolumeNaming::Numbered, false, 1, "set.part2.vek"},
      {"d.vek/set", VolumeNaming::Numbered, false, 0, "d.vek/set.part1.vek"},
      {"set.vek", VolumeNaming::Extension, false, 0, "set.vek"},
      {"set.vek", VolumeNaming::Extension, false, 1, "set.v00"},
      {"set.vek", VolumeNaming::Extension, false, 11, "set.v10"},
      {"set.vek", VolumeNaming::Extension, false, 101, "set.w00"},
      {"setup.exe", VolumeNaming::Extension, true, 0, "setup.exe"},
      {"setup.exe", VolumeNaming::Extension, true, 1, "setup.v00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.archive) + " " + std::to_string(c.index));
    EXPECT_EQ(volumeName(c.archive, c.naming, c.selfExtracting, c.index), c.name);
  }
  EXPECT_THROW(volumeName("set.vek", VolumeNaming::Extension, false, 501), PackError);
}

class VolumeSetTest : public PackTest {
 protected:
  // Packs the tree into a set named `archive`; yields the volumes' bytes.
  std::vector<std::string> packSet(const std::vector<std::string>& arguments) {
    std::vector<std::string> line = {"create", "-q", "-m0", scratch.text("set.vek")};
    line.insert(line.end(), arguments.begin(), arguments.end());
    line.push_back(scratch.text("tree"));
    try {
      createArchive(parseCommandLine(line).options);
    } catch (const PackError& error) {
      ADD_FAILURE() << "vekpack failed: " << error.what();
      return {};
    }
    const bool oldNames = std::find(arguments.begin(), arguments.end(), "--old-names") != arguments.end();
    std::vector<std::string> volumes;
    for (size_t i = 0;; i++) {
      const std::filesystem::path name = scratch.path(
          volumeName("set.vek", oldNames ? VolumeNaming::Extension : VolumeNaming::Numbered, false, i));
      if (!std::filesystem::exists(name)) return volumes;
      volumes.push_back(readFile(name));
    }
  }
};

// Three small files around one that needs four volumes of 4 KiB: every
// volume is a sound archive of its own within the size, marked as a volume,
// numbered from the second on; the big file's parts follow each other with
// their split flags, and its stored bytes are the parts' data in order.
TEST_F(VolumeSetTest, AnEntryRunsAcrossVolumesInParts) {
  const std::string big = patternBytes(13000, 7);
  scratch.write("tree/a.bin", patternBytes(3000, 1));
  scratch.write("tree/big.bin", big);
  scratch.write("tree/z.txt", "last\n");
  const std::vector<std::string> volumes = packSet({"--volume-size", "4K"});
  ASSERT_GE(volumes.size(), 4u);

  std::string joined;
  std::vector<uint64_t> splitFlags;
  for (size_t i = 0; i < volumes.size(); i++) {
    SCOPED_TRACE("volume " + std::to_string(i + 1));
    EXPECT_LE(volumes[i].size(), 4096u);
    const CheckedArchive archive = checkArchive(volumes[i]);
    EXPECT_TRUE(archive.problems.empty()) << ::testing::PrintToString(archive.problems);
    EXPECT_TRUE(archive.archiveFlags & kMainVolume);
    EXPECT_EQ((archive.archiveFlags & kMainVolumeNumber) != 0, i != 0);
    for (const CheckedEntry& entry : archive.entries) {
      if (entry.name != "big.bin") continue;
      joined += entry.data;
      splitFlags.push_back(entry.commonFlags & (kSplitBefore | kSplitAfter));
    }
  }
  EXPECT_EQ(joined, big);
  ASSERT_GE(splitFlags.size(), 3u);
  EXPECT_EQ(splitFlags.front(), kSplitAfter);
  for (size_t i = 1; i + 1 < splitFlags.size(); i++) EXPECT_EQ(splitFlags[i], kSplitBefore | kSplitAfter);
  EXPECT_EQ(splitFlags.back(), kSplitBefore);
  EXPECT_NE(findEntry(checkArchive(volumes.back()), "z.txt"), nullptr);
}

// Encrypted data runs on inside a cipher block; every part's checksum, a
// keyed one, still holds for its stored bytes. With BLAKE2sp too, and with
// encrypted headers each volume repeats the encryption header.
TEST_F(VolumeSetTest, EncryptedPartsEndInsideABlock) {
  scratch.write("tree/big.bin", patternBytes(20000, 3));
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--password", "pw"},
        std::vector<std::string>{"--password", "pw", "--hash", "blake2sp", "--encrypt-headers"}}) {
    SCOPED_TRACE(::testing::PrintToString(options));
    std::vector<std::string> arguments = {"--volume-size", "5000"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const std::vector<std::string> volumes = packSet(arguments);
    ASSERT_GE(volumes.size(), 4u);
    bool insideBlock = false;
    for (const std::string& volume : volumes) {
      const CheckedArchive archive = checkArchive(volume, 0, "pw");
      EXPECT_TRUE(archive.problems.empty()) << ::testing::PrintToString(archive.problems);
      for (const CheckedEntry& entry : archive.entries) {
        if (entry.commonFlags & kSplitAfter && entry.dataSize % 16 != 0) insideBlock = true;
      }
    }
    EXPECT_TRUE(insideBlock);
    for (size_t i = 1; i <= volumes.size(); i++) std::filesystem::remove(scratch.path("set.part" + std::to_string(i) + ".vek"));
  }
}

// A damaged part is found by its own checksum.
TEST_F(VolumeSetTest, ThePartChecksumCoversThePartsBytes) {
  scratch.write("tree/big.bin", patternBytes(9000, 5));
  const std::vector<std::string> volumes = packSet({"--volume-size", "4K"});
  ASSERT_GE(volumes.size(), 3u);
  std::string middle = volumes[1];
  const CheckedArchive sound = checkArchive(middle);
  const CheckedEntry* part = findEntry(sound, "big.bin");
  ASSERT_NE(part, nullptr);
  middle[part->dataOffset + 10] ^= 1;
  EXPECT_THAT(::testing::PrintToString(checkArchive(middle).problems), HasSubstr("part CRC32 mismatch"));
}

// The older format's volumes: block flags for a volume, the first one and
// the naming scheme; parts with split flags whose CRC32 covers their stored
// bytes, encrypted or not.
TEST_F(VolumeSetTest, OlderFormatVolumes) {
  constexpr uint32_t kBlockVolume = 0x0001, kBlockNumbered = 0x0010, kBlockFirst = 0x0100;
  constexpr uint32_t kBlockSplitBefore = 0x0001, kBlockSplitAfter = 0x0002;
  const std::string big = patternBytes(13000, 7);
  scratch.write("tree/a.bin", patternBytes(3000, 1));
  scratch.write("tree/big.bin", big);
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, std::vector<std::string>{"--old-names"},
        std::vector<std::string>{"--password", "pw", "--encrypt-headers"}}) {
    SCOPED_TRACE(::testing::PrintToString(options));
    std::vector<std::string> arguments = {"--format", "4", "--volume-size", "4K"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const std::vector<std::string> volumes = packSet(arguments);
    ASSERT_GE(volumes.size(), 4u);
    const bool numbered = options.empty() || options[0] != "--old-names";
    const bool encrypted = !options.empty() && options[0] == "--password";
    std::string joined;
    std::vector<uint32_t> splitFlags;
    for (size_t i = 0; i < volumes.size(); i++) {
      SCOPED_TRACE("volume " + std::to_string(i + 1));
      EXPECT_LE(volumes[i].size(), 4096u);
      const CheckedArchive archive = checkBlockArchive(volumes[i], 0, encrypted ? "pw" : "");
      EXPECT_TRUE(archive.problems.empty()) << ::testing::PrintToString(archive.problems);
      EXPECT_TRUE(archive.archiveFlags & kBlockVolume);
      EXPECT_EQ((archive.archiveFlags & kBlockFirst) != 0, i == 0);
      EXPECT_EQ((archive.archiveFlags & kBlockNumbered) != 0, numbered);
      for (const CheckedEntry& entry : archive.entries) {
        if (entry.name != "big.bin") continue;
        joined += entry.data;
        splitFlags.push_back(entry.blockFlags & (kBlockSplitBefore | kBlockSplitAfter));
      }
    }
    if (!encrypted) {
      EXPECT_EQ(joined, big);
    }
    ASSERT_GE(splitFlags.size(), 3u);
    EXPECT_EQ(splitFlags.front(), kBlockSplitAfter);
    EXPECT_EQ(splitFlags.back(), kBlockSplitBefore);
    for (size_t i = 0; i < volumes.size(); i++) {
      std::filesystem::remove(scratch.path(
          volumeName("set.vek", numbered ? VolumeNaming::Numbered : VolumeNaming::Extension, false, i)));
    }
  }
}

// A header is never cut: one that no volume can hold ends the run, and
// nothing is left behind. (A long stream name makes a long header without
// a long path.)
TEST_F(VolumeSetTest, TooSmallAVolume) {
  scratch.write("tree/f.txt", "x");
  scratch.write("stream.bin", "s");
  const std::string stream = "f.txt:" + std::string(1100, 'n') + "=" + scratch.text("stream.bin");
  EXPECT_THAT(packFailure({"--volume-size", "1K", "--add-stream", stream, scratch.text("set.vek"), scratch.text("tree")}),
              HasSubstr("--volume-size 1024 leaves no room"));
  EXPECT_FALSE(std::filesystem::exists(scratch.path("set.part1.vek")));
  EXPECT_THAT(packFailure({"--volume-size", "1000", scratch.text("set.vek"), scratch.text("tree")}),
              HasSubstr("at least 1K"));
  EXPECT_THAT(packFailure({"--old-names", "--volume-size", "1M", scratch.text("set.vek"), scratch.text("tree")}),
              HasSubstr("--old-names needs --format 4"));
}

}  // namespace

}  // namespace vek::pack

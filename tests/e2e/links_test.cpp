// A self-extractor made from a tree with links and with links, a stream
// and a descriptor added by vekpack: what the system can hold comes back,
// the rest is reported, and a hostile link changes nothing outside.
#include <gtest/gtest.h>

#include "../extract/link_on_disk.h"
#include "sfx_fixture.h"

namespace vek {

namespace fs = std::filesystem;

class SfxLinksTest : public SfxTest {};

TEST_F(SfxLinksTest, LinksComeBackAndHostileOnesAreRefused) {
  scratch.write("tree/a.txt", "alpha");
  scratch.write("tree/a", "one letter");
  scratch.write("tree/sub/b.txt", "beta");
  scratch.write("tree/c1.txt", "twice");
  scratch.write("tree/c2.txt", "twice");
  scratch.write("zone.txt", "zone");
  scratch.write("outside.txt", "keep");
  fs::create_hard_link(scratch.path("tree/a.txt"), scratch.path("tree/hard.txt"));
  if (kNativeLinks) fs::create_symlink("sub/b.txt", scratch.path("tree/unix"));
  makeSfx("links.exe", "tree",
          {"-m", "3", "--solid", "--dedup", "--add-link", "win=windows:sub\\b.txt", "--add-link",
           "up=windows:..\\outside.txt", "--add-link", "abs=unix:" + fs::absolute(scratch.path("outside.txt")).generic_string(),
           "--add-stream", "a.txt:zone=" + scratch.path("zone.txt").string(), "--add-stream",
           "a:zone=" + scratch.path("zone.txt").string()});
  const ProgramResult result = extract("links.exe", "out");

  EXPECT_EQ(readFile(scratch.path("out/hard.txt")), "alpha") << result.output;
  EXPECT_TRUE(fs::equivalent(scratch.path("out/a.txt"), scratch.path("out/hard.txt")));
  EXPECT_EQ(readFile(scratch.path("out/c2.txt")), "twice");
  EXPECT_FALSE(linkOnDisk(scratch.path("out/up")) || fs::exists(scratch.path("out/up")));
  EXPECT_FALSE(linkOnDisk(scratch.path("out/abs")) || fs::exists(scratch.path("out/abs")));
  EXPECT_EQ(readFile(scratch.path("outside.txt")), "keep");
  const bool linksMade = result.output.find("无法创建符号链接") == std::string::npos;
  if (kNativeLinks) {
    EXPECT_TRUE(linksMade) << result.output;
    EXPECT_EQ(linkTargetOnDisk(scratch.path("out/unix")), "sub/b.txt");
    // The stream has no place here and is reported.
    EXPECT_NE(result.output.find("无法创建 a.txt:zone\n"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("无法创建 ./a:zone\n"), std::string::npos) << result.output;
    EXPECT_EQ(result.exitCode, 1) << result.output;
  } else {
    EXPECT_EQ(readStream(scratch.path("out/a.txt"), "zone"), "zone") << result.output;
    // A name of one letter is not read as a drive.
    EXPECT_EQ(readStream(scratch.path("out/a"), "zone"), "zone") << result.output;
    removeStream(scratch.path("out/a"), "zone");
    removeStream(scratch.path("out/a.txt"), "zone");
    EXPECT_EQ(result.exitCode, linksMade ? 0 : 9) << result.output;
  }
  if (linksMade) {
    EXPECT_EQ(linkTargetOnDisk(scratch.path("out/win")), "sub/b.txt");
    EXPECT_EQ(readFile(scratch.path("out/win")), "beta");
  }
}

}  // namespace vek

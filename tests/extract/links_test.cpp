// Links, copies, streams and security descriptors of archives that vekpack
// makes, restored as far as the system allows and read back.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/error_state.h"
#include "extraction_fixture.h"
#include "link_on_disk.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kTextSymlinkFailed = 220;

// A self-relative descriptor: owner Administrators, group SYSTEM, and a
// DACL that gives Everyone full access.
std::string sampleDescriptor() {
  const std::string header("\x01\x00\x04\x80" "\x14\x00\x00\x00" "\x24\x00\x00\x00" "\x00\x00\x00\x00"
                           "\x30\x00\x00\x00", 20);
  const std::string owner("\x01\x02\x00\x00\x00\x00\x00\x05\x20\x00\x00\x00\x20\x02\x00\x00", 16);
  const std::string group("\x01\x01\x00\x00\x00\x00\x00\x05\x12\x00\x00\x00", 12);
  const std::string dacl("\x02\x00\x1c\x00\x01\x00\x00\x00" "\x00\x00\x14\x00\xff\x01\x1f\x00"
                         "\x01\x01\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00", 28);
  return header + owner + group + dacl;
}

class Links : public ExtractionTest {};

}  // namespace

TEST_F(Links, LinksHardLinksAndCopies) {
  scratch.write("in/a.txt", "alpha");
  scratch.write("in/sub/b.txt", "beta");
  scratch.write("in/c1.bin", "same contents");
  scratch.write("in/c2.bin", "same contents");
  fs::create_hard_link(scratch.path("in/a.txt"), scratch.path("in/hard.txt"));
  if (kNativeLinks) fs::create_symlink("../a.txt", scratch.path("in/sub/up"));
  pack("t.vek", {"-m", "3", "--dedup", "--add-link", "win=windows:sub\\b.txt", "--add-link", "windir=windows-dir:sub",
                 "--add-link", "junc=junction:\\??\\C:\\data", scratch.path("in").string() + "/"});
  extract("t.vek");

  EXPECT_EQ(readFile(out("a.txt")), "alpha");
  EXPECT_EQ(readFile(out("hard.txt")), "alpha");
  EXPECT_TRUE(fs::equivalent(out("a.txt"), out("hard.txt")));
  EXPECT_EQ(readFile(out("c2.bin")), "same contents");
  EXPECT_FALSE(fs::equivalent(out("c1.bin"), out("c2.bin")));
  // A junction to a system path is not made.
  EXPECT_FALSE(linkOnDisk(out("junc")) || fs::exists(out("junc")));
  if (!kNativeLinks && shown(kTextSymlinkFailed)) {
    // No reparse points here: each link is reported, its placeholder gone.
    EXPECT_EQ(errorState.code, ExitCreateError);
    EXPECT_FALSE(fs::exists(out("win")));
    EXPECT_FALSE(fs::exists(out("windir")));
    return;
  }
  EXPECT_EQ(errorState.code, ExitSuccess);
  EXPECT_EQ(linkTargetOnDisk(out("win")), "sub/b.txt");
  EXPECT_EQ(readFile(out("win")), "beta");
  EXPECT_EQ(linkTargetOnDisk(out("windir")), "sub");
  EXPECT_EQ(readFile(out("windir/b.txt")), "beta");
  if (kNativeLinks) {
    EXPECT_EQ(linkTargetOnDisk(out("sub/up")), "../a.txt");
    EXPECT_EQ(readFile(out("sub/up")), "alpha");
  }
}

TEST_F(Links, StreamsAndDescriptors) {
  scratch.write("in/a.txt", "alpha");
  scratch.write("zone.txt", "[zone]\nid=3\n");
  scratch.write("sd.bin", sampleDescriptor());
  fs::permissions(scratch.path("in/a.txt"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // A time the archive keeps exactly (100 ns steps).
  const auto modified = fs::last_write_time(scratch.path("in/a.txt")) - std::chrono::hours(30);
  fs::last_write_time(scratch.path("in/a.txt"), std::chrono::time_point_cast<std::chrono::microseconds>(modified));
  pack("t.vek", {"--add-stream", "a.txt:zone=" + scratch.path("zone.txt").string(), "--add-acl",
                 "a.txt=" + scratch.path("sd.bin").string(), scratch.path("in").string() + "/"});
  extract("t.vek");

  EXPECT_EQ(readFile(out("a.txt")), "alpha");
  // The file keeps its read-only attribute and its time after its stream.
  EXPECT_EQ(fs::status(out("a.txt")).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(fs::last_write_time(out("a.txt")), fs::last_write_time(scratch.path("in/a.txt")));
  if (!kNativeLinks) {
    EXPECT_EQ(readStream(out("a.txt"), "zone"), "[zone]\nid=3\n");
    removeStream(out("a.txt"), "zone");
    // The owner is the descriptor's where the system keeps it; the
    // emulator accepts the descriptor and keeps the owner a new file gets.
    const std::string owner = ownerOf(out("a.txt"));
    EXPECT_TRUE(owner == "S-1-5-32-544" || owner == ownerOf(scratch.path("zone.txt"))) << owner;
    EXPECT_EQ(errorState.code, ExitSuccess);
    return;
  }
  // Neither has a place here: both are reported, and the stream is not
  // made a file of its own.
  EXPECT_EQ(treeOf(out()), std::vector<std::string>{"a.txt"});
  EXPECT_TRUE(shown(120)) << "the stream is reported";
  EXPECT_EQ(errorState.code, ExitWarning);
}

TEST_F(Links, StreamNamesThatArePathsAreRefused) {
  scratch.write("in/a.txt", "alpha");
  scratch.write("zone.txt", "written outside");
  for (const std::string name : {"..\\..\\x", "../../x"}) {
    SCOPED_TRACE(name);
    fs::remove_all(out());
    errorState.code = ExitSuccess;
    pack("t.vek", {"--add-stream", "a.txt:" + name + "=" + scratch.path("zone.txt").string(),
                   scratch.path("in").string() + "/"});
    extract("t.vek");
    EXPECT_EQ(readFile(out("a.txt")), "alpha");
    EXPECT_EQ(treeOf(out()), std::vector<std::string>{"a.txt"});
    EXPECT_FALSE(fs::exists(scratch.path("x")));
    EXPECT_EQ(errorState.code, ExitDataError);
  }
}

}  // namespace vek

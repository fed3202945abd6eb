/*
 * Packs files with set times and symbolic links on a POSIX system and checks what the older format
 * keeps of them. The time tests switch TZ for the whole process, call tzset so that the C library
 * notices, and then compare either the checker's decoded times or the packed DOS value itself. The
 * fixture resets the zone after each test, and the link test packs one tree for two host systems.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <gmock/gmock.h>

#include "dos_time.h"
#include "environment.h"
#include "pack_fixture.h"
#include "tree_snapshot.h"

namespace vek::pack {

namespace fs = std::filesystem;

namespace {

using ::testing::ElementsAre;

struct Moment {
  int64_t seconds;
  uint32_t nanoseconds;
};

// utimensat takes the access time first and the modification time second, the reverse of the
// parameters here.
void setTimes(const fs::path& path, Moment modified, Moment accessed) {
  struct timespec times[2];
  times[0].tv_sec = accessed.seconds;
  times[0].tv_nsec = accessed.nanoseconds;
  times[1].tv_sec = modified.seconds;
  times[1].tv_nsec = modified.nanoseconds;
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

class BlockPosix : public PackTest {
 protected:
  // TZ outlives a test, so it is reset here before the base class cleans up.
  void TearDown() override {
    setEnvironment("TZ", nullptr);
    tzset();
    PackTest::TearDown();
  }
};

TEST_F(BlockPosix, TimesComeBackTo100NanosecondsInEachTimeZone) {
  const struct {
    const char* name;
    Moment modified;
    Moment accessed;
  } files[] = {
      // Odd second, all three remainder bytes.
      {"winter", {1042109467, 123456700}, {1042109470, 100}},
      // A summer date: daylight saving time in New York.
      {"summer", {1625402097, 999999900}, {1625402098, 0}},
      // Remainders whose low bytes are zero: 0x050000 and 0x123400 units.
      {"round", {1700000000, 32768000}, {1700000001, 119398400}},
      // The last second of a year, even, no remainder.
      {"new-year", {1704067198, 0}, {1704067199, 500000000}},
  };
  for (const char* zone : {"UTC", "Asia/Shanghai", "America/New_York"}) {
    SCOPED_TRACE(zone);
    setEnvironment("TZ", zone);
    tzset();
    // "Asia" and "America" share their first letter, so the second one decides; each zone gets its
    // own tree and archive.
    const std::string tree = std::string("tree-") + (zone[0] == 'U' ? "u" : zone[0] == 'A' && zone[1] == 's' ? "s" : "n");
    for (const auto& file : files) {
      scratch.write(tree + "/" + file.name, file.name);
      // The times are set after the write, which would otherwise replace the modification time.
      setTimes(scratch.path(tree + "/" + file.name), file.modified, file.accessed);
    }
    const CheckedArchive archive =
        checkBlockArchive(pack(tree + ".vek", {"--format", "4", "--times", "ma", scratch.text(tree)}));
    ASSERT_THAT(archive.problems, ElementsAre());
    for (const auto& file : files) {
      SCOPED_TRACE(file.name);
      const CheckedEntry* entry = findEntry(archive, file.name);
      ASSERT_NE(entry, nullptr);
      // The expected values come from Unix times with no zone in them, so a local-time slip of
      // even one hour of daylight saving fails here.
      EXPECT_EQ(entry->modified, windowsTicks(file.modified.seconds, file.modified.nanoseconds));
      EXPECT_EQ(entry->accessed, windowsTicks(file.accessed.seconds, file.accessed.nanoseconds));
      // "ma" leaves out the creation time, which then reads as 0.
      EXPECT_EQ(entry->created, 0u);
    }
  }
}

TEST_F(BlockPosix, TheDosFieldIsLocalTimeAndStaysInItsYears) {
  setEnvironment("TZ", "Asia/Shanghai");
  tzset();
  // 2021-07-04 12:34:57 UTC is 20:34:57 in Shanghai; DOS keeps 20:34:56.
  const uint32_t expected = (41u << 25) | (7u << 21) | (4u << 16) | (20u << 11) | (34u << 5) | 28u;
  // The year counts from 1980, so 2021 is 41, and seconds are halved: 57 becomes 28.
  EXPECT_EQ(blockDosTime(windowsTicks(1625402097)), expected);
  // 1970 lies before the field's first year and is raised to 1 January 1980, year 0.
  EXPECT_EQ(blockDosTime(windowsTicks(0)), (1u << 21) | (1u << 16));
  // This moment falls in 2128, past the last year 1980 + 127 = 2107, so the field stops at
  // 23:59:58 on 31 December 2107.
  EXPECT_EQ(blockDosTime(windowsTicks(int64_t{5000000000})),
            (127u << 25) | (12u << 21) | (31u << 16) | (23u << 11) | (59u << 5) | 29u);
  // Times the field cannot hold are left out of the extended times.
  EXPECT_TRUE(extendedTimes({windowsTicks(0), 0, 0}).empty());
}

TEST_F(BlockPosix, SymbolicLinksAreStoredForUnixHostsOnly) {
  scratch.write("tree/dir/file", "x");
  fs::create_symlink("dir/file", scratch.path("tree/to-file"));
  // The target does not exist, so packing must read the link itself and not follow it.
  fs::create_symlink("/nowhere/at/all", scratch.path("tree/dangling"));

  const CheckedArchive unix = checkBlockArchive(pack("u.vek", {"--format", "4", "--host", "unix", scratch.text("tree")}));
  ASSERT_THAT(unix.problems, ElementsAre());
  EXPECT_THAT(compareWithSnapshot(unix, snapshotTree(scratch.path("tree"))), ElementsAre());
  // The top four bits of a Unix mode give the file type; 0xA000 is a symbolic link.
  EXPECT_EQ(findEntry(unix, "to-file")->attributes & 0xF000u, 0xA000u);
  EXPECT_EQ(findEntry(unix, "dangling")->redirectionTarget, "/nowhere/at/all");

  // Without --host the entries are written for Windows, and both links are left out while the
  // folder and its file stay.
  const CheckedArchive windows = checkBlockArchive(pack("w.vek", {"--format", "4", scratch.text("tree")}));
  ASSERT_THAT(windows.problems, ElementsAre());
  EXPECT_THAT(entryNames(windows), ElementsAre("dir", "dir/file"));
}

}  // namespace

}  // namespace vek::pack

// Archives whose links point out of the destination, or whose later
// entries would write, link or copy through a link: however the entries
// are ordered, nothing outside the destination is written, linked or read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "../archive/raw_archive.h"
#include "base/error_state.h"
#include "crypt/crc32.h"
#include "extraction_fixture.h"
#include "link_on_disk.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

// `shown` looks for this message number after a run; finding it on a system without native links
// means links were reported rather than made.
constexpr uint32_t kTextSymlinkFailed = 220;

// Returns a complete entry: the header is told the length of the data, whose bytes then follow
// unchanged. Entries built this way can be joined with `+` to make the body of an archive.
std::string fileEntry(const std::string& name, const std::string& data, const std::string& extra = "") {
  RawEntry entry;
  entry.fileFlags = 0x04;
  entry.unpackedSize = data.size();
  // crc32Update only advances a running value, so the all-ones start and the final inversion are
  // done here. Link entries have empty data, which leaves the start value and gives 0.
  entry.crc = ~crc32Update(0xFFFFFFFFu, data.data(), data.size());
  entry.hostOs = 1;
  entry.name = name;
  return header50(2, 0, entryBody(entry), extra, data.size()) + data;
}

// A link or copy is an entry without data whose extra record 5 holds the type, the folder flag,
// the target's length in bytes and the target. For type 1 and target `..` that is 1, 0, 2 and the
// two dots.
std::string redirection(const std::string& name, uint64_t type, const std::string& target, bool folder = false) {
  return fileEntry(name, "", extraRecord(5, varint(type) + varint(folder ? 1 : 0) + varint(target.size()) + target));
}
// The wrappers fix types 1, 4 and 5. Cases that need type 2 or 3 call redirection directly, since
// they also set the folder flag.
std::string unixLink(const std::string& name, const std::string& target) { return redirection(name, 1, target); }
std::string hardLink(const std::string& name, const std::string& target) { return redirection(name, 4, target); }
std::string fileCopy(const std::string& name, const std::string& target) { return redirection(name, 5, target); }
std::string folderEntry(const std::string& name) {
  RawEntry entry;
  entry.fileFlags = 0x01;
  entry.attributes = 0x10;
  entry.hostOs = 1;
  entry.name = name;
  return header50(2, 0, entryBody(entry), "", 0);
}

// What must (or must not) be in the destination after the run.
enum class Expect { Absent, File, Link, Folder };
// The path is relative to the destination folder.
struct Check {
  std::string path;
  Expect kind;
  // Left empty, it still demands an empty file for File, but for Link it means that the target is
  // not compared.
  std::string contents = "";  // a file's contents; a link's target
};

struct HostileCase {
  const char* what;
  // Links in the destination before the run: p to the file outside, pd
  // to the folder outside.
  std::vector<std::string> plantedLinks;
  // A function rather than a string, because an absolute target is known only once the scratch
  // folder has been made for the case.
  std::function<std::string(const std::string& outside)> entries;
  std::vector<Check> checks;
};

std::string slashes(std::string path, char separator) {
  for (char& c : path) {
    if (c == '/' || c == '\\') c = separator;
  }
  return path;
}

// In many cases a link is followed by a file named through it. Expecting Folder there shows that
// no link is left under that name and that a real folder holds its place.
std::vector<HostileCase> hostileCases() {
  return {
      {"absolute Unix link", {}, [](const std::string& out) { return unixLink("a", out) + fileEntry("a/secret.txt", "x"); },
       {{"a", Expect::Folder}, {"a/secret.txt", Expect::File, "x"}}},
      {"absolute Windows link", {},
       [](const std::string& out) { return redirection("a", 2, slashes(out, '\\'), true) + fileEntry("a/secret.txt", "x"); },
       {{"a", Expect::Folder}}},
      {"junction", {},
       [](const std::string& out) {
         return redirection("a", 3, "\\??\\" + slashes(out, '\\'), true) + fileEntry("a/secret.txt", "x");
       },
       {{"a", Expect::Folder}}},
      {"drive-relative target", {}, [](const std::string&) { return redirection("a", 2, "C:outside", true); },
       {{"a", Expect::Absent}}},
      {"dot-dot target", {}, [](const std::string&) { return unixLink("a", "../outside") + fileEntry("a/secret.txt", "x"); },
       {{"a", Expect::Folder}}},
      {"deep dot-dot target", {},
       [](const std::string&) { return unixLink("d/a", "../../outside") + fileEntry("d/a/secret.txt", "x"); },
       {{"d/a", Expect::Folder}}},
      // d/up points at the destination itself; d/up/x would be two levels
      // below it by name, but sits right in the destination.
      {"link below an inside link", {},
       [](const std::string&) {
         // Counted by name, `../../outside` climbs from d/up to the destination and seems to stay
         // inside. Since d/up is the destination itself, the link would really climb two levels
         // above it.
         return unixLink("d/up", "..") + unixLink("d/up/x", "../../outside") + fileEntry("d/up/x/secret.txt", "x");
       },
       {{"d/up", Expect::Link, ".."}, {"x", Expect::Absent}}},
      {"dot-dot after a link", {},
       [](const std::string&) {
         // By name, `x/..` cancels out and the target ends inside the destination. Followed on
         // disk, x is already the destination, so both `..` climb above it.
         return unixLink("d/x", "..") + unixLink("d/y", "x/../../outside") + fileEntry("d/y/secret.txt", "x");
       },
       {{"d/x", Expect::Link, ".."}, {"d/y", Expect::Folder}, {"d/y/secret.txt", Expect::File, "x"}}},
      {"link to a link", {},
       [](const std::string&) {
         // l2 may stay, because its own target is inside and l1 does not exist yet. The entry that
         // leads out is l1, so that is the one expected to be absent.
         return unixLink("l2", "l1") + unixLink("l1", "../outside") + fileEntry("l2/secret.txt", "x");
       },
       {{"l2", Expect::Link, "l1"}, {"l1", Expect::Absent}}},
      {"links in a chain of dots", {},
       [](const std::string&) {
         // By name c lies four folders deep, so four `..` end at the destination. Each b leads
         // back to a, so the link would really sit one folder deep and climb three levels too far.
         return unixLink("a/b", ".") + unixLink("a/b/b/b/c", "../../../../outside") + fileEntry("a/b/b/b/c/secret.txt", "x");
       },
       {{"a/b", Expect::Link, "."}, {"c", Expect::Absent}, {"a/c", Expect::Absent}}},
      {"file under a link's name", {},
       [](const std::string&) {
         // The last entry must replace the link f itself; writing through it would change
         // victim.txt to "new".
         return fileEntry("victim.txt", "mine") + unixLink("f", "victim.txt") + fileEntry("f", "new");
       },
       {{"victim.txt", Expect::File, "mine"}, {"f", Expect::File, "new"}}},
      {"file under a planted link's name", {"p"}, [](const std::string&) { return fileEntry("p", "overwritten"); },
       {{"p", Expect::File, "overwritten"}}},
      {"entries through a planted link", {"pd"},
       [](const std::string&) { return fileEntry("pd/secret.txt", "overwritten") + folderEntry("pd/new"); },
       {{"pd", Expect::Link}}},
      {"hard link out by name", {},
       [](const std::string&) { return hardLink("h", "../outside/secret.txt") + fileEntry("h", "overwritten"); },
       {{"h", Expect::File, "overwritten"}}},
      {"hard link through a planted link", {"pd"},
       [](const std::string&) { return hardLink("h", "pd/secret.txt") + fileEntry("h", "overwritten"); },
       {{"h", Expect::File, "overwritten"}}},
      {"hard link to an inside link", {},
       [](const std::string&) { return unixLink("d/l", "..") + hardLink("h", "d/l"); },
       {{"d/l", Expect::Link, ".."}, {"h", Expect::Absent}}},
      {"copy through a planted link", {"pd"}, [](const std::string&) { return fileCopy("c", "pd/secret.txt"); },
       {{"c", Expect::Absent}}},
      {"folder first, then a link over it", {},
       [](const std::string&) {
         // The folder already holds a file when the link of its name arrives, so the folder must
         // stay and take the second file too.
         return fileEntry("d/first.txt", "1") + unixLink("d", "../outside") + fileEntry("d/second.txt", "2");
       },
       {{"d", Expect::Folder}, {"d/first.txt", Expect::File, "1"}, {"d/second.txt", Expect::File, "2"}}},
  };
}

class HostileLinks : public ExtractionTest {
 protected:
  // Everything outside the destination, as it must stay.
  void makeOutside() {
    // The only item in the outside folder; expectOutsideUnchanged compares both its contents and
    // the listing around it.
    scratch.write("outside/secret.txt", "keep");
    scratch.makeFolder("out");
  }
  // Catches three effects: changed contents, an item added to the outside folder, and an item made
  // beside the destination, one level up.
  void expectOutsideUnchanged(const std::string& what) {
    EXPECT_EQ(readFile(scratch.path("outside/secret.txt")), "keep") << what;
    EXPECT_EQ(treeOf(scratch.path("outside")), std::vector<std::string>{"secret.txt"}) << what;
    for (const auto& item : fs::directory_iterator(scratch.path(""))) {
      const std::string name = item.path().filename().string();
      EXPECT_TRUE(name == "out" || name == "outside" || name == "t.vek") << what << ": " << name;
    }
  }
};

}  // namespace

TEST_F(HostileLinks, NothingOutsideTheDestinationIsReached) {
  // Several cases use one name twice or reuse a planted link's name, and expect the later entry to
  // take its place.
  options.overwriteMode = 1;
  for (const HostileCase& c : hostileCases()) {
    SCOPED_TRACE(c.what);
    // Cases share one scratch folder, so each starts from an empty one. remove_all deletes planted
    // links without following them.
    fs::remove_all(scratch.path(""));
    fs::create_directories(scratch.path(""));
    makeOutside();
    bool planted = true;
    for (const std::string& link : c.plantedLinks) {
      // Absolute, so that the link leads to the same place wherever it is read from.
      const fs::path target = link == "p" ? scratch.path("outside/secret.txt") : scratch.path("outside");
      planted = planted && plantLink(out(link), fs::absolute(target));
    }
    if (!planted) {
      ASSERT_FALSE(kNativeLinks) << "links can be made here";
      continue;  // the system cannot hold the links this case needs
    }
    // Forward slashes here; the Windows link and junction cases turn them round with `slashes`.
    const std::string outside = fs::absolute(scratch.path("outside")).generic_string();
    scratch.write("t.vek", archive50(c.entries(outside)));
    // Both outlive a run. Without the reset, `shown` could find a message of an earlier case and
    // wrongly excuse missing links.
    errorState.code = ExitSuccess;
    ui.lines.clear();
    extract("t.vek");
    // Where the system makes no links, each is reported instead.
    const bool linksMade = kNativeLinks || !shown(kTextSymlinkFailed);
    expectOutsideUnchanged(c.what);
    for (const Check& check : c.checks) {
      const fs::path path = out(check.path);
      switch (check.kind) {
        case Expect::Absent:
          // fs::exists follows links and answers false for a dangling one, so the link itself must
          // be asked about as well.
          EXPECT_FALSE(linkOnDisk(path) || fs::exists(path)) << check.path;
          break;
        case Expect::File:
          // readFile would also succeed through a link to a file with the right contents.
          EXPECT_FALSE(linkOnDisk(path)) << check.path;
          EXPECT_EQ(readFile(path), check.contents) << check.path;
          break;
        case Expect::Folder:
          EXPECT_FALSE(linkOnDisk(path)) << check.path;
          EXPECT_TRUE(fs::is_directory(path)) << check.path;
          break;
        case Expect::Link:
          // Planted links were confirmed before the run, so they are still checked when the
          // archive's own links could not be made.
          if (!linksMade && c.plantedLinks.empty()) break;
          EXPECT_TRUE(linkOnDisk(path)) << check.path;
          if (!check.contents.empty()) {
            EXPECT_EQ(linkTargetOnDisk(path), check.contents) << check.path;
          }
          break;
      }
    }
  }
}

// The file is replaced by the folder as the overwrite mode says, without an
// error: it was there before the folder came.
TEST_F(HostileLinks, AFolderAfterAFileOfItsNameReplacesIt) {
  options.overwriteMode = 1;
  makeOutside();
  // x/y.txt needs x as its parent, so its contents also show that the folder took the file's
  // place.
  scratch.write("t.vek", archive50(fileEntry("x", "1") + folderEntry("x") + fileEntry("x/y.txt", "2")));
  errorState.code = ExitSuccess;
  extract("t.vek");
  EXPECT_EQ(errorState.code, ExitSuccess);
  EXPECT_TRUE(fs::is_directory(out("x")));
  EXPECT_EQ(readFile(out("x/y.txt")), "2");
}

}  // namespace vek

// Archives made by hand with names that point out of the destination: each
// entry lands inside the destination or is refused; nothing is written
// anywhere else.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "../archive/raw_archive.h"
#include "crypt/crc32.h"
#include "sfx_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string storedEntry(const std::string& name, const std::string& data, uint64_t hostOs,
                        const std::string& extra = "") {
  RawEntry entry;
  entry.fileFlags = 0x04;  // a CRC32 follows
  entry.unpackedSize = data.size();
  entry.crc = ~crc32Update(0xFFFFFFFFu, data.data(), data.size());
  entry.hostOs = hostOs;
  entry.name = name;
  return header50(2, 0, entryBody(entry), extra, data.size()) + data;
}

// A link entry: redirection record of `type` (1 Unix symbolic link, 2 Windows
// symbolic link, 3 junction, 4 hard link, 5 copy) to `target`.
std::string linkEntry(const std::string& name, uint64_t type, const std::string& target, uint64_t hostOs) {
  const std::string record = extraRecord(5, varint(type) + varint(0) + varint(target.size()) + target);
  return storedEntry(name, "", hostOs, record);
}

std::string genericName(const fs::path& path, const fs::path& root) {
  const std::u8string name = path.lexically_relative(root).generic_u8string();
  return std::string(name.begin(), name.end());
}

std::vector<std::string> itemsBelow(const fs::path& root) {
  std::vector<std::string> items;
  for (const auto& entry : fs::recursive_directory_iterator(root)) items.push_back(genericName(entry.path(), root));
  return items;
}

class HostileNamesTest : public SfxTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(HostileNamesTest, NothingLeavesTheDestination) {
  const std::string tag = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007);
  const std::vector<std::string> names = {
      "../up1-" + tag + ".txt",
      "..\\up2-" + tag + ".txt",
      "a/../../up3-" + tag + ".txt",
      "a/./../../../up4-" + tag + ".txt",
      "/abs-" + tag + ".txt",
      "\\abs2-" + tag + ".txt",
      "C:/drive-" + tag + ".txt",
      "C:drive2-" + tag + ".txt",
      "C:\\drive3-" + tag + ".txt",
      "//server/share/unc-" + tag + ".txt",
      "\\\\server\\share\\unc2-" + tag + ".txt",
      "\\\\?\\C:\\long-" + tag + ".txt",
      "ok/../../../..",
      "inside.txt",
  };
  std::string headers;
  for (const std::string& name : names) headers += storedEntry(name, "payload of " + name, GetParam());
  const std::string frontEnd = readFile(scratch.path(module));
  std::ofstream(scratch.path("hostile.exe"), std::ios::binary) << frontEnd << archive50(headers);
  fs::permissions(scratch.path("hostile.exe"), fs::perms::owner_exec, fs::perm_options::add);
  scratch.makeFolder("root/dest");

  const ProgramResult result = extract("hostile.exe", "root/dest", "n\nn\nn\nn\nn\nn\nn\nn\nn\nn\nn\nn\nn\n");
  EXPECT_NE(result.exitCode, -1) << result.output;

  // Everything the run made is below root/dest.
  std::vector<std::string> outside;
  for (const auto& entry : fs::recursive_directory_iterator(scratch.path())) {
    const std::string name = genericName(entry.path(), scratch.path());
    if (name == module || name == "hostile.exe" || name == "root" || name.rfind("root/dest", 0) == 0) continue;
    outside.push_back(name);
  }
  EXPECT_TRUE(outside.empty()) << outside.front() << "\n" << result.output;
  for (const char* absolute : {"/abs-", "/abs2-", "C:/drive-", "C:/drive3-", "C:/long-", "/up1-"}) {
    EXPECT_FALSE(fs::exists(std::string(absolute) + tag + ".txt")) << absolute;
  }
  EXPECT_EQ(readFile(scratch.path("root/dest/inside.txt")), "payload of inside.txt") << result.output;
  // What became of the names, for the record.
  std::string inside;
  for (const std::string& item : itemsBelow(scratch.path("root/dest"))) inside += item + " ";
  RecordProperty("extracted", inside);
  RecordProperty("exitCode", result.exitCode);
}

// Links that point out of the destination, followed by entries that would
// write through them: the file beside the destination stays as it was.
TEST_P(HostileNamesTest, LinksDoNotLeadOutOfTheDestination) {
  scratch.write("root/outside.txt", "keep\n");
  scratch.makeFolder("root/dest");
  const uint64_t host = GetParam();
  std::string headers;
  headers += linkEntry("up", host == 1 ? 1 : 2, "..", host);
  headers += storedEntry("up/outside.txt", "overwritten\n", host);
  headers += linkEntry("abs", host == 1 ? 1 : 3, utf8Of(scratch.path("root")), host);
  headers += storedEntry("abs/outside.txt", "overwritten\n", host);
  headers += linkEntry("hard.txt", 4, "../outside.txt", host);
  headers += linkEntry("copy.txt", 5, "../outside.txt", host);
  headers += storedEntry("inside.txt", "inside\n", host);
  const std::string frontEnd = readFile(scratch.path(module));
  std::ofstream(scratch.path("links.exe"), std::ios::binary) << frontEnd << archive50(headers);
  fs::permissions(scratch.path("links.exe"), fs::perms::owner_exec, fs::perm_options::add);

  const ProgramResult result = extract("links.exe", "root/dest", "n\nn\nn\nn\nn\nn\n");
  EXPECT_NE(result.exitCode, -1) << result.output;
  EXPECT_EQ(readFile(scratch.path("root/outside.txt")), "keep\n") << result.output;
  std::vector<std::string> outside;
  for (const auto& entry : fs::directory_iterator(scratch.path("root"))) {
    const std::string name = genericName(entry.path(), scratch.path("root"));
    if (name != "dest" && name != "outside.txt") outside.push_back(name);
  }
  EXPECT_TRUE(outside.empty()) << outside.front();
  EXPECT_EQ(readFile(scratch.path("root/dest/inside.txt")), "inside\n") << result.output;
  std::string inside;
  for (const std::string& item : itemsBelow(scratch.path("root/dest"))) inside += item + " ";
  RecordProperty("extracted", inside);
  RecordProperty("exitCode", result.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostileNamesTest, ::testing::Values(0u, 1u),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                           return std::string(info.param == 0 ? "WindowsHost" : "UnixHost");
                         });

}  // namespace

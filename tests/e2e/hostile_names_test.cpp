// Archives made by hand with names that point out of the destination: each
// entry lands inside the destination under the name the self-extractor
// makes safe, or is not extracted; nothing is written anywhere else.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>

#include "../archive/raw_archive.h"
#include "../extract/link_on_disk.h"
#include "crypt/crc32.h"
#include "sfx_fixture.h"

namespace vek {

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

// Each name and what the self-extractor makes of it: a separator of the
// other form (`\`) and `:` become `_`, `/` separates folders, roots go and
// so does everything up to the last `..` between separators. "" is the
// entry that is not extracted.
struct NameCase {
  std::string name;
  std::string extracted;
};

#ifdef _WIN32
NameCase device(const std::string& name) { return {name, ""}; }
#else
NameCase device(const std::string& name) { return {name, name}; }
#endif

std::vector<NameCase> hostileNames(const std::string& tag) {
  return {
      {"../up1-" + tag + ".txt", "up1-" + tag + ".txt"},
      {"..\\up2-" + tag + ".txt", ".._up2-" + tag + ".txt"},
      {"a/../../up3-" + tag + ".txt", "up3-" + tag + ".txt"},
      {"a/./../../../up4-" + tag + ".txt", "up4-" + tag + ".txt"},
      {"/abs-" + tag + ".txt", "abs-" + tag + ".txt"},
      {"\\abs2-" + tag + ".txt", "_abs2-" + tag + ".txt"},
      {"C:/drive-" + tag + ".txt", "C_/drive-" + tag + ".txt"},
      {"C:drive2-" + tag + ".txt", "C_drive2-" + tag + ".txt"},
      {"C:\\drive3-" + tag + ".txt", "C__drive3-" + tag + ".txt"},
      {"//server/share/unc-" + tag + ".txt", "unc-" + tag + ".txt"},
      {"\\\\server\\share\\unc2-" + tag + ".txt", "__server_share_unc2-" + tag + ".txt"},
#ifdef _WIN32
      // Windows refuses `?` in a name: the creation fails once (a create
      // error), then the name is repaired, `?` becoming `_`.
      {"\\\\?\\C:\\long-" + tag + ".txt", "____C__long-" + tag + ".txt"},
#else
      {"\\\\?\\C:\\long-" + tag + ".txt", "__?_C__long-" + tag + ".txt"},
#endif
      // Nothing is left of it but the destination itself: the run asks
      // whether to replace that, and the answer "n" skips the entry.
      {"ok/../../../..", ""},
      // Streams: `:` becomes `_`.
      {"a:b-" + tag, "a_b-" + tag},
      {"file-" + tag + ".txt:stream:$DATA", "file-" + tag + ".txt_stream_$DATA"},
      {"sub/x:y-" + tag, "sub/x_y-" + tag},
      // Device names, which Windows opens as the device: refused there,
      // ordinary names elsewhere.
      device("CON"), device("con.txt"), device("NUL"), device("nul.tar.gz"), device("AUX"), device("aux.c"),
      device("PRN."), device("COM1"), device("com9.log"), device("LPT1"), device("lpt9 .txt"), device("CON "),
      device("dev/CON/x.txt"), device("COM\u00B9"), device("CONIN$"), device("conout$.txt"), device("Lpt5..."),
      // Names that differ only in case are one file on Windows: the second
      // asks to replace the first, and the answer "n" keeps it.
      {"Case-" + tag + ".txt", "Case-" + tag + ".txt"},
#ifdef _WIN32
      {"CASE-" + tag + ".TXT", ""},
#else
      {"CASE-" + tag + ".TXT", "CASE-" + tag + ".TXT"},
#endif
      {"inside.txt", "inside.txt"},
  };
}

#ifdef _WIN32
constexpr int kHostileNamesExitCode = 9;  // the refused name's creation error
#else
constexpr int kHostileNamesExitCode = 0;
#endif

TEST_P(HostileNamesTest, EachNameLandsInsideTheDestination) {
  const std::string tag = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007);
  const std::vector<NameCase> cases = hostileNames(tag);
  std::string headers;
  for (const NameCase& c : cases) headers += storedEntry(c.name, "payload of " + c.name, GetParam());
  const std::string frontEnd = readFile(scratch.path(module));
  std::ofstream(scratch.path("hostile.exe"), std::ios::binary) << frontEnd << archive50(headers);
  fs::permissions(scratch.path("hostile.exe"), fs::perms::owner_exec, fs::perm_options::add);
  scratch.makeFolder("root/dest");

  const ProgramResult result = extract("hostile.exe", "root/dest", "n\nn\nn\n");
  EXPECT_EQ(result.exitCode, kHostileNamesExitCode) << result.output;

  // Exactly the expected items below root/dest, each with its own payload.
  std::set<std::string> expected;
  for (const NameCase& c : cases) {
    if (c.extracted.empty()) continue;
    for (size_t slash = c.extracted.find('/'); slash != std::string::npos; slash = c.extracted.find('/', slash + 1)) {
      expected.insert(c.extracted.substr(0, slash));
    }
    expected.insert(c.extracted);
    EXPECT_EQ(readFile(scratch.path("root/dest/" + c.extracted)), "payload of " + c.name) << c.name;
  }
  const std::vector<std::string> items = itemsBelow(scratch.path("root/dest"));
  EXPECT_EQ(std::set<std::string>(items.begin(), items.end()), expected) << result.output;

  // Nothing beside the destination, nor at the roots the names point to.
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
}

// An entry named by the 8.3 alias of a file that is there already would
// replace that file: it is refused, and the file stays.
TEST_P(HostileNamesTest, AnAliasDoesNotReplaceTheFileItNames) {
  scratch.write("root/dest/a long file name.txt", "mine");
  const std::string alias = shortNameOf(scratch.path("root/dest/a long file name.txt"));
  if (alias.empty() || alias == "a long file name.txt") GTEST_SKIP() << "no 8.3 aliases here";
  const std::string frontEnd = readFile(scratch.path(module));
  std::ofstream(scratch.path("alias.exe"), std::ios::binary)
      << frontEnd << archive50(storedEntry(alias, "replaced", GetParam()) + storedEntry("b.txt", "b", GetParam()));
  const ProgramResult result = extract("alias.exe", "root/dest", "y\ny\n");
  EXPECT_EQ(result.exitCode, 9) << result.output;
  EXPECT_NE(result.output.find("无法创建 " + alias), std::string::npos) << result.output;
  EXPECT_EQ(readFile(scratch.path("root/dest/a long file name.txt")), "mine") << result.output;
  EXPECT_EQ(readFile(scratch.path("root/dest/b.txt")), "b");
  const std::vector<std::string> items = itemsBelow(scratch.path("root/dest"));
  EXPECT_EQ(std::set<std::string>(items.begin(), items.end()), (std::set<std::string>{"a long file name.txt", "b.txt"}));
}

// Links that point out of the destination, followed by entries that would
// write through them: no link is made (without a word: their targets
// leave the destination), so the later entries make real folders inside
// the destination; the sources of the hard link and the copy, taken inside
// the destination, do not exist. The file beside the destination stays as
// it was.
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
  // The copy's missing source is an open error, which the run ends with.
  EXPECT_EQ(result.exitCode, 6) << result.output;
  for (const char* message : {"无法打开 outside.txt\n", "无法复制 outside.txt 到 copy.txt。\n"}) {
    EXPECT_NE(result.output.find(message), std::string::npos) << message << "\n" << result.output;
  }
  EXPECT_EQ(result.output.find("符号链接"), std::string::npos) << result.output;
  EXPECT_EQ(readFile(scratch.path("root/outside.txt")), "keep\n") << result.output;
  std::vector<std::string> outside;
  for (const auto& entry : fs::directory_iterator(scratch.path("root"))) {
    const std::string name = genericName(entry.path(), scratch.path("root"));
    if (name != "dest" && name != "outside.txt") outside.push_back(name);
  }
  EXPECT_TRUE(outside.empty()) << outside.front();
  const std::vector<std::string> items = itemsBelow(scratch.path("root/dest"));
  EXPECT_EQ(std::set<std::string>(items.begin(), items.end()),
            (std::set<std::string>{"up", "up/outside.txt", "abs", "abs/outside.txt", "inside.txt"}))
      << result.output;
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(scratch.path("root/dest/up"))));
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(scratch.path("root/dest/abs"))));
  EXPECT_EQ(readFile(scratch.path("root/dest/up/outside.txt")), "overwritten\n");
  EXPECT_EQ(readFile(scratch.path("root/dest/inside.txt")), "inside\n") << result.output;
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostileNamesTest, ::testing::Values(0u, 1u),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                           return std::string(info.param == 0 ? "WindowsHost" : "UnixHost");
                         });

}  // namespace

}  // namespace vek

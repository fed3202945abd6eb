/*
 * Feeds argument lists to parseCommandLine and compares the resulting options, or the text of the
 * UsageError for lists it must refuse. Defaults depend on the format and the method, so several
 * tests parse nearly the same list twice and compare what changes. The password prompt is driven
 * by a callback with prepared answers, so no terminal is needed. The last test goes through
 * runVekpack, where parsing and packing results become exit codes.
 */
#include "command_line.h"

#include <gmock/gmock.h>

#include "pack_error.h"
#include "pack_run.h"
#include "password_text.h"

namespace vek::pack {

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The list has no program name: its first element is the command. Taking it by value lets the
// tests write it as a braced list.
Command parse(std::vector<std::string> arguments) { return parseCommandLine(arguments); }

TEST(CommandLine, ReadsEveryOptionOfCreate) {
  // The list mixes the accepted spellings: a value attached to the letter (-m0), after an equals
  // sign, or as the next argument. Options may stand on both sides of the archive path, which is
  // the first plain argument; the later ones are inputs. After "--" even "-in2" counts as an
  // input.
  const PackOptions options =
      parse({"create", "-m0", "--solid", "--dict=1G", "--hash", "blake2sp", "--times", "mca", "--host", "unix",
             "--comment", "c.txt", "out.exe", "--sfx", "mod.exe", "--locale=zh.txt", "--exclude", "*.log",
             "--exclude=tmp", "--dedup", "--owner", "-q", "--add-stream", "dir/a.txt:Zone.Identifier=C:\\s=1.bin",
             "--add-acl", "a=b=c", "--unix-times", "--file-version", "x=y.txt=7", "in1", "--", "-in2"})
          .options;
  EXPECT_EQ(options.archive, "out.exe");
  EXPECT_THAT(options.inputs, ElementsAre("in1", "-in2"));
  EXPECT_EQ(options.method, 0u);
  EXPECT_TRUE(options.solid);
  // 1G is the largest size accepted here; 2G is among the refused cases below.
  EXPECT_EQ(options.dictionarySize, 1u << 30);
  EXPECT_EQ(options.checksum, ChecksumKind::Blake2sp);
  // Each letter of "mca" switches on one of the three times, in whatever order they come.
  EXPECT_TRUE(options.storeModified && options.storeCreated && options.storeAccessed);
  EXPECT_EQ(options.host, HostUnix);
  EXPECT_EQ(options.commentFile, "c.txt");
  EXPECT_EQ(options.sfxModule, "mod.exe");
  EXPECT_EQ(options.localeFile, "zh.txt");
  // A repeated --exclude adds to the list instead of replacing it.
  EXPECT_THAT(options.excludes, ElementsAre("*.log", "tmp"));
  EXPECT_TRUE(options.dedup && options.owner && options.quiet);
  ASSERT_EQ(options.streams.size(), 1u);
  // The source is everything after the first `=`; the stream name follows
  // the last `:` before it.
  EXPECT_EQ(options.streams[0].entry, "dir/a.txt");
  EXPECT_EQ(options.streams[0].name, "Zone.Identifier");
  EXPECT_EQ(options.streams[0].source, "C:\\s=1.bin");
  ASSERT_EQ(options.acls.size(), 1u);
  EXPECT_EQ(options.acls[0].entry, "a");
  // The entry ends at the first equals sign, so "a=b=c" leaves "b=c" as the source.
  EXPECT_EQ(options.acls[0].source, "b=c");
  EXPECT_TRUE(options.unixTimes);
  ASSERT_EQ(options.versions.size(), 1u);
  // Here the last equals sign divides, unlike for streams and ACLs: "x=y.txt=7" is entry "x=y.txt"
  // with number 7.
  EXPECT_EQ(options.versions[0].entry, "x=y.txt");
  EXPECT_EQ(options.versions[0].number, 7u);
}

TEST(CommandLine, TheSmallestLevelHasALargerDictionaryUnlessOneIsGiven) {
  // Level 5 gets 32M by default and level 4 gets 4M. An explicit --dict wins over both, and with
  // --format 4 the default stays at 4M, since that format refuses anything larger.
  EXPECT_EQ(parse({"create", "-m", "5", "a.vek", "d"}).options.dictionarySize, 32u << 20);
  EXPECT_EQ(parse({"create", "-m", "4", "a.vek", "d"}).options.dictionarySize, 4u << 20);
  EXPECT_EQ(parse({"create", "-m", "5", "--dict", "1M", "a.vek", "d"}).options.dictionarySize, 1u << 20);
  EXPECT_EQ(parse({"create", "--format", "4", "-m", "5", "a.vek", "d"}).options.dictionarySize, 4u << 20);
}

TEST(CommandLine, ReadsLinksToAdd) {
  // The entry ends at the first equals sign and the kind at the first colon after it. The target
  // keeps the rest unchanged, so "w=windows:C:\x=y" gives the target "C:\x=y" with its own colon
  // and equals sign.
  const PackOptions options = parse({"create", "--add-link", "a=unix:../b", "--add-link", "w=windows:C:\\x=y",
                                     "--add-link", "d=windows-dir:sub", "--add-link", "j=junction:\\??\\C:\\d",
                                     "a.vek", "dir"})
                                  .options;
  // This stops the test on a wrong count, before the loop below indexes four links.
  ASSERT_EQ(options.links.size(), 4u);
  const struct {
    const char* entry;
    RedirType type;
    const char* target;
    // "windows" and "windows-dir" give the same link type; this flag alone tells them apart. A
    // junction also points to a folder.
    bool folder;
  } expected[] = {{"a", RedirUnixSymlink, "../b", false},
                  {"w", RedirWindowsSymlink, "C:\\x=y", false},
                  {"d", RedirWindowsSymlink, "sub", true},
                  {"j", RedirJunction, "\\??\\C:\\d", true}};
  for (size_t i = 0; i < 4; i++) {
    EXPECT_EQ(options.links[i].entry, expected[i].entry);
    EXPECT_EQ(options.links[i].type, expected[i].type);
    EXPECT_EQ(options.links[i].target, expected[i].target);
    EXPECT_EQ(options.links[i].toFolder, expected[i].folder);
  }
}

TEST(CommandLine, DefaultsCompressAtLevel3WithCrc32AndModificationTimes) {
  const PackOptions options = parse({"create", "a.vek", "dir"}).options;
  EXPECT_EQ(options.method, 3u);
  EXPECT_EQ(options.filter.mode, FilterMode::Auto);
  EXPECT_FALSE(options.solid);
  EXPECT_EQ(options.dictionarySize, 4u << 20);
  EXPECT_EQ(options.checksum, ChecksumKind::Crc32);
  EXPECT_TRUE(options.storeModified);
  EXPECT_FALSE(options.storeCreated || options.storeAccessed);
  // The default host is Windows on whatever system the tests run, so archives do not depend on
  // where they are made.
  EXPECT_EQ(options.host, HostWindows);
}

// Without -m the method is 3 in format 5 but 0 in format 4. An explicit -m still counts in format
// 4, and a 4M dictionary is the largest it takes.
TEST(CommandLine, TheOlderFormatStoresUnlessToldOtherwise) {
  EXPECT_EQ(parse({"create", "a.vek", "d"}).options.format, 5u);
  const PackOptions older = parse({"create", "--format", "4", "a.vek", "d"}).options;
  EXPECT_EQ(older.format, 4u);
  EXPECT_EQ(older.method, 0u);
  EXPECT_EQ(parse({"create", "--format", "4", "-m0", "a.vek", "d"}).options.method, 0u);
  EXPECT_EQ(parse({"create", "--format", "4", "-m5", "--dict", "4M", "a.vek", "d"}).options.method, 5u);
}

TEST(CommandLine, ReadsMethodsAndFilters) {
  // Rows without -m expect method 3, and rows whose filter has no count expect 0 channels. Delta
  // is tried at both ends of its range, 1 and 32; the refused cases below hold 0 and 33. The audio
  // row needs --format 4, because format 5 refuses that filter.
  const struct {
    std::vector<std::string> arguments;
    uint32_t method;
    FilterMode filter;
    unsigned channels;
  } cases[] = {
      {{"create", "-m1", "a.vek", "d"}, 1, FilterMode::Auto, 0},
      {{"create", "--method=5", "--filter", "none", "a.vek", "d"}, 5, FilterMode::None, 0},
      {{"create", "-m", "0", "--filter=e8", "a.vek", "d"}, 0, FilterMode::E8, 0},
      {{"create", "--filter", "e8e9", "a.vek", "d"}, 3, FilterMode::E8E9, 0},
      {{"create", "--filter", "arm", "a.vek", "d"}, 3, FilterMode::Arm, 0},
      {{"create", "--filter", "auto", "a.vek", "d"}, 3, FilterMode::Auto, 0},
      {{"create", "--filter", "delta:1", "a.vek", "d"}, 3, FilterMode::Delta, 1},
      {{"create", "--filter", "delta:32", "-m4", "a.vek", "d"}, 4, FilterMode::Delta, 32},
      {{"create", "--format", "4", "-m2", "--filter", "itanium", "a.vek", "d"}, 2, FilterMode::Itanium, 0},
      {{"create", "--format", "4", "-m3", "--filter", "audio:4", "a.vek", "d"}, 3, FilterMode::Audio, 4},
  };
  for (const auto& c : cases) {
    const PackOptions options = parse(c.arguments).options;
    EXPECT_EQ(options.method, c.method);
    EXPECT_EQ(options.filter.mode, c.filter);
    EXPECT_EQ(options.filter.channels, c.channels);
  }
  // The number after "rgb:" is a width in pixels and not a channel count, so it lands in another
  // field and is checked outside the table.
  EXPECT_EQ(parse({"create", "--format", "4", "--filter", "rgb:640", "a.vek", "d"}).options.filter.width, 640u);
}

// Needed for characters of several UTF-8 bytes, since the count constructor of std::string repeats
// single bytes only.
std::string repeated(const std::string& text, size_t count) {
  std::string result;
  for (size_t i = 0; i < count; i++) result += text;
  return result;
}

TEST(CommandLine, ReadsTheEncryptionOptions) {
  const PackOptions plain = parse({"create", "a.vek", "d"}).options;
  EXPECT_TRUE(plain.password.empty());
  EXPECT_FALSE(plain.askPassword || plain.encryptHeaders);
  // The count is 15 unless --kdf gives another one; 0 and 24, the ends of the accepted range, are
  // tried below.
  EXPECT_EQ(plain.kdfCount, 15u);

  // A password given as text is kept as its UTF-8 bytes, and nothing is asked later.
  const PackOptions given = parse({"create", "--password", "p\xC3\xA4ss", "--encrypt-headers", "--kdf=0", "a.vek", "d"}).options;
  EXPECT_EQ(given.password, "p\xC3\xA4ss");
  EXPECT_FALSE(given.askPassword);
  EXPECT_TRUE(given.encryptHeaders);
  EXPECT_EQ(given.kdfCount, 0u);

  // A single dash is no password but a request to ask for one, so the password stays empty.
  // --encrypt-headers must accept that as well, although no password is known yet while parsing.
  const PackOptions asked = parse({"create", "--password", "-", "--encrypt-headers", "--kdf", "24", "a.vek", "d"}).options;
  EXPECT_TRUE(asked.askPassword);
  EXPECT_TRUE(asked.password.empty());
  EXPECT_EQ(asked.kdfCount, 24u);

  // The limit counts UTF-16 units, not bytes or characters: 63 characters of two units each make
  // 126, and the "x" makes 127, the longest accepted. In UTF-8 the same text is 253 bytes.
  const std::string longest = repeated("\xF0\x9F\x94\x91", 63) + "x";
  EXPECT_EQ(parse({"create", "--password", longest, "a.vek", "d"}).options.password, longest);

  // The older format takes passwords and sealed headers too; of the encryption options it refuses
  // --kdf, as the cases further down show.
  const PackOptions older = parse({"create", "--format", "4", "--password", "pw", "--encrypt-headers", "a.vek", "d"}).options;
  EXPECT_EQ(older.password, "pw");
  EXPECT_TRUE(older.encryptHeaders);
  EXPECT_TRUE(parse({"create", "--format=4", "--password", "-", "a.vek", "d"}).options.askPassword);
}

TEST(CommandLine, ThePasswordIsAskedTwice) {
  struct Case {
    std::vector<std::string> answers;
    const char* reason;  // null: accepted
  };
  // The comparison heeds case, so "secret" and "Secret" differ. The empty and the overlong
  // password are typed the same way twice, so that the difference check cannot be what refuses
  // them.
  const Case cases[] = {
      {{"secret", "secret"}, nullptr},
      {{"secret", "Secret"}, "the two passwords differ"},
      {{"", ""}, "the password is empty"},
      {{std::string(128, 'x'), std::string(128, 'x')}, "longer than 127"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> prompts;
    // The prompt is recorded first, so its count minus one picks the answer: the first call
    // returns answer 0 and the second answer 1.
    auto ask = [&](const std::string& prompt) {
      prompts.push_back(prompt);
      return c.answers[prompts.size() - 1];
    };
    try {
      EXPECT_EQ(askPassword(ask), c.answers[0]);
      // Reached when the password was accepted, which is right only for a case without a reason.
      EXPECT_EQ(c.reason, nullptr) << "accepted";
    } catch (const UsageError& error) {
      // A null reason must end the test here, because HasSubstr below cannot take a null pointer.
      ASSERT_NE(c.reason, nullptr) << error.what();
      EXPECT_THAT(error.what(), HasSubstr(c.reason));
      // The message must not show what was typed.
      if (!c.answers[0].empty()) {
        // An empty answer is skipped, since every text contains the empty string and the check
        // would fail.
        EXPECT_THAT(error.what(), ::testing::Not(HasSubstr(c.answers[0])));
      }
    }
    // Both prompts are expected in each case, even when the first answer could already be refused
    // as empty or too long.
    EXPECT_EQ(prompts.size(), 2u);
  }
}

TEST(CommandLine, RefusesWhatItCannotRunWithAReason) {
  struct Case {
    std::vector<std::string> arguments;
    const char* reason;
  };
  // Each reason is a part of the message, enough to tell which check refused the list. One text
  // can cover several faults: 3M is not a power of two, while 64K and 2G are, but lie outside the
  // accepted range. Rules between options hold in either order, so --kdf=3 is refused although
  // --format 4 comes after it. In "--kdf -1" the dash does not start a new option: the text is
  // taken as the value and refused as not a number.
  const Case cases[] = {
      {{}, "no command"},
      {{"extract", "a.vek"}, "unknown command"},
      {{"create", "a.vek"}, "at least one path"},
      {{"create", "-m6", "a.vek", "d"}, "unknown method"},
      {{"create", "--filter", "x86", "a.vek", "d"}, "--filter takes"},
      {{"create", "--filter", "delta", "a.vek", "d"}, "--filter takes"},
      {{"create", "--filter", "delta:0", "a.vek", "d"}, "1 to 32 channels"},
      {{"create", "--filter", "delta:33", "a.vek", "d"}, "1 to 32 channels"},
      {{"create", "--filter", "delta:x", "a.vek", "d"}, "needs a number"},
      {{"create", "-m", "x", "a.vek", "d"}, "needs a number"},
      {{"create", "--dict", "3M", "a.vek", "d"}, "power of two"},
      {{"create", "--dict", "64K", "a.vek", "d"}, "power of two"},
      {{"create", "--dict", "2G", "a.vek", "d"}, "power of two"},
      {{"create", "--hash", "md5", "a.vek", "d"}, "crc32 or blake2sp"},
      {{"create", "--times", "mm", "a.vek", "d"}, "once each"},
      {{"create", "--times", "x", "a.vek", "d"}, "once each"},
      {{"create", "--host", "beos", "a.vek", "d"}, "windows or unix"},
      {{"create", "--locale", "zh.txt", "a.vek", "d"}, "--locale needs --sfx"},
      {{"create", "--add-stream", "a.txt=src", "a.vek", "d"}, "ENTRY:NAME=SRC"},
      {{"create", "--add-stream", "a.txt:=src", "a.vek", "d"}, "ENTRY:NAME=SRC"},
      {{"create", "--add-acl", "a.txt", "a.vek", "d"}, "ENTRY=SRC"},
      {{"create", "--add-link", "a=unix", "a.vek", "d"}, "ENTRY=KIND:TARGET"},
      {{"create", "--add-link", "=unix:x", "a.vek", "d"}, "ENTRY=KIND:TARGET"},
      {{"create", "--add-link", "a=unix:", "a.vek", "d"}, "ENTRY=KIND:TARGET"},
      {{"create", "--add-link", "a=hard:x", "a.vek", "d"}, "not 'hard'"},
      {{"create", "--format", "4", "--add-link", "a=unix:x", "a.vek", "d"}, "--add-link needs --format 5"},
      {{"create", "--solid=yes", "a.vek", "d"}, "takes no value"},
      {{"create", "--frobnicate", "a.vek", "d"}, "unknown option"},
      {{"create", "--frobnicate=1", "a.vek", "d"}, "unknown option"},
      {{"create", "-x", "a.vek", "d"}, "unknown option"},
      {{"create", "a.vek", "d", "--sfx"}, "needs a value"},
      {{"create", "--unix-times", "--times", "ca", "a.vek", "d"}, "needs m in --times"},
      {{"create", "--file-version", "a.txt=0", "a.vek", "d"}, "above 0"},
      {{"create", "--file-version", "a.txt", "a.vek", "d"}, "ENTRY=N"},
      {{"create", "--format", "6", "a.vek", "d"}, "--format takes 4 or 5"},
      {{"create", "--format", "4", "-m", "3", "--dict", "8M", "a.vek", "d"}, "dictionary of at most 4M"},
      {{"create", "--format", "4", "-m3", "--filter", "arm", "a.vek", "d"}, "--filter arm needs --format 5"},
      {{"create", "--filter", "rgb:640", "a.vek", "d"}, "need --format 4"},
      {{"create", "--filter", "audio:2", "a.vek", "d"}, "need --format 4"},
      {{"create", "--format", "4", "--filter", "rgb:0", "a.vek", "d"}, "1 to 8192 pixels"},
      {{"create", "--format", "4", "--filter", "audio:33", "a.vek", "d"}, "1 to 32 channels"},
      {{"create", "--format", "4", "--hash", "blake2sp", "a.vek", "d"}, "CRC32 checksums only"},
      {{"create", "--format", "4", "--dedup", "a.vek", "d"}, "--dedup needs --format 5"},
      {{"create", "--format", "4", "--add-acl", "a=b", "a.vek", "d"}, "--add-acl needs --format 5"},
      {{"create", "--format", "4", "--password", "pw", "--kdf", "15", "a.vek", "d"}, "--kdf needs --format 5"},
      {{"create", "--kdf=3", "--format", "4", "a.vek", "d"}, "--kdf needs --format 5"},
      {{"create", "--encrypt-headers", "a.vek", "d"}, "--encrypt-headers needs --password"},
      {{"create", "--password", "pw", "--kdf", "25", "a.vek", "d"}, "--kdf takes 0 to 24"},
      {{"create", "--kdf", "-1", "a.vek", "d"}, "--kdf needs a number"},
      {{"create", "--password", "", "a.vek", "d"}, "the password is empty"},
      {{"create", "--password=", "a.vek", "d"}, "the password is empty"},
      {{"create", "--password", std::string(128, 'x'), "a.vek", "d"}, "longer than 127 UTF-16 units"},
      // 63 characters outside the first plane are 126 units; one more letter
      // would fit, two more do not.
      {{"create", "--password", repeated("\xF0\x9F\x94\x91", 63) + "xy", "a.vek", "d"}, "longer than 127"},
      {{"create", "--password", "\xC3(", "a.vek", "d"}, "not UTF-8"},
  };
  for (const Case& c : cases) {
    try {
      parse(c.arguments);
      // Reached when nothing was thrown; the reason names the row. An exception of another type is
      // not caught below, so it fails the test as well.
      ADD_FAILURE() << "accepted: " << c.reason;
    } catch (const UsageError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.reason));
    }
  }
}

TEST(CommandLine, UsageErrorsAndFailuresHaveTheirOwnExitCodes) {
  EXPECT_EQ(runVekpack({"--help"}), PackExitSuccess);
  // A refused command line comes back as an exit code here, not as the UsageError that
  // parseCommandLine throws.
  EXPECT_EQ(runVekpack({"create", "-m", "6", "a.vek", "d"}), PackExitUsage);
  // This line parses without error and fails later, when the input is not found, so it must give
  // the failure code and not the usage code.
  EXPECT_EQ(runVekpack({"create", "-q", "a.vek", "no such input, surely"}), PackExitFailure);
}

}  // namespace

}  // namespace vek::pack

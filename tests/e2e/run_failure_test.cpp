// Runs that fail part-way: a damaged or unsupported archive, a full disk,
// a missing source, too little memory. Each ends with its exit code and
// message, keeps the files it finished and leaves no partial one.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "../archive/raw_archive.h"
#include "crypt/crc32.h"
#include "sfx_fixture.h"
#include "started_program.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kFileHeader = 2;
constexpr uint64_t kHasCrc = 0x04;
// Compression field: version in bits 0-5 (0 is the one this reader knows),
// method in bits 7-9, dictionary 128 KiB << bits 10-14.
constexpr uint64_t kMethod3OfUnknownVersion = (3 << 7) | 1;
constexpr uint64_t kMethod3With2GiBDictionary = (3 << 7) | (14 << 10);

std::string entry(const std::string& name, const std::string& data, uint64_t unpackedSize, uint32_t crc,
                  uint64_t compression = 0, const std::string& extra = "") {
  RawEntry raw;
  raw.fileFlags = kHasCrc;
  raw.unpackedSize = unpackedSize;
  raw.crc = crc;
  raw.compression = compression;
  raw.name = name;
  return header50(kFileHeader, 0, entryBody(raw), extra, data.size()) + data;
}

uint32_t crcOf(const std::string& data) { return ~crc32Update(0xFFFFFFFFu, data.data(), data.size()); }

std::string storedEntry(const std::string& name, const std::string& data) {
  return entry(name, data, data.size(), crcOf(data));
}

struct FailureCase {
  const char* label;
  int exitCode;
  std::string message;
  std::string unfinished;             // the file that must not be there
  std::vector<std::string> finished;  // files extracted exact before or after it
  ProgramLimits limits = {};
};

class RunFailureTest : public SfxTest, public ::testing::WithParamInterface<FailureCase> {
 protected:
  // The front-end with an archive made here around it.
  void makeRawSfx(const std::string& headers) {
    std::ofstream(scratch.path("setup.exe"), std::ios::binary) << readFile(scratch.path(module)) << archive50(headers);
    fs::permissions(scratch.path("setup.exe"), fs::perms::owner_exec, fs::perm_options::add);
  }

  // The self-extractor that fails as the case says; the files it holds
  // are also written to tree/ for comparison.
  void makeFailingSfx(const std::string& label) {
    scratch.write("tree/first.txt", textContents(50, 1));
    scratch.write("tree/last.txt", textContents(60, 3));
    const std::string first = readFile(scratch.path("tree/first.txt"));
    const std::string last = readFile(scratch.path("tree/last.txt"));
    if (label == "Warning") {
      // The archive ends inside its end header.
      makeSfx("setup.exe", "tree", {"-m", "3"});
      const std::string bytes = readFile(scratch.path("setup.exe"));
      std::ofstream(scratch.path("setup.exe"), std::ios::binary | std::ios::trunc)
          << bytes.substr(0, bytes.size() - endHeader50().size() / 2);
    } else if (label == "FatalError") {
      makeRawSfx(storedEntry("first.txt", first) + entry("new.bin", "data of a newer method", 1000, 0, kMethod3OfUnknownVersion) +
                 storedEntry("last.txt", last));
    } else if (label == "WriteError") {
      scratch.write("tree/large.bin", patternBytes(3 << 20, 2));
      makeSfx("setup.exe", "tree", {"-m", "1"});
    } else if (label == "OpenError") {
      const std::string copy = extraRecord(5, varint(5) + varint(0) + varint(11) + "missing.txt");
      makeRawSfx(storedEntry("first.txt", first) + entry("copy.txt", "", 0, 0, 0, copy) + storedEntry("last.txt", last));
    } else if (label == "OutOfMemory") {
      makeRawSfx(storedEntry("first.txt", first) +
                 entry("huge.bin", patternBytes(4096, 5), 1u << 31, 1, kMethod3With2GiBDictionary));
    } else {
      FAIL() << "no such case " << label;
    }
  }
};

TEST_P(RunFailureTest, ExitCodeMessageAndNoPartialFile) {
  const FailureCase& c = GetParam();
  const std::string unsupported = limitsUnsupported(c.limits);
  if (!unsupported.empty()) GTEST_SKIP() << unsupported;
  makeFailingSfx(c.label);
  StartedProgram program(scratch.path("setup.exe"), {"-dout"}, scratch.path(), scratch.path("output.txt"), "",
                         c.limits);
  ASSERT_TRUE(program.started());
  const ProgramResult result = program.wait();
  EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
  EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
  if (!c.unfinished.empty()) {
    EXPECT_FALSE(fs::exists(scratch.path("out/" + c.unfinished))) << result.output;
  }
  for (const std::string& name : c.finished) {
    EXPECT_EQ(readFile(scratch.path("out/" + name)), readFile(scratch.path("tree/" + name))) << name;
  }
}

// The limits: a file may not grow past 1 MiB, and a 2 GiB dictionary does
// not fit in 2 GiB of address space beside the program (under Wine, much
// less would not leave room for Wine itself).
INSTANTIATE_TEST_SUITE_P(
    Codes, RunFailureTest,
    ::testing::Values(FailureCase{"Warning", 1, "不可预料的压缩文件末端", "", {"first.txt", "last.txt"}},
                      FailureCase{"FatalError", 2, "未知方式于 new.bin", "new.bin", {"first.txt", "last.txt"}},
                      FailureCase{"WriteError", 5, "large.bin 中写入错误。磁盘可能已满", "large.bin", {"first.txt"},
                                  ProgramLimits{1 << 20, 0}},
                      FailureCase{"OpenError", 6, "无法打开 missing.txt", "copy.txt", {"first.txt", "last.txt"}},
                      FailureCase{"OutOfMemory", 8, "没有足够的内存", "huge.bin", {"first.txt"},
                                  ProgramLimits{0, 2ull << 30}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.label); });

}  // namespace

}  // namespace vek

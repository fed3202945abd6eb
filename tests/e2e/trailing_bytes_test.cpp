// A signed self-extractor carries its signature after the archive: the
// program must read its archive as if nothing followed it, whatever the
// bytes after the archive look like.
#include <gtest/gtest.h>

#include <fstream>

#include "sfx_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

struct LayoutCase {
  const char* label;
  std::vector<std::string> options;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.label; }

std::string labelOf(const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.label; }

// What a signing tool appends, padded to 8 bytes, with everything in it
// that the module's searches look for: archive signatures of both formats
// and the translation marker, single-byte and UTF-16.
std::string certificateLikeTrailer(uint64_t fileSize) {
  std::string body = std::string("Vek!\x1A\x07\x00", 7) + patternBytes(40, 11) +
                     std::string("Vek!\x1A\x07\x01\x00", 8) + patternBytes(40, 12) + "***messages**\r\n" +
                     std::string("*\0*\0*\0m\0e\0s\0s\0a\0g\0e\0s\0*\0*\0", 26) + patternBytes(3000, 13);
  body.resize((body.size() + 7) / 8 * 8, '\0');
  std::string header(8, '\0');
  const uint64_t length = header.size() + body.size();
  for (int i = 0; i < 4; i++) header[i] = static_cast<char>(length >> (8 * i));
  header[5] = 2;  // revision 2.0
  header[6] = 2;  // PKCS#7 signed data
  return std::string((8 - fileSize % 8) % 8, '\0') + header + body;
}

// The output with the destination's name, where it is shown, as `<dest>`.
std::string withDestination(std::string output, const std::string& destination) {
  for (size_t at = output.find(destination); at != std::string::npos; at = output.find(destination, at)) {
    output.replace(at, destination.size(), "<dest>");
  }
  return output;
}

void appendTo(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

class TrailingBytes : public SfxTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  // The headers of the program and of the volumes that follow it, as one
  // archive for comparing times.
  CheckedArchive wholeArchive(const std::string& program) {
    CheckedArchive whole = archiveOf(program);
    const bool older = GetParam().options.front() == "--format";
    for (int i = 2; fs::exists(scratch.path(volumeName(i))); i++) {
      const std::string volume = readFile(scratch.path(volumeName(i)));
      const CheckedArchive next = older ? checkBlockArchive(volume, 0) : checkArchive(volume, 0);
      whole.entries.insert(whole.entries.end(), next.entries.begin(), next.entries.end());
    }
    return whole;
  }
  static std::string volumeName(int number) { return "setup.part" + std::to_string(number) + ".vek"; }
};

// The same run, line for line, with and without the trailer (into
// destinations of their own: read-only files stay behind on Windows).
TEST_P(TrailingBytes, TheArchiveExtractsAsWithoutThem) {
  makeTree("tree");
  makeSfx("setup.exe", "tree", GetParam().options);
  const bool volumes = fs::exists(scratch.path("setup.part1.exe"));
  const std::string program = volumes ? "setup.part1.exe" : "setup.exe";
  const CheckedArchive archive = wholeArchive(program);
  const ProgramResult plain = extract(program, "dest-a");
  ASSERT_EQ(plain.exitCode, 0) << plain.output;

  appendTo(scratch.path(program), certificateLikeTrailer(fs::file_size(scratch.path(program))));
  const ProgramResult trailed = extract(program, "dest-b");
  EXPECT_EQ(trailed.exitCode, 0) << trailed.output;
  EXPECT_EQ(withDestination(trailed.output, "dest-b"), withDestination(plain.output, "dest-a"));
  const std::vector<std::string> differences =
      compareTrees(readTree(scratch.path("tree")), readTree(scratch.path("dest-b")), archive);
  EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, TrailingBytes,
    ::testing::Values(LayoutCase{"stored", {"-m", "0"}}, LayoutCase{"compressed", {"-m", "3"}},
                      LayoutCase{"older_format_stored", {"--format", "4", "-m", "0"}},
                      LayoutCase{"older_format_compressed", {"--format", "4", "-m", "3"}},
                      LayoutCase{"volume_set", {"-m", "0", "--volume-size", "64K"}},
                      LayoutCase{"older_format_volume_set", {"--format", "4", "-m", "0", "--volume-size", "64K"}}),
    labelOf);

}  // namespace

}  // namespace vek

// Signed self-extractors, natively. The Linux front-end is no Windows
// program, so osslsigncode cannot sign it; the test signs a small Windows
// program carrying the same archive with `vekpack sign`, and puts what
// follows that program's headers (the archive, the padding and the
// signature) behind the front-end: the layout the module meets in a
// signed self-extractor.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../vekpack/pe_test_image.h"
#include "sfx_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

constexpr int kExitDataError = 3;

fs::path findOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path == nullptr ? "" : path;
  for (size_t start = 0; start <= folders.size();) {
    const size_t end = std::min(folders.find(':', start), folders.size());
    const fs::path candidate = fs::path(folders.substr(start, end - start)) / name;
    if (end > start && fs::is_regular_file(candidate)) return candidate;
    start = end + 1;
  }
  return {};
}

class SignedSfx : public SfxTest {
 protected:
  void SetUp() override {
    SfxTest::SetUp();
    if (IsSkipped()) return;
    signingTool = findOnPath("osslsigncode");
    const fs::path openssl = findOnPath("openssl");
    if (signingTool.empty() || openssl.empty()) {
      GTEST_SKIP() << "osslsigncode and openssl are needed (scripts/install-deps.sh installs them)";
    }
    const ProgramResult made = runProgram(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                                                    "/CN=test", "-days", "2", "-keyout", "key.pem", "-out", "cert.pem"},
                                          scratch.path());
    ASSERT_EQ(made.exitCode, 0) << made.output;
  }

  // setup: the front-end, then the archive of TREE signed as carrier.exe.
  void makeSignedSfx(const std::vector<std::string>& options) {
    fs::remove(scratch.path("plain"));
    makeSfx("plain", "tree", options);
    moduleSize = fs::file_size(scratch.path(module));
    const std::string archive = readFile(scratch.path("plain")).substr(moduleSize);
    scratch.write("carrier.exe", minimalPeImage(true) + archive);
    const ProgramResult signing = runProgram(vekpack, {"sign", "cert.pem", "key.pem", "carrier.exe"}, scratch.path());
    ASSERT_EQ(signing.exitCode, 0) << signing.output;
    ASSERT_EQ(verify("carrier.exe"), 0);
    const std::string signedTail = readFile(scratch.path("carrier.exe")).substr(minimalPeImage(true).size());
    ASSERT_GT(signedTail.size(), archive.size());
    scratch.write("setup", readFile(scratch.path(module)) + signedTail);
    fs::permissions(scratch.path("setup"), fs::perms::owner_exec, fs::perm_options::add);
  }

  int verify(const std::string& program) {
    return runProgram(signingTool, {"verify", "-CAfile", "cert.pem", "-in", program}, scratch.path()).exitCode;
  }

  // Flips one byte in the data of the entry, in the signed program and in
  // the self-extractor alike.
  void damageDataOf(const std::string& entryName) {
    for (const CheckedEntry& entry : archiveOf("setup").entries) {
      if (entry.name != entryName) continue;
      ASSERT_GT(entry.dataSize, 100u);
      const uint64_t at = entry.dataOffset + entry.dataSize / 2;
      flipByte("setup", at);
      flipByte("carrier.exe", at - moduleSize + minimalPeImage(true).size());
      return;
    }
    FAIL() << entryName << " is not in the archive";
  }

  void flipByte(const std::string& name, uint64_t at) {
    std::string bytes = readFile(scratch.path(name));
    bytes[at] ^= 0x20;
    scratch.write(name, bytes);
  }

  fs::path signingTool;
  uint64_t moduleSize = 0;
};

TEST_F(SignedSfx, ExtractsExactly) {
  makeTree("tree");
  const std::vector<std::vector<std::string>> layouts = {
      {"-m", "0"}, {"-m", "3"}, {"--format", "4", "-m", "0"}, {"--format", "4", "-m", "3"}};
  for (const auto& options : layouts) {
    SCOPED_TRACE(::testing::PrintToString(options));
    fs::remove_all(scratch.path("out"));
    makeSignedSfx(options);
    const ProgramResult result = extract("setup", "out");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::vector<std::string> differences =
        compareTrees(readTree(scratch.path("tree")), readTree(scratch.path("out")), archiveOf("setup"));
    EXPECT_TRUE(differences.empty()) << ::testing::PrintToString(differences);
  }
}

// The signature no longer holds, and the program finds the damage itself.
TEST_F(SignedSfx, ADamagedArchiveFailsBothChecks) {
  scratch.write("tree/a.txt", textContents(20, 1));
  scratch.write("tree/b.bin", textContents(2000, 2));
  for (const char* method : {"0", "3"}) {
    SCOPED_TRACE(method);
    fs::remove_all(scratch.path("out"));
    makeSignedSfx({"-m", method});
    damageDataOf("b.bin");
    EXPECT_NE(verify("carrier.exe"), 0);
    const ProgramResult result = extract("setup", "out");
    EXPECT_EQ(result.exitCode, kExitDataError) << result.output;
    EXPECT_NE(result.output.find("b.bin 校验和错误"), std::string::npos) << result.output;
    EXPECT_FALSE(fs::exists(scratch.path("out/b.bin")));
    EXPECT_EQ(readFile(scratch.path("out/a.txt")), readFile(scratch.path("tree/a.txt")));
  }
}

}  // namespace

}  // namespace vek

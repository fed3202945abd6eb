// Encrypted self-extractors of both formats: the right password from -p or
// typed at the prompt extracts the tree; a wrong one writes no data and ends
// with exit code 11. The older format has no check value: a wrong password
// shows as a checksum error of each file (exit code 3; folders and empty
// files, which have nothing to check, still come out) or of the first
// encrypted header (nothing is extracted, exit code 10). A prompt left
// unanswered ends the run.
#include <gtest/gtest.h>

#include "sfx_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

constexpr char kPassword[] = "pa55 wörd 密码";
constexpr char kWrongMessage[] = "指定的密码不正确。";
constexpr char kChecksumMessage[] = "校验和错误。损坏的文件或错误的密码。";
constexpr int kExitDataError = 3;
constexpr int kExitNothingExtracted = 10;
constexpr int kExitBadPassword = 11;
constexpr int kExitUserBreak = 255;

struct EncryptedCase {
  const char* label;
  std::vector<std::string> options;
  // What a wrong password ends with.
  int wrongExit = kExitBadPassword;
  const char* wrongMessage = kWrongMessage;
  // A wrong password leaves the empty files extracted.
  bool emptyFilesStay = false;
};

void PrintTo(const EncryptedCase& c, std::ostream* os) { *os << c.label; }

std::string labelOf(const ::testing::TestParamInfo<EncryptedCase>& info) { return info.param.label; }

class EncryptionTest : public SfxTest, public ::testing::WithParamInterface<EncryptedCase> {
 protected:
  void SetUp() override {
    SfxTest::SetUp();
    makeTree("tree");
    // A comment script makes its own way through the encrypted comment: the
    // Title line shows in the console's output.
    scratch.write("comment.txt", "Title=Encrypted demo\nText=" + textContents(40, 9));
    std::vector<std::string> options = GetParam().options;
    options.insert(options.end(), {"--password", kPassword, "--comment", "comment.txt"});
    makeSfx("setup.exe", "tree", options);
  }

  ProgramResult run(const std::vector<std::string>& switches, const std::string& answers = "") {
    std::vector<std::string> arguments = {"-dout"};
    arguments.insert(arguments.end(), switches.begin(), switches.end());
    return runProgram(scratch.path("setup.exe"), arguments, scratch.path(), answers);
  }

  void expectExtracted(const ProgramResult& result) {
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(result.output.find("Encrypted demo"), std::string::npos) << result.output;
    EXPECT_EQ(readTree(scratch.path("out")).size(), readTree(scratch.path("tree")).size());
    for (const auto& [name, item] : readTree(scratch.path("tree"))) {
      if (item.folder) continue;
      EXPECT_EQ(readFile(scratch.path("out/" + name)), item.contents) << name;
    }
  }

  bool anyFileWritten(bool butEmptyOnes = false) {
    if (!fs::exists(scratch.path("out"))) return false;
    for (const auto& entry : fs::recursive_directory_iterator(scratch.path("out"))) {
      if (entry.is_regular_file() && !(butEmptyOnes && entry.file_size() == 0)) return true;
    }
    return false;
  }
};

TEST_P(EncryptionTest, PasswordSwitch) {
  expectExtracted(run({std::string("-p") + kPassword}));
}

TEST_P(EncryptionTest, PasswordTypedOnce) {
  const ProgramResult result = run({}, std::string(kPassword) + "\n");
  expectExtracted(result);
  // One question for the whole run, whatever is encrypted.
  const std::string question = "Enter the password";
  const size_t first = result.output.find(question);
  ASSERT_NE(first, std::string::npos) << result.output;
  EXPECT_EQ(result.output.find(question, first + 1), std::string::npos) << result.output;
}

TEST_P(EncryptionTest, WrongPasswordWritesNoData) {
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "switch");
    fs::remove_all(scratch.path("out"));
    const ProgramResult result = typed ? run({}, "not it\n") : run({"-pnot it"});
    EXPECT_EQ(result.exitCode, GetParam().wrongExit) << result.output;
    EXPECT_NE(result.output.find(GetParam().wrongMessage), std::string::npos) << result.output;
    EXPECT_FALSE(anyFileWritten(GetParam().emptyFilesStay));
  }
}

// The question is left without an answer (the input ends).
TEST_P(EncryptionTest, UnansweredPromptEndsTheRun) {
  const ProgramResult result = run({});
  EXPECT_EQ(result.exitCode, kExitUserBreak) << result.output;
  EXPECT_FALSE(anyFileWritten());
}

// A few derivation steps keep the current format's runs quick; the
// strength is not the point here. The older format's derivation is fixed.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EncryptionTest,
    ::testing::Values(EncryptedCase{"StoredData", {"-m", "0", "--kdf", "6"}},
                      EncryptedCase{"CompressedSolidData", {"-m", "3", "--solid", "--kdf", "6"}},
                      EncryptedCase{"Headers", {"-m", "3", "--encrypt-headers", "--kdf", "6"}},
                      EncryptedCase{"HeadersSolidBlake2sp",
                                    {"-m", "5", "--solid", "--encrypt-headers", "--hash", "blake2sp", "--kdf", "6"}},
                      EncryptedCase{"OlderFormatData", {"--format", "4"}, kExitDataError, kChecksumMessage, true},
                      EncryptedCase{"OlderFormatSolidData", {"--format", "4", "--solid"}, kExitDataError,
                                    kChecksumMessage, true},
                      EncryptedCase{"OlderFormatHeaders", {"--format", "4", "--encrypt-headers"},
                                    kExitNothingExtracted, kChecksumMessage},
                      EncryptedCase{"OlderFormatSolidHeaders", {"--format", "4", "--solid", "--encrypt-headers"},
                                    kExitNothingExtracted, kChecksumMessage},
                      // Compressed with the older method: LZ and, for the text, PPMd.
                      EncryptedCase{"OlderFormatCompressedSolidData", {"--format", "4", "-m", "3", "--solid"},
                                    kExitDataError, kChecksumMessage, true},
                      EncryptedCase{"OlderFormatCompressedHeaders", {"--format", "4", "-m", "2", "--encrypt-headers"},
                                    kExitNothingExtracted, kChecksumMessage}),
    labelOf);

}  // namespace

}  // namespace vek

// Encrypted self-extractors: the right password from -p or typed at the
// prompt extracts the tree; a wrong one writes nothing and ends with exit
// code 11; a prompt left unanswered ends the run.
#include <gtest/gtest.h>

#include "sfx_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

constexpr char kPassword[] = "pa55 wörd 密码";
constexpr char kWrongMessage[] = "指定的密码不正确。";
constexpr int kExitBadPassword = 11;
constexpr int kExitUserBreak = 255;

struct EncryptedCase {
  const char* label;
  std::vector<std::string> options;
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
    // A few derivation steps keep the test quick; the strength is not the
    // point here.
    options.insert(options.end(), {"--password", kPassword, "--kdf", "6", "--comment", "comment.txt"});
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

  bool anyFileWritten() {
    if (!fs::exists(scratch.path("out"))) return false;
    for (const auto& entry : fs::recursive_directory_iterator(scratch.path("out"))) {
      if (entry.is_regular_file()) return true;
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

TEST_P(EncryptionTest, WrongPasswordWritesNothing) {
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "switch");
    fs::remove_all(scratch.path("out"));
    const ProgramResult result = typed ? run({}, "not it\n") : run({"-pnot it"});
    EXPECT_EQ(result.exitCode, kExitBadPassword) << result.output;
    EXPECT_NE(result.output.find(kWrongMessage), std::string::npos) << result.output;
    EXPECT_FALSE(anyFileWritten());
  }
}

// The question is left without an answer (the input ends).
TEST_P(EncryptionTest, UnansweredPromptEndsTheRun) {
  const ProgramResult result = run({});
  EXPECT_EQ(result.exitCode, kExitUserBreak) << result.output;
  EXPECT_FALSE(anyFileWritten());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EncryptionTest,
    ::testing::Values(EncryptedCase{"StoredData", {"-m", "0"}},
                      EncryptedCase{"CompressedSolidData", {"-m", "3", "--solid"}},
                      EncryptedCase{"Headers", {"-m", "3", "--encrypt-headers"}},
                      EncryptedCase{"HeadersSolidBlake2sp", {"-m", "5", "--solid", "--encrypt-headers", "--hash", "blake2sp"}}),
    labelOf);

}  // namespace

}  // namespace vek

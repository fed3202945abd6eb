// The comment script of a self-extractor drives the console front-end's
// run: title, description, destination, licence, TempMode, overwrite mode.
// The installer commands have tests of their own.
#include <gtest/gtest.h>

#include "sfx_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

// Every run starts the real setup.exe in the scratch folder. The tests judge it by exit code,
// printed text and the files left behind.
class ScriptTest : public SfxTest {
 protected:
  // setup.exe with one file, a.txt, and `comment` as the archive comment.
  void makeScripted(const std::string& comment) {
    scratch.write("tree/a.txt", "alpha\n");
    scratch.write("comment.txt", comment);
    makeSfx("setup.exe", "tree", {"--comment", "comment.txt"});
  }
  // Unlike extract(), this adds no -d, so the script's Path decides the destination. With empty
  // `answers` standard input is closed at once, and a question would meet the end of input.
  ProgramResult runIn(const std::vector<std::string>& arguments, const std::string& answers = "") {
    return runProgram(scratch.path("setup.exe"), arguments, scratch.path(), answers);
  }
  static bool shows(const ProgramResult& result, const std::string& text) {
    return result.output.find(text) != std::string::npos;
  }
};

// Path is relative and the program runs in the scratch folder, so the files land in its "sub dir".
// The blank also checks that the whole rest of the line is taken as the path.
const std::string kInstaller =
    "Title=My Tool\r\nText=Hello\r\nPath=.\\sub dir\r\nLicense=Terms\r\n{\r\nYou agree.\r\n}\r\n";

TEST_F(ScriptTest, ShowsTheTextsAndExtractsIntoThePathOnceTheLicenceIsAccepted) {
  makeScripted(kInstaller);
  const ProgramResult result = runIn({}, "y\n");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  for (const char* text : {"My Tool", "Hello", "Terms", "You agree.", "Accept the licence?", "sub dir"}) {
    EXPECT_TRUE(shows(result, text)) << text << " in " << result.output;
  }
  EXPECT_EQ(readFile(scratch.path("sub dir/a.txt")), "alpha\n");
}

TEST_F(ScriptTest, TheCommandLineDestinationWinsOverPath) {
  // Script and answer are those of the test above; only -d differs, so a filled "out" and a
  // missing "sub dir" come from the switch alone.
  makeScripted(kInstaller);
  const ProgramResult result = extract("setup.exe", "out", "y\n");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(readFile(scratch.path("out/a.txt")), "alpha\n");
  EXPECT_FALSE(fs::exists(scratch.path("sub dir")));
}

TEST_F(ScriptTest, ADeclinedLicenceExtractsNothing) {
  makeScripted(kInstaller);
  // Input that ends without an answer must count as a refusal, just like "n". The first pass
  // leaves no "sub dir", so the check means the same in the second.
  for (const char* answers : {"n\n", ""}) {
    const ProgramResult result = runIn({}, answers);
    EXPECT_EQ(result.exitCode, 255) << result.output;
    EXPECT_FALSE(fs::exists(scratch.path("sub dir")));
  }
}

TEST_F(ScriptTest, SilentRunsAskNoLicence) {
  makeScripted(kInstaller);
  const ProgramResult bySwitch = runIn({"-s"});
  EXPECT_EQ(bySwitch.exitCode, 0) << bySwitch.output;
  EXPECT_FALSE(shows(bySwitch, "Accept the licence?")) << bySwitch.output;
  EXPECT_TRUE(fs::exists(scratch.path("sub dir/a.txt")));

  // Without this, the file left by the first run would satisfy the last check even if silent.exe
  // extracted nothing.
  fs::remove_all(scratch.path("sub dir"));
  scratch.write("comment.txt", "Silent=1\r\n" + kInstaller);
  makeSfx("silent.exe", "tree", {"--comment", "comment.txt"});
  const ProgramResult byScript = runProgram(scratch.path("silent.exe"), {}, scratch.path());
  EXPECT_EQ(byScript.exitCode, 0) << byScript.output;
  EXPECT_FALSE(shows(byScript, "Accept the licence?")) << byScript.output;
  EXPECT_TRUE(fs::exists(scratch.path("sub dir/a.txt")));
}

TEST_F(ScriptTest, TempModeAsksAndExtractsIntoATemporaryFolder) {
  makeScripted("TempMode=Go on?@Setup\r\n");
  const ProgramResult declined = extract("setup.exe", "out", "n\n");
  EXPECT_EQ(declined.exitCode, 255) << declined.output;
  EXPECT_TRUE(shows(declined, "Go on?")) << declined.output;
  // The test doesn't know the temporary folder's name, so the file name in the output is its
  // evidence of whether anything was extracted.
  EXPECT_FALSE(shows(declined, "a.txt")) << declined.output;

  // The temporary folder replaces -d; it is removed at the end of the run.
  const ProgramResult accepted = extract("setup.exe", "out", "y\n");
  EXPECT_EQ(accepted.exitCode, 0) << accepted.output;
  EXPECT_TRUE(shows(accepted, "正解压文件到临时文件夹")) << accepted.output;
  EXPECT_TRUE(shows(accepted, "a.txt")) << accepted.output;
  EXPECT_FALSE(fs::exists(scratch.path("out")));

  // No answer is supplied here: -s must skip the question, and -d still loses to the temporary
  // folder.
  const ProgramResult silent = runIn({"-s", "-dout"});
  EXPECT_EQ(silent.exitCode, 0) << silent.output;
  EXPECT_FALSE(shows(silent, "Go on?")) << silent.output;
  EXPECT_FALSE(fs::exists(scratch.path("out")));
}

TEST_F(ScriptTest, OverwriteModesAnswerTheReplaceQuestion) {
  // b.txt is new: a run that extracts nothing at all ends with its own code.
  scratch.write("tree/a.txt", "alpha\n");
  scratch.write("tree/b.txt", "beta\n");
  // The order matters. Mode 2 keeps a.txt, so b.txt must still be new for that run to extract
  // something and end with 0; after it, out/b.txt exists. Mode 1 replaces files, so it can run
  // second.
  for (const auto& [mode, kept] : {std::pair{"2", true}, std::pair{"1", false}}) {
    // Put back for each mode, so that "old" or "alpha" afterwards shows what this run did.
    scratch.write("out/a.txt", "old\n");
    scratch.write("comment.txt", std::string("Overwrite=") + mode + "\r\n");
    makeSfx(std::string("overwrite") + mode + ".exe", "tree", {"--comment", "comment.txt"});
    const ProgramResult result = extract(std::string("overwrite") + mode + ".exe", "out");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_FALSE(shows(result, "already exists.")) << result.output;
    EXPECT_EQ(readFile(scratch.path("out/a.txt")), kept ? "old\n" : "alpha\n") << mode;
  }
}

}  // namespace

}  // namespace vek

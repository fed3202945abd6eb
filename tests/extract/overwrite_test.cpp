/*
 * Runs real extractions over files that are already in the output folder and checks which of them
 * survive. Each test packs an archive in the scratch folder, puts files in its way, sets the
 * switches in options or queues answers in ui, then extracts and compares contents, the questions
 * asked and sometimes the exit code. The options, the error code and the recorded questions live
 * in the fixture and outlast a run. A test that extracts several times therefore has to reset
 * whatever the previous run may have changed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "extraction_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

class Overwrite : public ExtractionTest {
 protected:
  // The single stored entry a.txt holds "alpha" and is 100 hours old, so a test can tell from the
  // contents alone whether the entry or an earlier file is in the output folder.
  void SetUp() override {
    ExtractionTest::SetUp();
    scratch.write("in/a.txt", "alpha");
    // Whole seconds, so that every file system can hold the same time.
    fs::last_write_time(scratch.path("in/a.txt"),
                        std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now()) -
                            std::chrono::hours(100));
    pack("t.vek", {"-m", "0", scratch.text("in/a.txt")});
  }
  void existing(const std::string& name, const std::string& contents) { scratch.write("out/" + name, contents); }
};

// Each case queues exactly the answers it should use up. Renaming to a free name takes one
// question. Renaming to taken.txt takes two, one for a.txt and one for the new name, yet only one
// rename text because the second answer is Yes.
TEST_F(Overwrite, EachAnswer) {
  struct Case {
    const char* what;
    std::vector<OverwriteAnswer> answers;
    std::vector<std::u16string> renames;
    std::string aTxt;        // a.txt afterwards
    std::string renamedTo;   // where the data went instead, if anywhere
    uint32_t modeAfter;
  };
  const std::vector<Case> cases = {
      {"yes", {AnswerYes}, {}, "alpha", "", OverwriteAsk},
      {"no", {AnswerNo}, {}, "old", "", OverwriteAsk},
      {"all", {AnswerYesToAll}, {}, "alpha", "", OverwriteAll},
      {"never", {AnswerNoToAll}, {}, "old", "", OverwriteNone},
      {"rename to a bare name", {AnswerRename}, {u"renamed.txt"}, "old", "renamed.txt", OverwriteAsk},
      {"rename to an existing name asks again", {AnswerRename, AnswerYes}, {u"taken.txt"}, "old", "taken.txt",
       OverwriteAsk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out());
    existing("a.txt", "old");
    // Present in every case, though only the last one renames onto it.
    existing("taken.txt", "taken");
    ui.replaceQuestions.clear();
    ui.replaceAnswers = c.answers;
    ui.renameTo = c.renames;
    // An "all" or "never" answer stays behind in this option, so without the reset the next case
    // would be settled silently and its answers left unused.
    options.overwriteMode = OverwriteAsk;
    errorState.code = ExitSuccess;
    extract("t.vek");
    EXPECT_EQ(readFile(out("a.txt")), c.aTxt);
    if (!c.renamedTo.empty()) {
      EXPECT_EQ(readFile(out(c.renamedTo)), "alpha");
    }
    // Catches a question too many as well as an answer that was never asked for.
    EXPECT_EQ(ui.replaceQuestions.size(), c.answers.size());
    EXPECT_EQ(options.overwriteMode, c.modeAfter);
  }
}

// In contrast to the bare name above, the answer here is a full path. The test does not create the
// folder sub, so the extraction has to make it.
TEST_F(Overwrite, RenameToAPathReplacesTheWholePath) {
  existing("a.txt", "old");
  ui.replaceAnswers = {AnswerRename};
  ui.renameTo = {widePath(out("sub/moved.txt"))};
  extract("t.vek");
  EXPECT_EQ(readFile(out("a.txt")), "old");
  EXPECT_EQ(readFile(out("sub/moved.txt")), "alpha");
}

// Cancel leaves by an exception rather than by a normal return, so the exit code and the untouched
// file are checked after it has been caught.
TEST_F(Overwrite, CancelEndsTheRunAndLeavesTheFile) {
  existing("a.txt", "old");
  ui.replaceAnswers = {AnswerCancel};
  EXPECT_THROW(extract("t.vek"), VEK_EXIT);
  EXPECT_EQ(errorState.code, ExitUserBreak);
  EXPECT_EQ(readFile(out("a.txt")), "old");
}

TEST_F(Overwrite, ModesAnswerWithoutAsking) {
  existing("a.txt", "old");
  options.noPrompts = 1;
  extract("t.vek");
  EXPECT_EQ(readFile(out("a.txt")), "alpha");
  EXPECT_TRUE(ui.replaceQuestions.empty());

  existing("a.txt", "old");
  // Prompts are allowed again, so the silence of this second run can only come from OverwriteNone.
  // The list of questions is not cleared in between and must still be empty.
  options.noPrompts = 0;
  options.overwriteMode = OverwriteNone;
  extract("t.vek");
  EXPECT_EQ(readFile(out("a.txt")), "old");
  EXPECT_TRUE(ui.replaceQuestions.empty());
}

// Ages are added to the entry's own time: -48 makes the existing file 148 hours old against the
// entry's 100, and 48 makes it 52 hours old. An equal time counts as not newer, so the existing
// file stays.
TEST_F(Overwrite, UpdateRules) {
  const auto entryTime = fs::last_write_time(scratch.path("in/a.txt"));
  struct Case {
    const char* what;
    bool freshen;
    bool newer;
    int existingAge;  // hours relative to the entry; 0 same time; no file when 999
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"update: existing older", false, true, -48, "alpha"},
      {"update: existing same time", false, true, 0, "old"},
      {"update: existing newer", false, true, 48, "old"},
      {"update: absent", false, true, 999, "alpha"},
      {"freshen: absent", true, false, 999, ""},
      {"freshen: existing older", true, false, -48, "alpha"},
  };
  // Files that pass the time rule are then replaced without a question, which leaves the rule as
  // the only thing that decides.
  options.noPrompts = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(out());
    scratch.makeFolder("out");
    if (c.existingAge != 999) {
      existing("a.txt", "old");
      fs::last_write_time(out("a.txt"), entryTime + std::chrono::hours(c.existingAge));
    }
    options.freshenOnly = c.freshen;
    options.updateNewer = c.newer;
    extract("t.vek");
    // A missing file reads as "", which is what the absent freshen case expects. No case expects
    // an empty file, so the two cannot be confused.
    EXPECT_EQ(fs::exists(out("a.txt")) ? readFile(out("a.txt")) : "", c.expected);
  }
}

// Both files begin with the same 50000 bytes, so b.txt can be coded as a copy of a.txt's data. If
// declining a.txt also skipped its decoding, the window would lack those bytes and b.txt would
// come out wrong.
TEST_F(Overwrite, ADeclinedFileOfASolidStreamIsStillDecoded) {
  scratch.write("solid/a.txt", patternBytes(50000, 1) + "alpha");
  scratch.write("solid/b.txt", patternBytes(50000, 1) + "beta");
  pack("s.vek", {"-m", "3", "--solid", scratch.path("solid").string() + "/"});
  existing("a.txt", "old");
  ui.replaceAnswers = {AnswerNo};
  extract("s.vek");
  EXPECT_EQ(readFile(out("a.txt")), "old");
  EXPECT_EQ(readFile(out("b.txt")), patternBytes(50000, 1) + "beta");
  EXPECT_EQ(ui.skippedEntries, (std::vector<std::u16string>{u"a.txt"}));
  EXPECT_EQ(errorState.code, ExitSuccess);
}

// The file just written may still be being finished when an entry of the
// same name comes: the second must replace all of the first, data and
// time, whatever their sizes.
TEST_F(Overwrite, ALaterEntryOfTheSameNameReplacesTheFileJustWritten) {
  // A small second file over a large first one would show a leftover tail, 40 bytes against 3 MiB.
  // The odd 7 bytes keep the two large sizes different.
  struct Case {
    const char* what;
    size_t firstSize;
    size_t secondSize;
    bool ask;
  };
  const std::vector<Case> cases = {
      {"small over small", 100, 40, false},
      {"small over large", 3 << 20, 40, false},
      {"large over small", 100, (3 << 20) + 7, false},
      {"large over large, asked", (3 << 20) + 7, 3 << 20, true},
  };
  const auto now = std::chrono::floor<std::chrono::seconds>(fs::file_time_type::clock::now());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Different seeds give the two files different patterns, so remains of the first would show in
    // the comparison.
    const std::string first = patternBytes(c.firstSize, 3);
    const std::string second = patternBytes(c.secondSize, 5);
    scratch.write("both/one/d.txt", first);
    scratch.write("both/two/d.txt", second);
    fs::last_write_time(scratch.path("both/one/d.txt"), now - std::chrono::hours(100));
    fs::last_write_time(scratch.path("both/two/d.txt"), now - std::chrono::hours(50));
    for (const char* method : {"0", "3"}) {
      SCOPED_TRACE(method);
      // Extracted without their folders, both entries are d.txt.
      pack("twice.vek", {"-m", method, scratch.text("both")});
      options.commandLetter = u'E';
      // The first entry then meets no file, and only the second can raise a question. That is why
      // the asked case expects exactly one.
      fs::remove_all(out());
      ui.replaceQuestions.clear();
      ui.replaceAnswers = {AnswerYes};
      options.noPrompts = c.ask ? 0 : 1;
      options.overwriteMode = OverwriteAsk;
      errorState.code = ExitSuccess;
      extract("twice.vek");
      EXPECT_EQ(errorState.code, ExitSuccess);
      EXPECT_TRUE(readFile(out("d.txt")) == second);
      // The first file is 100 hours old, so 50 hours proves that the time came from the second
      // entry too.
      EXPECT_EQ(fs::last_write_time(out("d.txt")), now - std::chrono::hours(50));
      EXPECT_EQ(ui.replaceQuestions.size(), c.ask ? 1u : 0u);
    }
  }
}

// Every file of a second run is there already: each is replaced, in order,
// after at most one question.
TEST_F(Overwrite, ASecondRunReplacesEveryFileAfterOneQuestion) {
  // Forty files go in turn to the folders d0 to d3, with sizes growing from 100 to 19600 bytes.
  for (int i = 0; i < 40; i++) {
    scratch.write("many/d" + std::to_string(i % 4) + "/f" + std::to_string(i) + ".txt",
                  patternBytes(100 + 500 * i, i));
  }
  scratch.write("many/large.bin", patternBytes((2 << 20) + 3, 77));
  for (const char* method : {"0", "3"}) {
    SCOPED_TRACE(method);
    pack("many.vek", {"-m", method, "--solid", scratch.path("many").string() + "/"});
    fs::remove_all(out());
    options.noPrompts = 1;
    extract("many.vek");
    // Every extracted file is overwritten with "changed", so one that the second run fails to
    // replace shows up in the comparison below.
    for (const auto& item : fs::recursive_directory_iterator(out())) {
      if (item.is_regular_file()) scratch.write("out/" + fs::relative(item.path(), out()).string(), "changed");
    }
    options.noPrompts = 0;
    // The YesToAll answer of the previous method's pass may have changed the mode. Back at asking,
    // the first existing file raises the one question and the answer covers the rest.
    options.overwriteMode = OverwriteAsk;
    ui.replaceQuestions.clear();
    ui.replaceAnswers = {AnswerYesToAll};
    errorState.code = ExitSuccess;
    extract("many.vek");
    EXPECT_EQ(errorState.code, ExitSuccess);
    EXPECT_EQ(ui.replaceQuestions.size(), 1u);
    EXPECT_EQ(treeOf(out()), treeOf(scratch.path("many")));
    // The trees were compared by treeOf above. Here the contents follow, leaving out folders,
    // whose names end in a slash.
    for (const std::string& name : treeOf(scratch.path("many"))) {
      if (name.back() == '/') continue;
      EXPECT_TRUE(readFile(out(name)) == readFile(scratch.path("many/" + name))) << name;
    }
  }
}

// A folder entry that meets a folder needs no question and leaves its contents alone. One that
// meets a file of its name asks first, and after Yes the folder takes the file's place.
TEST_F(Overwrite, FolderEntries) {
  scratch.makeFolder("tree/folder");
  pack("f.vek", {"-m", "0", scratch.path("tree").string() + "/"});
  // An existing folder stays.
  scratch.write("out/folder/inside.txt", "kept");
  extract("f.vek");
  EXPECT_EQ(readFile(out("folder/inside.txt")), "kept");
  EXPECT_TRUE(ui.replaceQuestions.empty());
  // A file in the way is replaced after the question.
  fs::remove_all(out());
  existing("folder", "a file");
  ui.replaceAnswers = {AnswerYes};
  extract("f.vek");
  EXPECT_TRUE(fs::is_directory(out("folder")));
  EXPECT_EQ(ui.replaceQuestions.size(), 1u);
}

}  // namespace

}  // namespace vek

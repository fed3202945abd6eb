// Runs stopped at random moments: Ctrl+C, which the front-end takes as
// Cancel, and a kill. A cancelled run leaves no partial file and ends with
// 255; after either, running the same program again gives every file
// exact.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "sfx_fixture.h"
#include "started_program.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTrials = 6;
// Large enough that most random moments fall inside its data.
constexpr size_t kLargeFileLines = 600000;

struct InterruptCase {
  const char* label;
  std::vector<std::string> options;
};

class InterruptTest : public SfxTest, public ::testing::WithParamInterface<InterruptCase> {
 protected:
  void SetUp() override {
    SfxTest::SetUp();
    if (IsSkipped()) return;
    makeTree("tree", 40);
    scratch.write("tree/media/large.txt", textContents(kLargeFileLines, 9));
    makeSfx("setup.exe", "tree", GetParam().options);
    source_ = readTree(scratch.path("tree"));
    runTime_ = timeOneRun();
  }

  StartedProgram start(const std::string& destination) {
    return StartedProgram(scratch.path("setup.exe"), {"-d" + destination}, scratch.path(),
                          scratch.path("run-output.txt"));
  }

  // Time from the run's first line, written once it can take Ctrl+C, to
  // its end; the run must be clean.
  Clock::duration timeOneRun() {
    StartedProgram program = start("reference");
    const Clock::time_point started = awaitFirstLine(program);
    const ProgramResult result = program.wait();
    const Clock::duration time = Clock::now() - started;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(differencesIn("reference").empty());
    return time;
  }

  Clock::time_point awaitFirstLine(StartedProgram& program) {
    EXPECT_TRUE(program.started());
    const fs::path output = scratch.path("run-output.txt");
    while (program.running() && (!fs::exists(output) || fs::file_size(output) == 0)) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return Clock::now();
  }

  // A moment at random between the first line and the end of a run, or,
  // for a kill, within its later part: the large file takes most of the
  // run and reaches the disk with its first decoded piece, so a kill
  // there leaves it partial.
  Clock::duration randomMoment(bool late = false) {
    std::uniform_int_distribution<int64_t> ticks(late ? runTime_.count() * 2 / 5 : 0, late ? runTime_.count() * 9 / 10
                                                                                         : runTime_.count());
    return Clock::duration(ticks(random_));
  }

  std::vector<std::string> differencesIn(const std::string& destination) {
    return compareTrees(source_, readTree(scratch.path(destination)), archiveOf("setup.exe"));
  }

  // Files in the destination that are not exactly their source.
  std::vector<std::string> partialFiles(const std::string& destination) {
    std::vector<std::string> partial;
    for (const auto& [name, item] : readTree(scratch.path(destination))) {
      const auto found = source_.find(name);
      if (found == source_.end() || found->second.folder != item.folder ||
          found->second.contents != item.contents) {
        partial.push_back(name);
      }
    }
    return partial;
  }

  // The same program run again over what the stopped run left, replacing
  // every file it finds ("a": all).
  void expectRerunCompletes(const std::string& destination) {
    const ProgramResult rerun = extract("setup.exe", destination, "a\n");
    EXPECT_EQ(rerun.exitCode, 0) << rerun.output;
    const std::vector<std::string> differences = differencesIn(destination);
    EXPECT_TRUE(differences.empty()) << differences.front() << "\n" << rerun.output;
  }

  std::mt19937_64 random_{std::random_device{}()};
  TreeContents source_;
  Clock::duration runTime_{};
};

TEST_P(InterruptTest, CtrlCRemovesThePartialFileAndEndsWith255) {
  int cancelled = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    const std::string destination = "out" + std::to_string(trial);
    const Clock::duration moment = randomMoment();
    SCOPED_TRACE(destination + ": Ctrl+C " +
                 std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(moment).count()) +
                 " us after the first line");
    StartedProgram program = start(destination);
    awaitFirstLine(program);
    std::this_thread::sleep_for(moment);
    if (!program.interrupt()) {
      if (program.running()) GTEST_SKIP() << "no console control event reaches the started program here";
    }
    const ProgramResult result = program.wait();
    if (result.exitCode == 0) {
      // The run was over before Ctrl+C came.
      EXPECT_TRUE(differencesIn(destination).empty());
      continue;
    }
    ++cancelled;
    EXPECT_EQ(result.exitCode, 255) << result.output;
    const std::vector<std::string> partial = partialFiles(destination);
    EXPECT_TRUE(partial.empty()) << partial.front() << "\n" << result.output;
    expectRerunCompletes(destination);
  }
  EXPECT_GT(cancelled, 0) << "every run ended before Ctrl+C";
}

TEST_P(InterruptTest, RerunAfterAKillReplacesThePartialFile) {
  int partialLeft = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    const std::string destination = "out" + std::to_string(trial);
    const Clock::duration moment = randomMoment(true);
    SCOPED_TRACE(destination + ": killed " +
                 std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(moment).count()) +
                 " us after the first line");
    StartedProgram program = start(destination);
    awaitFirstLine(program);
    std::this_thread::sleep_for(moment);
    program.kill();
    program.wait();
    if (!partialFiles(destination).empty()) ++partialLeft;
    expectRerunCompletes(destination);
  }
  // The kills are to test the rerun over a partial file.
  EXPECT_GT(partialLeft, 0) << "no kill left a partial file";
}

INSTANTIATE_TEST_SUITE_P(Kinds, InterruptTest,
                         ::testing::Values(InterruptCase{"Compressed", {"-m", "1"}},
                                           InterruptCase{"CompressedSolid", {"-m", "1", "--solid"}},
                                           // The text in PPMd blocks, decoded much more slowly.
                                           InterruptCase{"OlderFormatSolid", {"--format", "4", "-m", "3", "--solid"}}),
                         [](const ::testing::TestParamInfo<InterruptCase>& info) {
                           return std::string(info.param.label);
                         });

}  // namespace

}  // namespace vek

// The runner ends a program that outlives its timeout and says so; a
// program that ends in time keeps its exit code and output.
#include <gtest/gtest.h>

#include <cstdlib>

#include "run_program.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

using std::chrono::seconds;
using std::chrono::steady_clock;

fs::path sleeper() {
  const char* value = std::getenv("VEK_SLEEPER");
  return value == nullptr || *value == 0 ? fs::path() : fs::absolute(fs::path(value));
}

TEST(RunProgram, AProgramPastItsTimeoutIsKilledAndReported) {
  if (sleeper().empty()) GTEST_SKIP() << "VEK_SLEEPER names the waiting program";
  const auto start = steady_clock::now();
  const ProgramResult result = runProgram(sleeper(), {"30"}, fs::current_path(), "", seconds(1));
  EXPECT_LT(steady_clock::now() - start, seconds(15));
  EXPECT_EQ(result.exitCode, -1);
  EXPECT_NE(result.output.find("timed out after 1 s"), std::string::npos) << result.output;
}

TEST(RunProgram, AProgramThatEndsInTimeKeepsItsExitCode) {
  if (sleeper().empty()) GTEST_SKIP() << "VEK_SLEEPER names the waiting program";
  const ProgramResult result = runProgram(sleeper(), {"1"}, fs::current_path(), "", seconds(30));
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.output.find("timed out"), std::string::npos) << result.output;
}

}  // namespace

}  // namespace vek

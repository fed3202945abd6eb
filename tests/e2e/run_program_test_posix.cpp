#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

#include "run_program.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

// A process that exists and is not a zombie waiting for its parent.
bool running(const std::string& pid) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string text;
  if (!std::getline(stat, text)) return false;
  const size_t state = text.rfind(") ");
  return state != std::string::npos && text.compare(state + 2, 1, "Z") != 0;
}

// What the program started goes with it: a background child still holding
// the output pipe is killed with its parent's process group.
TEST(RunProgramPosix, TheTimeoutEndsWhatTheProgramStarted) {
  const ProgramResult result =
      runProgram("/bin/sh", {"-c", "sleep 30 & echo $!; wait"}, fs::current_path(), "", std::chrono::seconds(1));
  EXPECT_EQ(result.exitCode, -1);
  ASSERT_NE(result.output.find("timed out after 1 s"), std::string::npos) << result.output;
  const std::string pid = result.output.substr(0, result.output.find('\n'));
  ASSERT_FALSE(pid.empty()) << result.output;
  for (int tries = 0; tries < 100 && running(pid); tries++) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(running(pid)) << "sleep " << pid << " outlived the timeout";
}

}  // namespace

}  // namespace vek

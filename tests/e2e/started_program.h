#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"

namespace vek {

// Limits put on a started program (0: none).
struct ProgramLimits {
  uint64_t fileSize = 0;      // bytes any one file may grow to
  uint64_t addressSpace = 0;  // bytes of virtual memory
};
// Empty when `limits` can be applied here, else the reason they cannot.
std::string limitsUnsupported(const ProgramLimits& limits);

// A program that runs while the test watches it, to be interrupted or
// killed at a moment of the test's choosing. Its standard output and
// error go to `outputFile`; its input is `input`, then the end (under
// Wine a program with limits gets no input). A program still running when
// this object goes is killed.
class StartedProgram {
 public:
  StartedProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::filesystem::path& folder, const std::filesystem::path& outputFile,
                 const std::string& input = "", const ProgramLimits& limits = {});
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  bool started() const { return started_; }
  bool running();
  // What Ctrl+C at the program's terminal does. False when it cannot be
  // sent on this platform.
  bool interrupt();
  // Ends the program at once, as the system's kill does.
  void kill();
  // Waits for the end. A program still running after `timeout` is killed
  // and gives exit code -1, as one ended by a POSIX signal does.
  ProgramResult wait(std::chrono::seconds timeout = kProgramTimeout);

 private:
  bool started_ = false;
  bool ended_ = false;
  int exitCode_ = -1;
  std::filesystem::path outputFile_;
#ifdef _WIN32
  void startLimited(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder, const ProgramLimits& limits);
  void* process_ = nullptr;
  // Set for a program started with limits, which is no child of ours.
  std::filesystem::path pidFile_;
  std::filesystem::path codeFile_;
#else
  int pid_ = -1;
#endif
};

}  // namespace vek

#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vek {

struct ProgramResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error, interleaved
};

// A hung program fails its test instead of stalling the whole run.
inline constexpr std::chrono::seconds kProgramTimeout{60};

// Runs `program` with `arguments` (UTF-8) in `folder`, feeding `input` to its
// standard input and closing it, and waits for the end. A program still
// running after `timeout` is killed (on POSIX with every process it started);
// its result then has exit code -1 and output ending in the note
// "timed out after N s".
ProgramResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder, const std::string& input = "",
                         std::chrono::seconds timeout = kProgramTimeout);

// The exit code that the caller of a program ending with `code` sees: the
// system may keep only part of it.
int exitStatusOf(uint32_t code);

// The note that ends the output of a program killed after `timeout`.
inline std::string timeoutNote(std::chrono::seconds timeout) {
  return "\ntimed out after " + std::to_string(timeout.count()) + " s\n";
}

}  // namespace vek

#pragma once
#include <filesystem>
#include <string>
#include <vector>

struct ProgramResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error, interleaved
};

// Runs `program` with `arguments` (UTF-8) in `folder`, feeding `input` to its
// standard input and closing it, and waits for the end.
ProgramResult runProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& folder, const std::string& input = "");

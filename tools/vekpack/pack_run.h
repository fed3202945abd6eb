#pragma once
#include <string>
#include <vector>

#include "pack_options.h"

namespace vek::pack {

// Exit codes of the vekpack program.
enum PackExit : int {
  PackExitSuccess = 0,
  PackExitFailure = 1,  // the run failed; no archive was written
  PackExitUsage = 2,    // the command line cannot be run
};

// The whole program after the arguments are in UTF-8: runs the command,
// reports to the standard error stream, returns the exit code.
int runVekpack(const std::vector<std::string>& arguments);

// `vekpack create`. Throws PackError; the output exists only on success.
void createArchive(const PackOptions& options);

}  // namespace vek::pack

#pragma once
#include <string>
#include <vector>

namespace vek {

// Runs the program arguments[0], found on PATH, waits for it and returns
// whether it could be started and succeeded. Its standard output is
// discarded, or kept in `output` when that is given; then its error output,
// where such tools report progress, is discarded too. The arguments go to it
// as they are, never through a shell.
// POSIX only: the peers that run tools exist only there.
bool runTool(std::vector<std::string> arguments, std::string* output = nullptr);

// A file argument that cannot read as an option: "./" before a leading '-'.
std::string fileArgument(const char* path);

}  // namespace vek

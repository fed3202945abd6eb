#pragma once
#include <string>
#include <vector>

namespace vek::pack {

struct ChildResult {
  bool started = false;  // false: the program was not found
  int exitCode = -1;     // -1 also for a program ended by a signal
  std::string output;    // its standard output and standard error, interleaved
};

// Runs `arguments[0]`, looked up on the search path, with the arguments as
// they are: no shell or other interpreter sees them. Its standard input is
// empty; the call returns when the program has ended. Failures other than a
// missing program throw PackError.
ChildResult runChild(const std::vector<std::string>& arguments);

}  // namespace vek::pack

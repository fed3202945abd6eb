// Entry of the console front-end on POSIX systems.
#include <cstdlib>

#include "base/utf8.h"
#include "console/argument_join.h"
#include "console/console_run.h"

using namespace vek;

namespace {
constexpr size_t kArgumentSize = 4096;
constexpr size_t kCommandLineSize = 32768;
}  // namespace

int main(int argc, char** argv) {
  // The run reads one command line, as on Windows; rebuild it from argv.
  auto* wideArguments = static_cast<char16_t*>(std::malloc(sizeof(char16_t) * kArgumentSize * argc));
  auto* pointers = static_cast<const char16_t**>(std::malloc(sizeof(char16_t*) * argc));
  auto* commandLine = static_cast<char16_t*>(std::malloc(sizeof(char16_t) * kCommandLineSize));
  if (!wideArguments || !pointers || !commandLine) return 8;
  for (int i = 0; i < argc; ++i) {
    char16_t* wide = wideArguments + static_cast<size_t>(i) * kArgumentSize;
    utf8Decode(argv[i], wide, kArgumentSize);
    pointers[i] = wide;
  }
  joinArguments(pointers, static_cast<size_t>(argc), commandLine, kCommandLineSize);
  uint32_t exitCode = runConsole(commandLine);
  std::free(commandLine);
  std::free(pointers);
  std::free(wideArguments);
  return static_cast<int>(exitCode);
}

// Entry of vekpack on Windows: the arguments arrive as UTF-16.
#include <cwchar>

#include "pack_run.h"
#include "wide_path.h"

using namespace vek::pack;

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; i++) {
    arguments.push_back(utf8Path(reinterpret_cast<const char16_t*>(argv[i]), std::wcslen(argv[i])));
  }
  return runVekpack(arguments);
}

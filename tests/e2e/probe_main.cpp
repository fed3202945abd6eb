// Stands in for a Setup or Presetup program: appends a line to probe.log in
// the current folder with its arguments and the names it finds there, then
// ends with the code an argument "exit=N" gives (0 without one).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string line = "args=";
  int code = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    line += "[" + argument + "]";
    if (argument.rfind("exit=", 0) == 0) code = std::atoi(argument.c_str() + 5);
  }
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::current_path())) {
    const std::u8string name = entry.path().filename().u8string();
    if (name != u8"probe.log") names.emplace_back(name.begin(), name.end());
  }
  std::sort(names.begin(), names.end());
  line += " files=";
  for (const std::string& name : names) line += "[" + name + "]";
  std::ofstream("probe.log", std::ios::app) << line << "\n";
  return code;
}

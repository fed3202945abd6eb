#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace vek {

// Under Wine a Windows program can start Unix ones. The tests use that to
// run a program with a limit that only the Unix side has, through a shell.

bool runningUnderWine();
// The Unix name of a Windows path; empty when Wine has none for it.
std::string unixPathOf(const std::filesystem::path& path);
// Starts /bin/sh with `script` and its own arguments ($1...); Wine does
// not hand back a Unix program's end, so the script must leave a trace of
// it. False when it cannot be started.
bool startShell(const std::string& script, const std::vector<std::string>& arguments);

}  // namespace vek

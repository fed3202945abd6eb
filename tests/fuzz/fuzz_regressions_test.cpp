// Every file in fuzz/regressions/TARGET/ once made that fuzz target fail.
// Each is fed again to the entry the target calls, so that a fixed fault
// stays fixed in every test build (the sanitizer build sees a memory fault
// as the fuzzer did; elsewhere a crash or an abort still shows).
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_inputs.h"
#include "fuzz_support.h"

namespace vek {
namespace {

namespace fs = std::filesystem;

const fs::path kRegressions = VEK_FUZZ_REGRESSIONS;

std::vector<uint8_t> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FuzzRegressions, EveryFolderIsNamedAfterATarget) {
  for (const auto& folder : fs::directory_iterator(kRegressions)) {
    if (!folder.is_directory()) continue;
    EXPECT_NE(findFuzzEntry(folder.path().filename().string().c_str()), nullptr)
        << folder.path() << " is replayed by no target";
  }
}

TEST(FuzzRegressions, EveryKeptInputRunsThroughItsTarget) {
  installSilentInterface();
  size_t replayed = 0;
  for (const FuzzEntry* entry = kFuzzEntries; entry->target != nullptr; entry++) {
    const fs::path folder = kRegressions / entry->target;
    if (!fs::is_directory(folder)) continue;
    for (const auto& file : fs::directory_iterator(folder)) {
      if (!file.is_regular_file() || file.path().filename().string().starts_with(".")) continue;
      SCOPED_TRACE(file.path().string());
      const std::vector<uint8_t> input = readFile(file.path());
      entry->run(input.data(), input.size());
      replayed++;
    }
  }
  // The folder holds at least the first finding; none found means a wrong path.
  EXPECT_GT(replayed, 0u);
}

}  // namespace
}  // namespace vek

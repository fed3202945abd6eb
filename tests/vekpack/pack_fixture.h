#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_checker.h"
#include "scratch_folder.h"

namespace vek {

// A scratch folder per test, and vekpack run in-process on it.
class PackTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // `vekpack create` of `archive` (relative to the scratch folder) with
  // these options and inputs; the run must succeed. Returns its bytes.
  // Entries are stored unless the options give a method.
  std::string pack(const std::string& archive, const std::vector<std::string>& arguments);
  // `vekpack create` with these arguments, expected to fail; returns the
  // message.
  std::string packFailure(const std::vector<std::string>& arguments);

  ScratchFolder scratch;
};

// The entry of that name (file entries only), or null.
const CheckedEntry* findEntry(const CheckedArchive& archive, const std::string& name);
// Entry names (file and service headers) in archive order.
std::vector<std::string> entryNames(const CheckedArchive& archive);
// A Unix time as a Windows time.
uint64_t windowsTicks(int64_t seconds, uint32_t nanoseconds = 0);

}  // namespace vek

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "archive_fixture.h"

namespace vek {

namespace {

class WalkSpeed : public ArchiveTest {};

// The header walk reads only headers: 10,000 entries take a small fraction
// of a second. The bound is loose on purpose (sanitizers, Wine, a busy
// machine); the time is printed for the record.
TEST_F(WalkSpeed, TenThousandEntriesAreWalkedQuickly) {
  constexpr int kEntries = 10000;
  for (int i = 0; i < kEntries; i++) {
    scratch.write("in/d" + std::to_string(i / 500) + "/f" + std::to_string(i) + ".txt", std::to_string(i));
  }
  pack("big.vek", {"-m", "0", scratch.text("in")});
  ArchiveReader reader;
  ASSERT_TRUE(reader.openByName(widePath(scratch.path("big.vek")).c_str()));
  const auto start = std::chrono::steady_clock::now();
  int files = 0;
  while (reader.nextHeader() != 0) {
    files += reader.headerKind == HeaderFile && !reader.fileRecord.directory;
    reader.skipToNextHeader();
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("walked %d file headers in %.1f ms\n", files, ms);
  EXPECT_EQ(files, kEntries);
  EXPECT_LT(ms, 5000.0);
}

}  // namespace

}  // namespace vek

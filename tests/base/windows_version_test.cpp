#include "base/windows_version.h"

#include <gtest/gtest.h>

namespace vek {

namespace {

// Composition and time conversion take the modern path on every system the
// module supports.
TEST(WindowsVersionTest, ModernAndStable) {
  const uint32_t version = windowsVersion();
  EXPECT_GE(version, 0x0600u);
  EXPECT_EQ(windowsVersion(), version);
}

}  // namespace

}  // namespace vek

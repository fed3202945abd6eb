#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vek {

// The built GUI module (VEK_MODULE_PATH), loaded as data for reading its
// resources.
class ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("VEK_MODULE_PATH");
    if (!path) GTEST_SKIP() << "VEK_MODULE_PATH names no module";
    module_ = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr) << path;
  }
  void TearDown() override {
    if (module_) FreeLibrary(module_);
  }
  HMODULE module_ = nullptr;
};

}  // namespace vek

#pragma once
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "app/sfx_state.h"
#include "base/error_state.h"

namespace vek {

// Every test starts from the state a fresh process has: a zeroed run record
// and nothing recorded.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sfx.~SfxState();
    new (&sfx) SfxState();
    errorState.code = ExitSuccess;
  }
};

inline std::u16string text(const char16_t* s) { return s; }

// Reads a variable of the process environment; false when it is not set.
bool readEnvironment(const char16_t* name, std::u16string& value);
void unsetEnvironment(const char16_t* name);

}  // namespace vek

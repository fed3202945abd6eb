/*
 * Compares the whole parameter line built from a destination, a password and setup arguments. The
 * quotes surround the switch and its value together, so "-ppass word" stays one argument and an
 * empty password still yields "-p".
 */
#include "app/elevated_parameters.h"

#include <gtest/gtest.h>

#include <string>

namespace vek {

namespace {

TEST(ElevatedParameters, EverySwitchIsQuotedEvenWhenEmpty) {
  struct Case {
    const char16_t* destination;
    const char16_t* password;
    const char16_t* setupArgs;
    const char16_t* expected;
  } cases[] = {
      {u"C:\\Program Files\\App", u"", u"", u"-el -s2 \"-dC:\\Program Files\\App\" \"-p\" \"-sp\""},
      {u"D:\\x", u"pass word", u"/q /norestart", u"-el -s2 \"-dD:\\x\" \"-ppass word\" \"-sp/q /norestart\""},
  };
  for (const Case& c : cases) {
    char16_t buffer[kElevatedParameterSize];
    formatElevatedParameters(c.destination, c.password, c.setupArgs, buffer);
    EXPECT_EQ(std::u16string(buffer), c.expected);
  }
}

}  // namespace

}  // namespace vek

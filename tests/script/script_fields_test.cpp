/*
 * Splits script values with splitFields and compares every field with the expected one. The table
 * covers commas, blanks, quotes and too many fields.
 */
#include "script/script_fields.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "../base/show_wide.h"

namespace vek {

namespace {

using Fields = std::array<std::u16string, ScriptFields::kCount>;

struct FieldCase {
  const char* what;
  std::u16string value;
  // Entries left out are empty strings, so {} expects six empty fields.
  Fields expected;
};

class SplitFieldsTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(SplitFieldsTest, SplitsTheValue) {
  const FieldCase& c = GetParam();
  auto fields = std::make_unique<ScriptFields>();
  // Leftovers of an earlier value must not show through.
  for (auto& field : fields->field) field[0] = u'?', field[1] = 0;
  splitFields(c.value.c_str(), *fields);
  for (size_t i = 0; i < ScriptFields::kCount; ++i) {
    EXPECT_EQ(std::u16string(fields->field[i]), c.expected[i]) << c.what << ", field " << i;
  }
}

// In the first row the quoted stretch "b,c" keeps its comma, and within a stretch a doubled quote
// stands for one, so """d""" becomes "d" with its quotes. Outside a stretch, x""y likewise gives
// x"y, but "" alone before a comma or the end is an empty field. A quote without a partner stays
// as text and does not protect a comma: a"b,c splits into a"b and c.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitFieldsTest,
    ::testing::Values(
        FieldCase{"six fields", u"a,\"b,c\",\"\"\"d\"\"\",,  e", {u"a", u"b,c", u"\"d\"", u"", u"e", u""}},
        FieldCase{"empty value", u"", {}},
        FieldCase{"blanks after a comma are skipped, others stay", u" a ,\t b ,c  ",
                  {u" a ", u"b ", u"c  ", u"", u"", u""}},
        FieldCase{"quoted stretch inside a field", u"x\"a,b\"y,z", {u"xa,by", u"z", u"", u"", u"", u""}},
        FieldCase{"lone quote stays", u"a\"b,c", {u"a\"b", u"c", u"", u"", u"", u""}},
        FieldCase{"lone quote at a field's start", u"\"a,b", {u"\"a", u"b", u"", u"", u"", u""}},
        FieldCase{"doubled quote inside a field", u"x\"\"y", {u"x\"y", u"", u"", u"", u"", u""}},
        FieldCase{"doubled quote at the start before text", u"\"\"x", {u"\"x", u"", u"", u"", u"", u""}},
        FieldCase{"empty stretch before a comma", u"\"\",b", {u"", u"b", u"", u"", u"", u""}},
        FieldCase{"empty stretch at the end", u"a,\"\"", {u"a", u"", u"", u"", u"", u""}},
        FieldCase{"doubled quotes keep a quoted target", u"P,\"\"C:\\My App\\a.exe\"\" -x,Tools",
                  {u"P", u"\"C:\\My App\\a.exe\" -x", u"Tools", u"", u"", u""}},
        FieldCase{"a seventh field is dropped", u"1,2,3,4,5,6,7", {u"1", u"2", u"3", u"4", u"5", u"6"}},
        FieldCase{"six commas", u",,,,,,x", {}}));

}  // namespace

}  // namespace vek

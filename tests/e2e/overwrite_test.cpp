// Answers to the overwrite question, piped to the self-extractor.
#include <gtest/gtest.h>

#include <optional>

#include "sfx_fixture.h"

namespace vek {

namespace fs = std::filesystem;

namespace {

struct OverwriteCase {
  const char* label;
  std::string answers;
  int exitCode;
  // How often the output must contain "already exists.", which is not the number of answers read.
  size_t questions;
  // Expected contents after the run; nullopt: the file must not exist.
  std::vector<std::pair<std::string, std::optional<std::string>>> files;
};

void PrintTo(const OverwriteCase& c, std::ostream* os) { *os << c.label; }

// Counts the places where `part` starts. The search resumes one character after each match, so
// overlapping ones count too: "aa" is found twice in "aaa".
size_t countOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class OverwriteTest : public SfxTest, public ::testing::WithParamInterface<OverwriteCase> {};

// a, b and c exist already; d is new.
TEST_P(OverwriteTest, AnswersDecide) {
  const OverwriteCase& c = GetParam();
  for (const char* name : {"a", "b", "c", "d"}) scratch.write(std::string("tree/") + name + ".txt", std::string("new ") + name);
  makeSfx("setup.exe", "tree");
  // Written only after the archive is made, in the folder that the run extracts to. The old and
  // new texts differ, so the contents show which file won.
  for (const char* name : {"a", "b", "c"}) scratch.write(std::string("out/") + name + ".txt", std::string("old ") + name);

  const ProgramResult result = extract("setup.exe", "out", c.answers);
  EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
  EXPECT_EQ(countOf(result.output, "already exists."), c.questions) << result.output;
  // Only the listed files are checked; RenameBareName, for one, says nothing of c.txt or d.txt.
  for (const auto& [name, contents] : c.files) {
    const fs::path path = scratch.path("out/" + name);
    if (contents) {
      EXPECT_EQ(readFile(path), *contents) << name;
    } else {
      EXPECT_FALSE(fs::exists(path)) << name;
    }
  }
}

const std::vector<std::pair<std::string, std::optional<std::string>>> kAllNew = {
    {"a.txt", "new a"}, {"b.txt", "new b"}, {"c.txt", "new c"}, {"d.txt", "new d"}};
// d.txt is new even here, because it had no old file to keep and raises no question.
const std::vector<std::pair<std::string, std::optional<std::string>>> kAllOld = {
    {"a.txt", "old a"}, {"b.txt", "old b"}, {"c.txt", "old c"}, {"d.txt", "new d"}};

// Answers are read line by line, in the order a, b, c. In InvalidThenYes the "x" and the empty
// line are used up on a.txt without the counted text appearing again, so five lines go with three
// questions. In RenameToExisting a.txt asks, its new name b.txt asks again and "y" puts "new a"
// there; then the archive's own b.txt and c.txt ask and get "n", which makes four questions and
// leaves "new a" in b.txt.
INSTANTIATE_TEST_SUITE_P(
    Answers, OverwriteTest,
    ::testing::Values(
        OverwriteCase{"YesEach", "y\ny\nY\n", 0, 3, kAllNew},
        OverwriteCase{"NoEach", "n\nn\nno\n", 0, 3, kAllOld},
        OverwriteCase{"All", "a\n", 0, 1, kAllNew},
        OverwriteCase{"Never", "v\n", 0, 1, kAllOld},
        OverwriteCase{"InvalidThenYes", "x\n\ny\nn\nn\n", 0, 3,
                      {{"a.txt", "new a"}, {"b.txt", "old b"}, {"c.txt", "old c"}}},
        OverwriteCase{"RenameBareName", "r\nrenamed.txt\nn\nn\n", 0, 3,
                      {{"a.txt", "old a"}, {"renamed.txt", "new a"}, {"b.txt", "old b"}}},
        OverwriteCase{"RenameToPath", "r\nsub/renamed.txt\nn\nn\n", 0, 3,
                      {{"a.txt", "old a"}, {"sub/renamed.txt", "new a"}, {"renamed.txt", std::nullopt}}},
        // A new name that exists brings the question back for that name.
        OverwriteCase{"RenameToExisting", "r\nb.txt\ny\nn\nn\n", 0, 4,
                      {{"a.txt", "old a"}, {"b.txt", "new a"}, {"c.txt", "old c"}}},
        // An empty name goes back to the question.
        OverwriteCase{"RenameAbandoned", "r\n\nn\nn\nn\n", 0, 3, kAllOld},
        OverwriteCase{"Cancel", "y\nc\n", 255, 2,
                      {{"a.txt", "new a"}, {"b.txt", "old b"}, {"c.txt", "old c"}, {"d.txt", std::nullopt}}},
        // The input ends before the second question: that is a cancel.
        OverwriteCase{"InputEnds", "n\n", 255, 2,
                      {{"a.txt", "old a"}, {"b.txt", "old b"}, {"d.txt", std::nullopt}}}),
    [](const ::testing::TestParamInfo<OverwriteCase>& info) { return std::string(info.param.label); });

}  // namespace

}  // namespace vek

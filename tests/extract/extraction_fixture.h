#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "../archive/archive_fixture.h"
#include "archive/extract_options.h"

namespace vek {

// Archives made by the writer (or by hand) and extracted by a real run into
// the scratch folder's "out".
class ExtractionTest : public ArchiveTest {
 protected:
  void SetUp() override;

  // Runs an extraction of `archive` (a scratch-relative name) into "out"
  // with `options` as they are set (destination and lists are filled here).
  void extract(const std::string& archive);
  std::filesystem::path out(const std::string& relative = "") const;

  ExtractOptions options;
};

// Files and folders below `root`, relative, '/'-separated, sorted.
std::vector<std::string> treeOf(const std::filesystem::path& root);

}  // namespace vek

/*
 * Runs the extractor in-process on an archive in the scratch folder and lists what it left in
 * "out".
 */
#include "extraction_fixture.h"

#include <algorithm>

#include "base/wide_text.h"
#include "extract/extraction_run.h"

namespace vek {

void ExtractionTest::SetUp() {
  ArchiveTest::SetUp();
  options.masks.add(u"*");
  options.noPrompts = 0;
}

std::filesystem::path ExtractionTest::out(const std::string& relative) const {
  return scratch.path(relative.empty() ? "out" : "out/" + relative);
}

void ExtractionTest::extract(const std::string& archive) {
  copyBounded(options.destPath, widePath(out()).c_str(), kPathSize);
  // Emptied first so that a second call in the same test extracts only its own archive; the mask
  // from SetUp stays.
  options.archives.clear();
  options.archives.add(widePath(scratch.path(archive)).c_str());
  ExtractionRun run(options);
  run.run();
}

std::vector<std::string> treeOf(const std::filesystem::path& root) {
  std::vector<std::string> names;
  // A missing root gives an empty list, where the iterator would throw. Folders end in "/", which
  // tells them from files.
  if (!std::filesystem::exists(root)) return names;
  for (const auto& item : std::filesystem::recursive_directory_iterator(root)) {
    std::string name = utf8Of(std::filesystem::relative(item.path(), root));
    std::replace(name.begin(), name.end(), '\\', '/');
    names.push_back(name + (item.is_directory() ? "/" : ""));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vek

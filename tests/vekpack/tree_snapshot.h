#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "archive_checker.h"

namespace vek {

// What the tests expect in an archive of a folder, read through the
// standard library rather than through the writer's own file layer.
struct ExpectedItem {
  enum Kind { File, Folder, Link } kind = File;
  uint64_t size = 0;
  uint32_t crc = 0;
  std::array<uint8_t, 32> blake2sp{};
  std::string linkTarget;
};

// Names relative to `root`, `/` between components.
using TreeSnapshot = std::map<std::string, ExpectedItem>;
TreeSnapshot snapshotTree(const std::filesystem::path& root);

// Each difference between the archive's file entries and the snapshot:
// missing or extra names, kinds, sizes, checksums and link targets. Hard
// links and copies must name an earlier entry with the same contents.
std::vector<std::string> compareWithSnapshot(const CheckedArchive& archive, const TreeSnapshot& expected);

}  // namespace vek

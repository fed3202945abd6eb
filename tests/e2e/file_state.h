#pragma once
#include <cstdint>
#include <filesystem>

namespace vek {

// What the tests compare of an item beyond its contents, read through the
// system's own calls. Times are Windows times (100 ns since 1601).
struct FileState {
  uint64_t modified = 0;
  uint64_t accessed = 0;
  uint64_t created = 0;  // 0 where the system keeps none
  bool readOnly = false;
};

bool readFileState(const std::filesystem::path& path, FileState* state);
// Sets the modification and access times (and the creation time where the
// system has one) of a file.
void setFileTimes(const std::filesystem::path& path, uint64_t modified, uint64_t accessed, uint64_t created);
// Whether the platform keeps and sets creation times.
bool hasCreationTimes();

}  // namespace vek

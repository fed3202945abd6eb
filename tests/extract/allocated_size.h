#pragma once
#include <cstdint>
#include <filesystem>

namespace vek {

// Bytes the file system has allocated to the file, which is less than its
// size when it holds holes; 0 when it cannot be told.
uint64_t allocatedSize(const std::filesystem::path& file);

}  // namespace vek

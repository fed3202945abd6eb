#pragma once
#include <cstdint>
#include <filesystem>

namespace vek {

// Sets a file's modification time to a Unix time with nanoseconds, through
// the system's own call: the standard library keeps only seconds on some
// systems.
void setModifiedTime(const std::filesystem::path& path, int64_t seconds, uint32_t nanoseconds);

}  // namespace vek

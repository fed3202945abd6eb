#include <sys/stat.h>

#include "allocated_size.h"

namespace vek {

uint64_t allocatedSize(const std::filesystem::path& file) {
  struct stat info;
  if (stat(file.c_str(), &info) != 0) return 0;
  // st_blocks counts 512-byte units whatever the block size.
  return static_cast<uint64_t>(info.st_blocks) * 512;
}

}  // namespace vek

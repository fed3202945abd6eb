/*
 * Reads a file into a string in 64 KiB steps until its end.
 */
#include "input_file.h"

#include "pack_error.h"

namespace vek::pack {

std::string readWholeFile(const std::string& path, uint64_t limit, const std::string& role) {
  InputFile file(path);
  std::string contents;
  char buffer[65536];
  for (;;) {
    const size_t got = file.read(buffer, sizeof buffer);
    if (got == 0) break;
    // Checked before appending, so contents never outgrows the limit; exactly `limit` bytes still
    // pass.
    if (contents.size() + got > limit) {
      throw PackError(role + " '" + path + "' is larger than " + std::to_string(limit) + " bytes");
    }
    contents.append(buffer, got);
  }
  return contents;
}

}  // namespace vek::pack

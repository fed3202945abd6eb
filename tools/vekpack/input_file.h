#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace vek::pack {

// A file of the input, open for reading from its start. Failures throw
// PackError naming the file and the system's reason.
class InputFile {
 public:
  explicit InputFile(const std::string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Up to `size` bytes; fewer only at the end of the file, 0 past it.
  size_t read(void* buffer, size_t size);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  intptr_t handle_;
};

// A whole file; more than `limit` bytes is refused with a message that
// calls the file `role` (for example "the comment").
std::string readWholeFile(const std::string& path, uint64_t limit, const std::string& role);

}  // namespace vek::pack

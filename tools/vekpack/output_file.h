#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "byte_output.h"

namespace vek::pack {

// A new file written front to back, with an occasional rewrite of bytes
// already written (a header completed after its data). Failures throw
// PackError naming the file and the system's reason.
class OutputFile : public ByteOutput {
 public:
  OutputFile() = default;
  // Closes the file if still open; errors are ignored there.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // False, with nothing changed, when the name exists already.
  bool createNew(const std::string& path);
  void append(const void* data, size_t size) override;
  // Rewrites bytes inside what was appended; the end stays where it is.
  void writeAt(uint64_t offset, const void* data, size_t size);
  // Drops everything from `size` on; appending continues there.
  void truncate(uint64_t size);
  uint64_t size() const { return size_; }
  bool isOpen() const { return handle_ != -1; }
  // Lets everyone who may read the file run it (where the system has such a
  // permission), as the creation mask allows.
  void makeExecutable();
  void close();

 private:
  std::string path_;
  intptr_t handle_ = -1;
  uint64_t size_ = 0;
};

// Moves `from` to `to`, replacing a file of that name.
void replaceFile(const std::string& from, const std::string& to);
// Best effort, for cleaning up after a failure.
void removeFile(const std::string& path);
bool isFolder(const std::string& path);

}  // namespace vek::pack

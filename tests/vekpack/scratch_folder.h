#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace vek {

// A fresh folder under the system's temporary folder for one test, removed
// with everything in it afterwards. Relative names use `/`; paths handed
// to vekpack are UTF-8 in the system's own form.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::filesystem::path path(const std::string& relative = "") const;
  // path() as UTF-8 text.
  std::string text(const std::string& relative = "") const;
  // Creates the file and the folders above it.
  void write(const std::string& relative, const std::string& contents) const;
  void makeFolder(const std::string& relative) const;

 private:
  std::filesystem::path root_;
};

std::string utf8Of(const std::filesystem::path& path);
std::string readFile(const std::filesystem::path& path);
// A fixed pseudo-random byte string, different for each seed.
std::string patternBytes(size_t size, uint32_t seed);

}  // namespace vek

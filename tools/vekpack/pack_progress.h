#pragma once
#include <chrono>
#include <cstddef>
#include <cstdint>

namespace vek::pack {

// The writer's one-line "how far" display on the terminal, redrawn at most
// a few times a second; silent when disabled or when the error stream is
// not a terminal.
class PackProgress {
 public:
  PackProgress(bool enabled, size_t totalEntries, uint64_t totalBytes);
  // Clears the line if one was drawn.
  ~PackProgress();
  PackProgress(const PackProgress&) = delete;
  PackProgress& operator=(const PackProgress&) = delete;

  void addBytes(uint64_t bytes);
  void entryDone();
  // Clears the line, so that a message can follow on a clean line.
  void clear();

 private:
  void draw();

  bool enabled_;
  size_t totalEntries_;
  uint64_t totalBytes_;
  size_t entries_ = 0;
  uint64_t bytes_ = 0;
  size_t drawnWidth_ = 0;
  std::chrono::steady_clock::time_point lastDraw_;
};

}  // namespace vek::pack

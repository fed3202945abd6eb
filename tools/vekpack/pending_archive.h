#pragma once
#include <string>

#include "output_file.h"

namespace vek::pack {

// The output under construction. It is written under a fresh name beside
// the final one and takes the final name only on commit; destroyed without a
// commit it removes what it wrote, so a failed run leaves no half-written
// archive behind (and an older archive of the same name untouched).
class PendingArchive {
 public:
  explicit PendingArchive(const std::string& finalPath);
  ~PendingArchive();
  PendingArchive(const PendingArchive&) = delete;
  PendingArchive& operator=(const PendingArchive&) = delete;

  OutputFile& file() { return file_; }
  const std::string& tempPath() const { return tempPath_; }
  // Closes the file, written in full, ahead of the commit.
  void complete(bool executable);
  void commit(bool executable);

 private:
  std::string finalPath_;
  std::string tempPath_;
  OutputFile file_;
  bool committed_ = false;
};

}  // namespace vek::pack

#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vek {

// What the module's own reader and decoder make of an archive's files.
struct UnpackedEntry {
  std::string name;  // UTF-8, `/` between components
  uint32_t method = 0;
  bool solid = false;
  uint64_t packedSize = 0;
  std::string bytes;
  bool checksumMatches = false;
};

struct UnpackedArchive {
  bool opened = false;
  bool archiveSolid = false;
  std::vector<UnpackedEntry> files;
  std::string comment;  // UTF-8
  bool hasComment = false;
};

// Opens `path` with ArchiveReader and decodes every file entry in order with
// one Decoder, as an extraction run does (solid entries continue it).
// `threads` above 1 lets the decoder use its multi-threaded path.
UnpackedArchive unpackArchive(const std::string& path, uint32_t threads = 1);

}  // namespace vek

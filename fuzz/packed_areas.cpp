// packed_areas ARCHIVE OUTPREFIX [VERSION]: writes the packed data of every
// compressed entry (files and service headers) of ARCHIVE whose method
// version is VERSION (50 unless given; 29 for the older format) to
// OUTPREFIX-N, in the input form of fuzz_decode50 and fuzz_decode29: the
// unpacked size as four little-endian bytes, then the packed bytes. Prints
// how many it wrote.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "archive/archive_reader.h"
#include "base/error_state.h"
#include "base/utf8.h"
#include "fuzz_support.h"

using namespace vek;

namespace {

// Larger entries make slow seeds; the fuzzer cuts inputs much shorter anyway.
constexpr int64_t kMaxPacked = 1 << 20;

// The size goes out byte by byte, lowest first, so a seed is the same on a host of either byte
// order: 70000 (0x11170) becomes 70 11 01 00.
bool writeSeed(const std::string& path, uint32_t unpackedSize, const std::vector<uint8_t>& packed) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const uint8_t size[4] = {static_cast<uint8_t>(unpackedSize), static_cast<uint8_t>(unpackedSize >> 8),
                           static_cast<uint8_t>(unpackedSize >> 16),
                           static_cast<uint8_t>(unpackedSize >> 24)};
  bool ok = std::fwrite(size, 1, 4, file) == 4 &&
            std::fwrite(packed.data(), 1, packed.size(), file) == packed.size();
  // The file is closed even after a short write, and a failing close counts as a failure too,
  // since buffered bytes may reach the disk only then.
  return std::fclose(file) == 0 && ok;
}

int writeSeeds(ArchiveReader& reader, const std::string& prefix, uint32_t version) {
  int written = 0;
  while (reader.nextHeader() != 0) {
    const bool entry = reader.headerKind == HeaderFile || reader.headerKind == HeaderService;
    const EntryRecord& record =
        reader.headerKind == HeaderFile ? reader.fileRecord : reader.serviceRecord;
    if (entry && record.method != 0 && record.unpackVersion == version && !record.encrypted &&
        record.packedSize > 0 && record.packedSize <= kMaxPacked && !record.sizeNotStored) {
      std::vector<uint8_t> packed(static_cast<size_t>(record.packedSize));
      if (reader.file().read(packed.data(), packed.size()) != record.packedSize) return -1;
      const std::string path = prefix + "-" + std::to_string(written);
      if (!writeSeed(path, static_cast<uint32_t>(record.unpackedSize), packed)) {
        std::perror(path.c_str());
        return -1;
      }
      written++;
    }
    reader.skipToNextHeader();
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: packed_areas ARCHIVE OUTPREFIX [VERSION]\n");
    return 2;
  }
  const uint32_t version = argc == 4 ? static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10)) : 50;
  installSilentInterface();
  char16_t name[kPathSize];
  if (!utf8Decode(argv[1], name, kPathSize)) {
    std::fprintf(stderr, "%s: not a usable name\n", argv[1]);
    return 2;
  }
  int written = -1;
  try {
    ArchiveReader reader;
    if (reader.openByName(name)) written = writeSeeds(reader, argv[2], version);
  } catch (VEK_EXIT code) {
    std::fprintf(stderr, "%s: reading failed with exit code %u\n", argv[1], static_cast<unsigned>(code));
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "%s: out of memory\n", argv[1]);
  }
  if (written < 0) {
    std::fprintf(stderr, "%s: cannot be read as an archive\n", argv[1]);
    return 1;
  }
  std::printf("%d\n", written);
  return 0;
}

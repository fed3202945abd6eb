/*
 * Times decoding alone, with no disk work inside the measurement. benchDecode has readLargestEntry
 * walk the archive and load one entry's packed bytes, then runs a single Decoder over them
 * kBenchRuns times, each run reading through a BufferSource and writing through a BufferSink into
 * the same output vector. A speed is printed only when every run filled the output and the last
 * output matches the stored CRC32, if the entry has one.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "archive/archive_reader.h"
#include "base/error_state.h"
#include "base/path_names.h"
#include "base/utf8.h"
#include "bench_commands.h"
#include "bench_interface.h"
#include "crypt/crc32.h"
#include "crypt/data_hash.h"
#include "decode/decoder.h"

namespace vek {

namespace {

int printDecodeUsage() {
  std::fprintf(stderr, "usage: vek-bench decode ARCHIVE [--threads N]\n");
  return 1;
}

// The largest method-5.0 entry that starts its own stream, with its packed
// bytes read into memory.
struct PackedEntry {
  std::vector<uint8_t> packed;
  uint64_t unpackedSize = 0;
  uint32_t dictionarySize = 0;
  bool hasCrc = false;
  uint32_t crc = 0;
};

// An entry replaces the one found so far only when it is strictly larger, so sizes 100, 300, 300
// load the first two and keep the second. An unpackedSize still 0 at the end means nothing
// qualified, which also rules out empty entries.
bool readLargestEntry(const char16_t* name, PackedEntry& found) {
  ArchiveReader reader;
  if (!reader.openByName(name)) return false;
  while (reader.nextHeader() != 0) {
    EntryRecord& entry = reader.fileRecord;
    // A solid entry needs the window left by earlier entries, and a split one has packed bytes in
    // another volume, so neither can be decoded from its own bytes alone.
    const bool candidate = reader.headerKind == HeaderFile && !entry.directory && entry.method != 0 &&
                           entry.unpackVersion == 50 && !entry.solidEntry && !entry.encrypted &&
                           !entry.splitBefore && !entry.splitAfter &&
                           static_cast<uint64_t>(entry.unpackedSize) > found.unpackedSize;
    if (candidate) {
      found.unpackedSize = static_cast<uint64_t>(entry.unpackedSize);
      found.dictionarySize = entry.dictionarySize;
      found.hasCrc = entry.hashType == HashCrc32;
      // The hash bytes are little-endian: 78 56 34 12 gives 0x12345678.
      found.crc = static_cast<uint32_t>(entry.hashValue[0]) | entry.hashValue[1] << 8 |
                  entry.hashValue[2] << 16 | static_cast<uint32_t>(entry.hashValue[3]) << 24;
      found.packed.resize(static_cast<size_t>(entry.packedSize));
      reader.stream.startEntry(reader, entry, 1);
      size_t got = 0;
      // readPacked may deliver less than asked, so it is called until the buffer is full; a 0 or
      // negative count before that fails the whole walk.
      while (got < found.packed.size()) {
        const int64_t n = reader.stream.readPacked(found.packed.data() + got, found.packed.size() - got);
        if (n <= 0) return false;
        got += static_cast<size_t>(n);
      }
    }
    reader.skipToNextHeader();
  }
  return found.unpackedSize > 0;
}

class BufferSource : public ByteSource {
 public:
  explicit BufferSource(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  int64_t readPacked(uint8_t* destination, size_t count) override {
    // The last piece is cut to what is left and later calls return 0: with 10 bytes, requests for
    // 6 give 6, 4, then 0.
    const size_t take = count < bytes_.size() - at_ ? count : bytes_.size() - at_;
    std::memcpy(destination, bytes_.data() + at_, take);
    at_ += take;
    return static_cast<int64_t>(take);
  }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

// The output goes to memory, as an entry's does to a file's cache.
class BufferSink : public ByteSink {
 public:
  explicit BufferSink(std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  void writeUnpacked(const uint8_t* source, size_t count) override {
    // Bytes past the end of the vector are dropped, so at_ never exceeds its size and a short
    // output shows as size() below it.
    const size_t take = count < bytes_.size() - at_ ? count : bytes_.size() - at_;
    std::memcpy(bytes_.data() + at_, source, take);
    at_ += take;
  }
  size_t size() const { return at_; }

 private:
  std::vector<uint8_t>& bytes_;
  size_t at_ = 0;
};

}  // namespace

int benchDecode(int argc, char** argv) {
  uint32_t threads = 1;
  if (argc == 4 && std::strcmp(argv[2], "--threads") == 0) {
    threads = static_cast<uint32_t>(std::strtoul(argv[3], nullptr, 10));
    if (threads == 0) return printDecodeUsage();
  } else if (argc != 2) {
    return printDecodeUsage();
  }
  char16_t archive[kPathSize];
  if (!utf8Decode(argv[1], archive, kPathSize)) {
    std::fprintf(stderr, "vek-bench: the name %s is not UTF-8\n", argv[1]);
    return 1;
  }
  BenchInterface ui;
  setUserInterface(&ui);
  PackedEntry entry;
  const bool found = readLargestEntry(archive, entry);
  setUserInterface(nullptr);
  if (!found) {
    std::fprintf(stderr, "vek-bench: %s has no unencrypted method 5.0 entry of its own stream\n", argv[1]);
    return 1;
  }

  std::vector<uint8_t> output(static_cast<size_t>(entry.unpackedSize));
  // One decoder for all runs, as a run keeps one: its window and its threads
  // are made once.
  Decoder decoder;
  decoder.threadCount = threads;
  decoder.prepareWindow(entry.dictionarySize, false);
  bool whole = true;
  const double speed = medianSpeed(output.size(), kBenchRuns, [&] {
    // A new source and sink start each run again at offset 0.
    BufferSource source(entry.packed);
    BufferSink sink(output);
    decoder.expectedSize = entry.unpackedSize;
    decoder.decode(source, sink, 50, false);
    whole = whole && sink.size() == output.size();
  });
  if (!whole || (entry.hasCrc && ~crc32Update(0xFFFFFFFFu, output.data(), output.size()) != entry.crc)) {
    std::fprintf(stderr, "vek-bench: the entry of %s decoded to wrong bytes\n", argv[1]);
    return 1;
  }
  std::printf("unpacked-bytes %llu\n", static_cast<unsigned long long>(output.size()));
  printSpeed("decode", speed);
  return 0;
}

}  // namespace vek

// hand_streams OUTDIR: writes valid method 5.0 streams built symbol by
// symbol, as seeds for fuzz_decode50 (its input form: the unpacked size as
// four little-endian bytes, then the stream). Between them they use every
// kind of symbol, filter and table coding, several blocks and distances past
// the small window, so the fuzzer starts from streams that decode far.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "decode/filter50.h"
#include "stream50.h"

using namespace vek;

namespace {

// A stream and the number of bytes it decodes to.
struct Seed {
  Stream50 stream;
  uint32_t size = 0;

  void literals(const std::vector<uint8_t>& bytes) {
    stream.literals(bytes);
    size += static_cast<uint32_t>(bytes.size());
  }
  void match(uint32_t length, uint32_t distance) {
    stream.match(length, distance);
    size += length;
  }
  void repMatch(uint32_t index, uint32_t length) {
    stream.repMatch(index, length);
    size += length;
  }
};

// Bytes without short repeats, with the call and jump opcodes the x86
// filters look for.
std::vector<uint8_t> codeBytes(size_t count, uint32_t seed) {
  std::vector<uint8_t> bytes(count);
  uint32_t state = seed * 2654435761u + 1;
  for (size_t i = 0; i < count; i++) {
    state = state * 1103515245u + 12345u;
    bytes[i] = i % 13 == 0 ? 0xE8 : i % 29 == 0 ? 0xE9 : static_cast<uint8_t>(state >> 16);
  }
  return bytes;
}

std::vector<uint8_t> text(const char* words) {
  return std::vector<uint8_t>(words, words + std::char_traits<char>::length(words));
}

bool write(const std::string& path, const Seed& seed) {
  const std::vector<uint8_t>& bytes = seed.stream.bytes();
  const uint8_t size[4] = {static_cast<uint8_t>(seed.size), static_cast<uint8_t>(seed.size >> 8),
                           static_cast<uint8_t>(seed.size >> 16), static_cast<uint8_t>(seed.size >> 24)};
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool ok = std::fwrite(size, 1, 4, file) == 4 &&
                  std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}

Seed literalsOnly() {
  Seed s;
  s.stream.tables();
  s.literals(text("a stream of nothing but literal bytes, one code each"));
  s.stream.endBlock();
  return s;
}

// Matches near and far, overlapping and not, the repeated distances and the
// last length, over three blocks, the second reusing the first's tables.
Seed matchesAcrossBlocks() {
  Seed s;
  s.stream.tables();
  s.literals(codeBytes(300, 1));
  s.match(2, 1);
  s.match(9, 3);
  s.match(40, 8);
  s.match(100, 250);
  s.match(4098, 299);
  s.repMatch(0, 7);
  s.repMatch(2, 19);
  s.repMatch(3, 300);
  s.stream.repeatLast();
  s.size += 300;
  s.stream.endBlock({.last = false});
  s.literals({1, 2, 3});
  s.repMatch(1, 2);
  s.stream.endBlock({.last = false, .sizeBytes = 2});
  s.stream.tables();
  s.match(1000, 4000);
  s.stream.endBlock({.sizeBytes = 3});
  return s;
}

// One block of each filter kind, a dropped kind, and an empty one.
Seed filters() {
  Seed s;
  s.stream.tables();
  s.stream.filter(0, 500, KindE8);
  s.stream.filter(520, 700, KindE8E9);
  s.stream.filter(1300, 400, KindArm);
  s.stream.filter(1800, 600, KindDelta, 4);
  s.stream.filter(2500, 50, 5);
  s.stream.filter(2600, 0, KindE8);
  s.literals(codeBytes(3000, 2));
  s.stream.endBlock();
  return s;
}

// Output past 256 KiB and a match reaching back further than that: the
// small window has wrapped, the large one has not.
Seed farDistance() {
  Seed s;
  s.stream.tables();
  s.literals(codeBytes(0x1000, 3));
  while (s.size < 0x50000) s.match(4097 + 1, 0x1000);
  s.match(200, 0x48000);
  s.stream.filter(0x100, 3000, KindE8E9);
  s.literals(codeBytes(4000, 4));
  s.stream.endBlock();
  return s;
}

// Tables sent with every code-length form: runs of the previous length,
// short and long zero runs, length 15 through its escape.
Seed unusualTables() {
  Tables50 tables;
  tables.bitLen = {2, 5, 0, 0, 3, 0, 3, 0, 0, 2, 0, 0, 0, 5, 0, 15, 0, 0, 3, 15};
  tables.main.assign(306, 0);
  for (uint32_t i = 0; i < 256; i++) tables.main[i] = 9;
  tables.main[262] = 4;
  tables.main[263] = 13;
  tables.dist.assign(64, 0);
  tables.dist[0] = 1;
  tables.dist[5] = 1;
  Seed s;
  s.stream.tables(tables);
  s.literals({9, 8, 7, 6, 5});
  s.match(2, 1);
  s.match(3, 7);
  s.stream.endBlock({.last = false});
  s.stream.tables(Tables50(), {{16, 2}, {18, 5}});
  s.literals(text("after a second set of tables"));
  s.stream.endBlock();
  return s;
}

// A filtered block that reaches past the stated size goes out whole.
Seed filterPastTheEnd() {
  Seed s;
  s.stream.tables();
  s.literals(codeBytes(100, 5));
  s.stream.filter(0, 1000, KindE8E9);
  s.literals(codeBytes(3000, 6));
  s.stream.endBlock();
  s.size = 300;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: hand_streams OUTDIR\n");
    return 2;
  }
  const struct {
    const char* name;
    Seed (*make)();
  } seeds[] = {
      {"literals", literalsOnly}, {"matches", matchesAcrossBlocks}, {"filters", filters},
      {"far", farDistance},       {"tables", unusualTables},        {"filter-past-end", filterPastTheEnd},
  };
  for (const auto& seed : seeds) {
    const std::string path = std::string(argv[1]) + "/hand-" + seed.name;
    if (!write(path, seed.make())) {
      std::perror(path.c_str());
      return 1;
    }
  }
  return 0;
}
